// The browser's Window: the page's canvas "#canvas" with a WebGL2 context (the renderer's
// "#version 300 es" shaders run on it as they are). Pointer, touch, key, focus and visibility
// events come from emscripten/html5.h callbacks; they are queued as they arrive and turned into
// WindowEvents at the next PumpEvents, in order. The canvas keeps the page's CSS size times the
// pixel budget's ratio (at most two device pixels per CSS pixel, fewer when frames are slow).
#include "platform/app/Window.h"

#include "platform/app/PixelBudget.h"
#include "platform/app/WebPage.h"
#include "platform/core/Log.h"
#include "platform/render/gl/FrameReadback.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>

// The canvas's top-left corner in the page's client coordinates (CSS pixels).
EM_JS(void, airlands_canvas_origin, (double* _Left, double* _Top), {
    var rect = document.querySelector('#canvas').getBoundingClientRect();
    HEAPF64[_Left >> 3] = rect.left;
    HEAPF64[_Top >> 3] = rect.top;
});

namespace Engine
{
namespace
{
constexpr const char* c_Canvas = "#canvas";

// Matches the browser's KeyboardEvent.code, which names the physical key: KeyW is the same place
// on the board whatever the layout. Both Enter keys give Key::Enter; a code outside the table
// gives Key::Unknown, which OnKey leaves to the page.
Key ToKey(const char* _Code)
{
    // The size must equal the number of rows. With too few rows the rest would hold null names,
    // and strcmp would read through them for any unlisted key.
    static const std::array<std::pair<const char*, Key>, 19> c_Keys{{{"ArrowLeft", Key::Left},
                                                                     {"ArrowRight", Key::Right},
                                                                     {"ArrowUp", Key::Up},
                                                                     {"ArrowDown", Key::Down},
                                                                     {"KeyW", Key::W},
                                                                     {"KeyA", Key::A},
                                                                     {"KeyS", Key::S},
                                                                     {"KeyD", Key::D},
                                                                     {"Space", Key::Space},
                                                                     {"Enter", Key::Enter},
                                                                     {"NumpadEnter", Key::Enter},
                                                                     {"Escape", Key::Escape},
                                                                     {"Backspace", Key::Backspace},
                                                                     {"Tab", Key::Tab},
                                                                     {"F1", Key::F1},
                                                                     {"F2", Key::F2},
                                                                     {"F3", Key::F3},
                                                                     {"F4", Key::F4},
                                                                     {"F12", Key::F12}}};
    for (const auto& [code, key] : c_Keys)
        if (std::strcmp(code, _Code) == 0)
            return key;
    return Key::Unknown;
}

void* LoadGl(const char* _Name)
{
    return emscripten_webgl_get_proc_address(_Name);
}

// What a callback saw, kept raw until the next PumpEvents so the pointer's per-frame flags
// belong to the frame that reads them.
struct Pending
{
    // Down, Move and Up use the source, id and position. Cancel needs none of them, and Event uses
    // m_Event alone.
    enum class What
    {
        Down,
        Move,
        Up,
        Cancel,
        Event
    } m_What = What::Event;
    PointerTracker::Source m_Source = PointerTracker::Source::Mouse;
    int64_t m_Id = 0;
    glm::vec2 m_Position{0.f};
    WindowEvent m_Event;
};
} // namespace

// Browser callbacks append to pending; PumpEvents runs that queue through Translate into events,
// the list the caller sees. The keys, focused and minimised fields skip the queue and change
// inside the callback, so they can be ahead of the last event list.
struct Window::Impl
{
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GlApi gl;
    std::vector<Pending> pending;
    std::vector<WindowEvent> events;
    PointerTracker pointer;
    std::array<bool, size_t(Key::Count)> keys{};
    // Canvas size in real pixels as last set by FitCanvas; pointer positions are scaled against
    // it.
    glm::ivec2 drawable{0};
    PixelBudget budget;
    // Time of the previous TimeFrame call in milliseconds; 0 means there has been none yet.
    double lastFrameMs = 0.0;
    bool focused = true;
    bool minimised = false;

    // The listeners hold a raw pointer to this Impl, so they go first; a callback after
    // destruction would use freed memory. A context of 0 means none was made.
    ~Impl()
    {
        emscripten_html5_remove_all_event_listeners();
        if (context)
            emscripten_webgl_destroy_context(context);
    }

