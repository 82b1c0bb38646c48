/*
 * Opens an SDL window with a GL ES context and turns SDL's events into WindowEvents. Create builds
 * an Impl step by step and wraps it in a Window only when all steps worked; after a failed step
 * the Impl's destructor undoes the earlier ones. Each PumpEvents empties the event list and drains
 * SDL's queue through Translate, which also updates the pointer, key, focus and minimised state
 * that the getters read. Mouse and touch positions both end up in drawable pixels with y pointing
 * up.
 */
#include "platform/app/Window.h"

#include "platform/core/Log.h"
#include "platform/render/gl/FrameReadback.h"

#include <SDL.h>

#include <array>
#include <dlfcn.h>
#include <link.h>

namespace Engine
{
namespace
{
// Mesa's driver libraries allocate at load time and free nothing; once SDL unloads them, the leak
// checker sees that memory as lost. Marking every loaded library "never unload" keeps it
// reachable, so sanitised runs stay clean.
void KeepLibrariesLoaded()
{
    // Names are gathered first and reopened after the walk, so dlopen is not called from inside
    // the loader's own iteration.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* _Info, size_t, void* _Names)
        {
            // The main program is listed with an empty name and needs no marking.
            if (_Info->dlpi_name && _Info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(_Names)->emplace_back(_Info->dlpi_name);
            // Zero continues the walk; any other value would end it.
            return 0;
        },
        &names);
    // RTLD_NOLOAD loads nothing new: it finds a library already in memory and lets RTLD_NODELETE
    // be added to it. The handles are deliberately not closed.
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Uses keycodes, which follow the user's layout, so Key::W is the key that types w, wherever it
// sits. Both Enter keys give Key::Enter.
Key ToKey(SDL_Keycode _Code)
{
    switch (_Code)
    {
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_w:
        return Key::W;
    case SDLK_a:
        return Key::A;
    case SDLK_s:
        return Key::S;
    case SDLK_d:
        return Key::D;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_F1:
        return Key::F1;
    case SDLK_F2:
        return Key::F2;
    case SDLK_F3:
        return Key::F3;
    case SDLK_F4:
        return Key::F4;
    case SDLK_F12:
        return Key::F12;
    default:
        return Key::Unknown;
    }
}

// Needs a current GL context, which Create has made by the time it loads the functions.
void* LoadGl(const char* _Name)
{
    return SDL_GL_GetProcAddress(_Name);
}
} // namespace

struct Window::Impl
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlApi gl;
    std::vector<WindowEvent> events;
    PointerTracker pointer;
    std::array<bool, size_t(Key::Count)> keys{};
    bool focused = true;
    bool minimised = false;

    // Libraries are marked first, before the calls below can unload any. The context goes before
    // the window it was made for, and the video subsystem last. Null members are skipped, so this
    // also serves an Impl that Create gave up halfway.
    ~Impl()
    {
        KeepLibrariesLoaded();
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Asks SDL each time, so the size is current even before a Resized event has been read.
    glm::ivec2 Drawable() const
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {w, h};
    }

    // Window points (top-left origin) to drawable pixels (bottom-left origin).
    glm::vec2 FromWindow(int _X, int _Y) const
    {
        // Sizes are floored at 1 to avoid dividing by zero. Example: a 540x960 window with a
        // 1080x1920 drawable scales by 2, so (100, 60) becomes (200, 1920 - 120) = (200, 1800).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        glm::vec2 scale = glm::vec2(Drawable()) / glm::vec2(std::max(ww, 1), std::max(wh, 1));
        return {float(_X) * scale.x, float(Drawable().y) - float(_Y) * scale.y};
    }

    // Touch positions are fractions of the window.
    glm::vec2 FromTouch(float _X, float _Y) const
    {
        // Example for a 1080x1920 drawable: (0.25, 0.25) becomes (270, 0.75 * 1920) = (270, 1440).
        glm::vec2 d(Drawable());
        return {_X * d.x, (1.f - _Y) * d.y};
    }

    // Takes the pointer tracker's answers, which are empty when a step yields no event.
    void Push(const std::optional<WindowEvent>& _Event)
    {
        if (_Event)
            events.push_back(*_Event);
    }

