// Window: the desktop window (SDL2) with its GL ES 3.0 context — portrait 9:16 by default,
// resizable, high-DPI aware (the drawable can have more pixels than the window has points). It
// turns SDL's events into WindowEvents, follows the one pointer, and reads back frames for
// screenshots. Works with SDL_VIDEODRIVER=offscreen (no X server) and under Xvfb.
//
// Use: Create → each frame PumpEvents, draw with a Renderer made from GetGlLoader(), Swap.
// Destroy the Renderer before its Window: the GPU objects live in the window's context.
#pragma once

#include "platform/app/WindowEvents.h"
#include "platform/render/Image.h"
#include "platform/render/gl/GlApi.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

struct WindowSettings
{
    std::string m_Title;
    glm::ivec2 m_Size{540, 960}; // in window points
    bool m_Resizable = true;
    bool m_VSync = true;
    bool m_Hidden = false;
};

class Window
{
public:
    // Null (with the reason logged) when no window or GL ES 3.0 context can be made.
    static std::unique_ptr<Window> Create(const WindowSettings& _Settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Gathers what happened since the last call; the list lives until the next call.
    const std::vector<WindowEvent>& PumpEvents();
    const PointerState& GetPointer() const;
    bool IsKeyHeld(Key _Key) const;
    bool HasFocus() const;
    bool IsMinimised() const;

    glm::ivec2 GetDrawableSize() const;
    glm::ivec2 GetWindowSize() const;
    void SetTitle(const std::string& _Title);

    // For Renderer(GlProcLoader): looks GL functions up in this window's context.
    GlProcLoader GetGlLoader() const;
    // Makes the context current (call before drawing when other contexts may exist).
    void BeginFrame();
    // Shows the drawn frame.
    void Swap();

    // The frame drawn so far (call before Swap), top row first, opaque.
    Image ReadPixels() const;
    bool SaveScreenshot(const std::string& _Path) const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> _Impl);

    std::unique_ptr<Impl> m_Impl;
};

} // namespace Engine