    // Sizes the canvas to its CSS box at the budget's ratio; true when that changed (a resize, a
    // turned phone, a zoom, a step down).
    bool FitCanvas()
    {
        double w = 0, h = 0;
        emscripten_get_element_css_size(c_Canvas, &w, &h);
        glm::ivec2 size = budget.BufferSize({float(w), float(h)}, emscripten_get_device_pixel_ratio());
        // Setting a canvas's size clears it even when the numbers are the same, so an unchanged
        // size must return before that call.
        if (size == drawable)
            return false;
        drawable = size;
        emscripten_set_canvas_element_size(c_Canvas, size.x, size.y);
        budget.Restart();
        return true;
    }

    // Feeds the budget the time between two calls, in seconds: 1000 ms then 1016 ms gives 0.016.
    // The first call has no predecessor and only stores its time. A changed cap is just logged
    // here; the canvas itself is resized by FitCanvas at the next PumpEvents.
    void TimeFrame()
    {
        const double now = emscripten_get_now();
        const float cap = budget.GetCap();
        if (lastFrameMs > 0.0)
            budget.Frame((now - lastFrameMs) / 1000.0, emscripten_get_device_pixel_ratio());
        lastFrameMs = now;
        if (budget.GetCap() != cap)
        {
            char line[96];
            std::snprintf(line, sizeof line,
                          "[Window] frames are slow: the canvas draws at most %g pixels per CSS pixel",
                          budget.GetCap());
            Log::Info(line);
        }
    }

    // CSS pixels from the canvas's top-left corner to drawable pixels from the bottom-left.
    glm::vec2 FromCss(double _X, double _Y) const
    {
        // The floor of 1 below avoids a division by zero when the canvas has no CSS box. Example:
        // an 800x1600 drawable in a 400x800 box scales by 2, so (100, 200) becomes (200, 1600 -
        // 400) = (200, 1200).
        double w = 1, h = 1;
        emscripten_get_element_css_size(c_Canvas, &w, &h);
        glm::vec2 scale = glm::vec2(drawable) / glm::vec2(float(std::max(w, 1.0)), float(std::max(h, 1.0)));
        return {float(_X) * scale.x, float(drawable.y) - float(_Y) * scale.y};
    }

    // The position must already be in drawable pixels; callers convert it with FromCss when the
    // event arrives, at the canvas size of that moment.
    void PushPointer(Pending::What _What, PointerTracker::Source _Source, int64_t _Id, glm::vec2 _Position)
    {
        pending.push_back({_What, _Source, _Id, _Position, {}});
    }

    // Queues a plain event. When urgent, the game is made to handle the queue before this returns,
    // because the browser may not run another frame. Callers must therefore update their own state
    // and queue any Cancel before calling it.
    void PushEvent(WindowEventType _Type, bool _Urgent)
    {
        pending.push_back({Pending::What::Event, {}, 0, {}, {_Type}});
        if (_Urgent)
            WebPage::DeliverUrgentEvents();
    }

    // Runs during PumpEvents, after the pointer's BeginFrame. The tracker may answer a pointer
    // step with no event, in which case nothing is added to the list.
    void Translate(const Pending& _P)
    {
        std::optional<WindowEvent> e;
        switch (_P.m_What)
        {
        case Pending::What::Down:
            e = pointer.Down(_P.m_Source, _P.m_Id, _P.m_Position);
            break;
        case Pending::What::Move:
            e = pointer.Move(_P.m_Source, _P.m_Id, _P.m_Position);
            break;
        case Pending::What::Up:
            e = pointer.Up(_P.m_Source, _P.m_Id, _P.m_Position);
            break;
        case Pending::What::Cancel:
            e = pointer.Cancel();
            break;
        case Pending::What::Event:
            e = _P.m_Event;
            break;
        }
        if (e)
            events.push_back(*e);
    }

    static EM_BOOL OnMouse(int _Type, const EmscriptenMouseEvent* _E, void* _Self)
    {
        auto* self = static_cast<Impl*>(_Self);
        // Button 0 is the main one; presses and releases of the others are left to the browser.
        // Moves pass whatever their button field says.
        if (_E->button != 0 && _Type != EMSCRIPTEN_EVENT_MOUSEMOVE)
            return EM_FALSE;
        Pending::What what = _Type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Pending::What::Down
                             : _Type == EMSCRIPTEN_EVENT_MOUSEUP ? Pending::What::Up
                                                                 : Pending::What::Move;
        // Moves and releases are heard on the whole window, so that a drag may leave the canvas: their
        // target is not the canvas, measure from the canvas itself.
        double left = 0, top = 0;
        airlands_canvas_origin(&left, &top);
        self->PushPointer(what, PointerTracker::Source::Mouse, 0,
                          self->FromCss(_E->clientX - left, _E->clientY - top));
        return EM_TRUE;
    }

