/*
 * Reads the default framebuffer, turns its rows over and makes each pixel opaque.
 */
#include "platform/render/gl/FrameReadback.h"

// Must precede the include: the header then declares no GL functions, so calls go through the
// table.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

namespace Engine
{

Image ReadFrame(const GlApi& _Gl, glm::ivec2 _Size)
{
    Image image(_Size.x, _Size.y);
    if (image.IsEmpty())
        return image;
    std::vector<uint8_t> rows(image.m_Pixels.size());
    _Gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // No padding: an alignment of 8 would stretch a 12-byte row to 16 and overrun the buffer.
    _Gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    _Gl.ReadPixels(0, 0, _Size.x, _Size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL rows run bottom to top.
    const size_t stride = size_t(_Size.x) * 4;
    for (int y = 0; y < _Size.y; ++y)
        std::copy_n(&rows[size_t(_Size.y - 1 - y) * stride], stride, &image.m_Pixels[size_t(y) * stride]);
    for (size_t i = 3; i < image.m_Pixels.size(); i += 4)
        image.m_Pixels[i] = 255;
    return image;
}

} // namespace Engine
