/*
 * Gives each texture its own id and raises its version when its image or size is set again, so a
 * GPU copy can be seen to be out of date. SetImage ignores render targets, and Resize ignores
 * sampled images.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace Engine
{
namespace
{
uint64_t NextTextureId()
{
    // Starts at 1, which leaves 0 for "no id yet"; atomic, so threads cannot get the same one.
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Texture::Texture(Image _Image, TextureFilter _Filter, TextureWrap _Wrap)
    : m_Id(NextTextureId()), m_Width(_Image.m_Width), m_Height(_Image.m_Height), m_Filter(_Filter),
      m_Wrap(_Wrap), m_Image(std::move(_Image))
{
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int _Width, int _Height)
{
    std::shared_ptr<Texture> texture(new Texture());
    texture->m_Id = NextTextureId();
    texture->m_RenderTarget = true;
    texture->m_Width = std::max(1, _Width);
    texture->m_Height = std::max(1, _Height);
    return texture;
}

void Texture::SetImage(Image _Image)
{
    if (m_RenderTarget)
        return;
    m_Width = _Image.m_Width;
    m_Height = _Image.m_Height;
    m_Image = std::move(_Image);
    ++m_Version;
}

void Texture::Resize(int _Width, int _Height)
{
    if (!m_RenderTarget)
        return;
    m_Width = std::max(1, _Width);
    m_Height = std::max(1, _Height);
    ++m_Version;
}

} // namespace Engine