    // Sends one entry per finger that changed. The browser reports all current touches in each
    // event, so without the isChanged test a resting finger would be queued again whenever another
    // one moved. An ended and a cancelled touch both become Up.
    static EM_BOOL OnTouch(int _Type, const EmscriptenTouchEvent* _E, void* _Self)
    {
        auto* self = static_cast<Impl*>(_Self);
        Pending::What what = _Type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Pending::What::Down
                             : _Type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Pending::What::Move
                                                                   : Pending::What::Up;
        for (int i = 0; i < _E->numTouches; ++i)
        {
            const EmscriptenTouchPoint& t = _E->touches[i];
            // targetX and targetY are already relative to the canvas, which stays the target of a
            // touch that began on it, so no origin is subtracted as in OnMouse.
            if (t.isChanged)
                self->PushPointer(what, PointerTracker::Source::Touch, t.identifier,
                                  self->FromCss(t.targetX, t.targetY));
        }
        // Handled here: no page scrolling, zooming or emulated mouse clicks.
        return EM_TRUE;
    }

    // Auto-repeat is dropped, so holding a key gives one KeyDown. Returning EM_TRUE stops the
    // browser's own action for the key, such as scrolling on arrows or moving the focus on Tab.
    static EM_BOOL OnKey(int _Type, const EmscriptenKeyboardEvent* _E, void* _Self)
    {
        auto* self = static_cast<Impl*>(_Self);
        Key key = ToKey(_E->code);
        if (key == Key::Unknown || _E->repeat)
            return EM_FALSE;
        bool down = _Type == EMSCRIPTEN_EVENT_KEYDOWN;
        // Set at once, while the event waits in the queue: a key tapped between two pumps yields
        // both events but already reads as not held.
        self->keys[size_t(key)] = down;
        self->pending.push_back({Pending::What::Event,
                                 {},
                                 0,
                                 {},
                                 {down ? WindowEventType::KeyDown : WindowEventType::KeyUp, {}, key}});
        return EM_TRUE;
    }

    static EM_BOOL OnFocus(int _Type, const EmscriptenFocusEvent*, void* _Self)
    {
        auto* self = static_cast<Impl*>(_Self);
        bool focused = _Type == EMSCRIPTEN_EVENT_FOCUS;
        // Only real changes go on, so a repeated focus or blur adds no second event.
        if (focused == self->focused)
            return EM_FALSE;
        self->focused = focused;
        // Key releases now go elsewhere, so held keys would stay stuck without the reset. The
        // Cancel is queued before FocusLost so that the pointer has ended by the time the game
        // hears of the loss, and both are delivered by the urgent call below.
        if (!focused)
        {
            self->pending.push_back({Pending::What::Cancel, {}, 0, {}, {}});
            self->keys.fill(false);
        }
        self->PushEvent(focused ? WindowEventType::FocusGained : WindowEventType::FocusLost, !focused);
        return EM_FALSE;
    }

    // A hidden page is a paused game: frames stop until it shows again.
    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* _E, void* _Self)
    {
        auto* self = static_cast<Impl*>(_Self);
        bool hidden = _E->hidden != 0;
        // minimised doubles as the last reported visibility, which filters out repeats.
        if (hidden == self->minimised)
            return EM_FALSE;
        self->minimised = hidden;
        if (hidden)
            self->pending.push_back({Pending::What::Cancel, {}, 0, {}, {}});
        // Hiding is urgent because animation frames stop with the page; showing again can wait for
        // the next frame.
        self->PushEvent(hidden ? WindowEventType::Minimised : WindowEventType::Restored, hidden);
        return EM_FALSE;
    }

    // Registers this object's address with the browser, so the Impl must stay where it is until
    // its destructor removes the listeners. Handing the unique_ptr to the Window does not move it.
    void Listen()
    {
        // A press must begin on the canvas, while moves and releases are taken from the whole
        // window.
        emscripten_set_mousedown_callback(c_Canvas, this, EM_FALSE, &OnMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnMouse);
        // Touch events keep going to the element where the finger landed, so the canvas hears a
        // drag to its end even outside its box.
        emscripten_set_touchstart_callback(c_Canvas, this, EM_FALSE, &OnTouch);
        emscripten_set_touchmove_callback(c_Canvas, this, EM_FALSE, &OnTouch);
        emscripten_set_touchend_callback(c_Canvas, this, EM_FALSE, &OnTouch);
        emscripten_set_touchcancel_callback(c_Canvas, this, EM_FALSE, &OnTouch);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnKey);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnFocus);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnFocus);
        emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibility);
    }
};

