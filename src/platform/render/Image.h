// Image: RGBA pixels in memory (8 bits per channel, top row first), with PNG reading and writing.
// Screenshots and textures meet here.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

struct Image
{
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels; // m_Width × m_Height × 4 bytes

    Image() = default;
    Image(int _Width, int _Height, const glm::u8vec4& _Fill = {0, 0, 0, 255});

    bool IsEmpty() const { return m_Width <= 0 || m_Height <= 0; }
    // (0, 0) is the top-left pixel.
    glm::u8vec4 GetPixel(int _X, int _Y) const;
    void SetPixel(int _X, int _Y, const glm::u8vec4& _Colour);
};

// Logs what failed and where; false then.
bool SavePng(const Image& _Image, const std::string& _Path);
std::optional<Image> LoadImageFile(const std::string& _Path);

} // namespace Engine
