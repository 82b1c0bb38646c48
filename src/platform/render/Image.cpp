/*
 * Keeps pixels in one tightly packed byte array and moves them to and from files through the stb
 * libraries. Pixel reads and writes are bounds-checked, so drawing code may run over the edges.
 * Loading converts to four channels whatever the file holds, which lets the rest of the code
 * assume four bytes per pixel.
 */
#include "platform/render/Image.h"

#include "platform/core/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace Engine
{

Image::Image(int _Width, int _Height, const glm::u8vec4& _Fill)
    : m_Width(_Width > 0 ? _Width : 0), m_Height(_Height > 0 ? _Height : 0)
{
    // Widened before multiplying, so a large image does not overflow int. Negative sizes were
    // clamped to 0 and give an empty array.
    m_Pixels.resize(size_t(m_Width) * size_t(m_Height) * 4);
    for (size_t i = 0; i < m_Pixels.size(); i += 4)
        std::memcpy(&m_Pixels[i], &_Fill, 4);
}

glm::u8vec4 Image::GetPixel(int _X, int _Y) const
{
    if (_X < 0 || _Y < 0 || _X >= m_Width || _Y >= m_Height)
        return {0, 0, 0, 0};
    // Row by row, four bytes each: (2, 1) in an image 10 wide starts at byte (10 + 2) * 4 = 48.
    const uint8_t* p = &m_Pixels[(size_t(_Y) * size_t(m_Width) + size_t(_X)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int _X, int _Y, const glm::u8vec4& _Colour)
{
    if (_X < 0 || _Y < 0 || _X >= m_Width || _Y >= m_Height)
        return;
    std::memcpy(&m_Pixels[(size_t(_Y) * size_t(m_Width) + size_t(_X)) * 4], &_Colour, 4);
}

bool SavePng(const Image& _Image, const std::string& _Path)
{
    // The fields are public and can disagree; the writer reads width * height * 4 bytes whatever
    // the array holds.
    if (_Image.IsEmpty() || _Image.m_Pixels.size() != size_t(_Image.m_Width) * size_t(_Image.m_Height) * 4)
    {
        Log::Error("[Image] nothing to write to '" + _Path + "': the image is empty");
        return false;
    }
    if (!stbi_write_png(_Path.c_str(), _Image.m_Width, _Image.m_Height, 4, _Image.m_Pixels.data(),
                        _Image.m_Width * 4))
    {
        Log::Error("[Image] could not write '" + _Path + "'");
        return false;
    }
    return true;
}

std::optional<Image> LoadImageFile(const std::string& _Path)
{
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(_Path.c_str(), &width, &height, &channels, 4);
    if (!data)
    {
        Log::Error("[Image] could not read '" + _Path + "': " + stbi_failure_reason());
        return std::nullopt;
    }
    Image image;
    image.m_Width = width;
    image.m_Height = height;
    // Copied out because the buffer belongs to stb and has to go back through stbi_image_free.
    image.m_Pixels.assign(data, data + size_t(width) * size_t(height) * 4);
    stbi_image_free(data);
    return image;
}

} // namespace Engine