    void Translate(const SDL_Event& _E)
    {
        using Source = PointerTracker::Source;
        switch (_E.type)
        {
        case SDL_QUIT:
            events.push_back({WindowEventType::Quit});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes out of touches are skipped, otherwise a finger would
            // count twice: here and in the finger cases. Of the real buttons only the left one
            // acts as the pointer.
            if (_E.button.which == SDL_TOUCH_MOUSEID || _E.button.button != SDL_BUTTON_LEFT)
                break;
            if (_E.type == SDL_MOUSEBUTTONDOWN)
                Push(pointer.Down(Source::Mouse, 0, FromWindow(_E.button.x, _E.button.y)));
            else
                Push(pointer.Up(Source::Mouse, 0, FromWindow(_E.button.x, _E.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (_E.motion.which != SDL_TOUCH_MOUSEID)
                Push(pointer.Move(Source::Mouse, 0, FromWindow(_E.motion.x, _E.motion.y)));
            break;
        case SDL_FINGERDOWN:
            Push(pointer.Down(Source::Touch, _E.tfinger.fingerId, FromTouch(_E.tfinger.x, _E.tfinger.y)));
            break;
        case SDL_FINGERMOTION:
            Push(pointer.Move(Source::Touch, _E.tfinger.fingerId, FromTouch(_E.tfinger.x, _E.tfinger.y)));
            break;
        case SDL_FINGERUP:
            Push(pointer.Up(Source::Touch, _E.tfinger.fingerId, FromTouch(_E.tfinger.x, _E.tfinger.y)));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        {
            Key key = ToKey(_E.key.keysym.sym);
            // Auto-repeat is dropped, so a held key gives one KeyDown.
            if (key == Key::Unknown || _E.key.repeat)
                break;
            keys[size_t(key)] = _E.type == SDL_KEYDOWN;
            events.push_back(
                {_E.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp, {}, key});
            break;
        }
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(_E.window.event);
            break;
        default:
            break;
        }
    }

    void TranslateWindowEvent(Uint8 _Event)
    {
        switch (_Event)
        {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused = true;
            events.push_back({WindowEventType::FocusGained});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            // The pointer is ended before FocusLost is listed, so the game sees the two in that
            // order. The keys are reset because their releases will go to another window and would
            // leave them held.
            Push(pointer.Cancel());
            keys.fill(false);
            events.push_back({WindowEventType::FocusLost});
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            Push(pointer.Cancel());
            events.push_back({WindowEventType::Minimised});
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // SDL also sends this when a maximised window returns to normal size; only a return
            // from minimised is reported.
            if (minimised)
            {
                minimised = false;
                events.push_back({WindowEventType::Restored});
            }
            break;
        // Sent for size changes by the user and by program calls alike. The event carries drawable
        // pixels, not window points.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            events.push_back({WindowEventType::Resized, {}, Key::Unknown, Drawable()});
            break;
        default:
            break;
        }
    }
};

std::unique_ptr<Window> Window::Create(const WindowSettings& _Settings)
{
    // The game follows touches itself; SDL must not turn them into mouse clicks, nor the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Log::Error(std::string("[Window] no video: ") + SDL_GetError());
        return nullptr;
    }
    // Made only after video has started, because its destructor quits the video subsystem and the
    // two must balance.
    auto impl = std::make_unique<Impl>();
    // Attributes must be set before the window is created, since SDL chooses the window's pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= _Settings.m_Resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= _Settings.m_Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    impl->window = SDL_CreateWindow(_Settings.m_Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    _Settings.m_Size.x, _Settings.m_Size.y, flags);
    if (!impl->window)
    {
        Log::Error(std::string("[Window] cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // The new context also becomes current, which the swap interval and the function loading below
    // depend on.
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context)
    {
        Log::Error(std::string("[Window] no OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    // The driver libraries are in memory by now; the destructor marks again to catch those loaded
    // later.
    KeepLibrariesLoaded();
    // Missing vsync is not fatal: it is logged if it was asked for, and the window is used without
    // it.
    if (SDL_GL_SetSwapInterval(_Settings.m_VSync ? 1 : 0) != 0 && _Settings.m_VSync)
        Log::Info(std::string("[Window] vsync is not available: ") + SDL_GetError());
    const char* missing = nullptr;
    if (!impl->gl.Load(&LoadGl, &missing))
    {
        Log::Error(std::string("[Window] the GL context lacks ") + missing);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> _Impl) : m_Impl(std::move(_Impl)) {}
// Defined here, where Impl is complete; the header only declares it, and unique_ptr needs the full
// type to delete it.
Window::~Window() = default;

// The pointer's BeginFrame must come before the events, so that what they set belongs to this
// frame.
const std::vector<WindowEvent>& Window::PumpEvents()
{
    m_Impl->events.clear();
    m_Impl->pointer.BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        m_Impl->Translate(e);
    return m_Impl->events;
}

const PointerState& Window::GetPointer() const
{
    return m_Impl->pointer.GetState();
}
bool Window::IsKeyHeld(Key _Key) const
{
    // The bound keeps Key::Count from indexing past the array.
    return _Key < Key::Count && m_Impl->keys[size_t(_Key)];
}
bool Window::HasFocus() const
{
    return m_Impl->focused;
}
bool Window::IsMinimised() const
{
    return m_Impl->minimised;
}
glm::ivec2 Window::GetDrawableSize() const
{
    return m_Impl->Drawable();
}

// In window points, which can be fewer than the drawable's pixels on a high-DPI screen.
glm::ivec2 Window::GetWindowSize() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_Impl->window, &w, &h);
    return {w, h};
}

void Window::SetTitle(const std::string& _Title)
{
    SDL_SetWindowTitle(m_Impl->window, _Title.c_str());
}
GlProcLoader Window::GetGlLoader() const
{
    return &LoadGl;
}
void Window::BeginFrame()
{
    // GL calls go to whichever context is current on the thread, so another window's context would
    // otherwise receive the drawing.
    SDL_GL_MakeCurrent(m_Impl->window, m_Impl->context);
}
void Window::Swap()
{
    SDL_GL_SwapWindow(m_Impl->window);
}

// Reads the full drawable. After a Swap the back buffer's content is undefined, so the read has to
// come first.
Image Window::ReadPixels() const
{
    return ReadFrame(m_Impl->gl, GetDrawableSize());
}

bool Window::SaveScreenshot(const std::string& _Path) const
{
    return SavePng(ReadPixels(), _Path);
}

} // namespace Engine