namespace
{
// Set by Create and cleared by the destructor; empty means no window, and a page hide then does
// nothing.
std::function<void()> s_OnPageHide;
}

// The page going away (closed, reloaded, navigated from) is the quit request. html5.h has no
// pagehide callback, so the page's listener calls in here.
extern "C" EMSCRIPTEN_KEEPALIVE void airlands_page_hide()
{
    if (s_OnPageHide)
        s_OnPageHide();
}

// The settings are not used: the page's CSS decides the size. The order matters: the context must
// be current before GL functions are loaded, and listeners are added only once nothing can fail
// any more. On failure the Impl's destructor cleans up.
std::unique_ptr<Window> Window::Create(const WindowSettings&)
{
    auto impl = std::make_unique<Impl>();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // Version 2 has to be asked for, since the default is WebGL 1, which cannot run "#version 300
    // es" shaders.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // Without alpha the canvas is opaque, so the page behind does not show through whatever alpha
    // the renderer writes.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    impl->context = emscripten_webgl_create_context(c_Canvas, &attributes);
    if (impl->context <= 0)
    {
        Log::Error("[Window] this browser has no WebGL2");
        // Errors can come back as negative handles. Zero keeps the destructor from trying to
        // destroy one.
        impl->context = 0;
        return nullptr;
    }
    emscripten_webgl_make_context_current(impl->context);
    // Gives drawable its first value, so the first PumpEvents reports Resized only if the canvas
    // has changed since.
    impl->FitCanvas();
    const char* missing = nullptr;
    if (!impl->gl.Load(&LoadGl, &missing))
    {
        Log::Error(std::string("[Window] the WebGL2 context lacks ") + missing);
        return nullptr;
    }
    impl->Listen();
    // Captures a raw pointer, valid because the Window's destructor clears this function before
    // the Impl is freed.
    s_OnPageHide = [self = impl.get()] { self->PushEvent(WindowEventType::Quit, true); };
    EM_ASM(window.addEventListener(
        'pagehide', function() { _airlands_page_hide(); }););
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> _Impl) : m_Impl(std::move(_Impl)) {}
// The body runs before m_Impl is destroyed, so a page hide can no longer reach the Impl once it
// starts to go.
Window::~Window()
{
    s_OnPageHide = nullptr;
}

// Clears the old list, lets the pointer start its new frame, then translates the queue in arrival
// order. The returned reference is to a list that the next call empties.
const std::vector<WindowEvent>& Window::PumpEvents()
{
    m_Impl->events.clear();
    m_Impl->pointer.BeginFrame();
    for (const Pending& p : m_Impl->pending)
        m_Impl->Translate(p);
    m_Impl->pending.clear();
    // Comes after the queue because the waiting positions were computed for the old canvas size.
    // Resized is thus last in the list and carries the new size in drawable pixels.
    if (m_Impl->FitCanvas())
        m_Impl->events.push_back({WindowEventType::Resized, {}, Key::Unknown, m_Impl->drawable});
    return m_Impl->events;
}

// The pointer as of the last PumpEvents; later callbacks are still waiting in the queue.
const PointerState& Window::GetPointer() const
{
    return m_Impl->pointer.GetState();
}
bool Window::IsKeyHeld(Key _Key) const
{
    // The bound keeps Key::Count itself from indexing past the array.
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
    return m_Impl->drawable;
}
glm::ivec2 Window::GetWindowSize() const
{
    double w = 0, h = 0;
    emscripten_get_element_css_size(c_Canvas, &w, &h);
    // CSS sizes can be fractional and are cut, not rounded: 411.4 gives 411.
    return {int(w), int(h)};
}
void Window::SetTitle(const std::string& _Title)
{
    emscripten_set_window_title(_Title.c_str());
}
GlProcLoader Window::GetGlLoader() const
{
    return &LoadGl;
}
// Call once per frame: the time between two calls is what the pixel budget takes as the frame
// time.
void Window::BeginFrame()
{
    m_Impl->TimeFrame();
    emscripten_webgl_make_context_current(m_Impl->context);
}
// The browser shows the frame when the frame callback returns.
void Window::Swap() {}

// Must run in the same callback that drew the frame. The drawing buffer is not preserved, so once
// control returns to the browser its content may be gone.
Image Window::ReadPixels() const
{
    return ReadFrame(m_Impl->gl, GetDrawableSize());
}

bool Window::SaveScreenshot(const std::string& _Path) const
{
    return SavePng(ReadPixels(), _Path);
}

} // namespace Engine
