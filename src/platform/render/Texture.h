// Texture: an image the renderer samples, or a render target a camera draws into. Shared by the
// materials that use it (std::shared_ptr); the renderer uploads it again when its version moves on.
#pragma once

#include "platform/render/Image.h"

#include <memory>

namespace Engine
{

enum class TextureFilter
{
    Nearest,
    Linear
};

enum class TextureWrap
{
    Repeat,
    Clamp
};

class Texture
{
public:
    // A sampled image.
    explicit Texture(Image _Image, TextureFilter _Filter = TextureFilter::Linear,
                     TextureWrap _Wrap = TextureWrap::Repeat);
    // A render target of the given size (colour and depth), cleared by the camera that draws it.
    static std::shared_ptr<Texture> CreateRenderTarget(int _Width, int _Height);

    uint64_t GetId() const { return m_Id; }
    uint64_t GetVersion() const { return m_Version; }
    bool IsRenderTarget() const { return m_RenderTarget; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    TextureFilter GetFilter() const { return m_Filter; }
    TextureWrap GetWrap() const { return m_Wrap; }

    // Empty for render targets.
    const Image& GetImage() const { return m_Image; }
    void SetImage(Image _Image);
    // Render targets only: a new size (content is lost).
    void Resize(int _Width, int _Height);

private:
    Texture() = default;

    uint64_t m_Id = 0;
    uint64_t m_Version = 1;
    bool m_RenderTarget = false;
    int m_Width = 0;
    int m_Height = 0;
    TextureFilter m_Filter = TextureFilter::Linear;
    TextureWrap m_Wrap = TextureWrap::Clamp;
    Image m_Image;
};

} // namespace Engine
