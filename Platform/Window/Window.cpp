#include "Platform/Window/Window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <utility>
#include <vector>

namespace
{
    bool s_VideoOpen = false;
    window::Window* s_Main = nullptr;

    struct Observer
    {
        int id;
        window::EventObserver observer;
    };
    std::vector<Observer> s_Observers;
    int s_NextObserverId = 1;
    window::EventHandler s_Handler;

    bool OpenVideo(std::string& error)
    {
        if (s_VideoOpen)
            return true;
        // The X11 driver only (the EGL surface is an X11 window's); the
        // process keeps its own signal handlers; a mouse is never a touch
        // and a touch never a mouse (each is handled as what it is).
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        {
            error = std::string("no display to open a window on (") + SDL_GetError() + ")";
            return false;
        }
        s_VideoOpen = true;
        return true;
    }
}

namespace window
{
    std::unique_ptr<Window> Window::Open(const char* title, int widthPoints, int heightPoints, std::string& error)
    {
        if (widthPoints < 1 || heightPoints < 1)
        {
            error = "a window needs a size of at least 1 x 1 points";
            return nullptr;
        }
        if (!OpenVideo(error))
            return nullptr;
        SDL_Window* handle = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, widthPoints, heightPoints, SDL_WINDOW_SHOWN);
        if (handle == nullptr)
        {
            error = std::string("the window could not be made (") + SDL_GetError() + ")";
            return nullptr;
        }
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(handle, &info) || info.subsystem != SDL_SYSWM_X11)
        {
            SDL_DestroyWindow(handle);
            error = "the window is not an X11 window";
            return nullptr;
        }
        std::unique_ptr<Window> opened(new Window());
        opened->m_Window = handle;
        opened->m_ID = SDL_GetWindowID(handle);
        opened->m_XDisplay = info.info.x11.display;
        opened->m_XWindow = info.info.x11.window;
        SDL_GetWindowSize(handle, &opened->m_Width, &opened->m_Height);
        s_Main = opened.get();
        return opened;
    }

    Window* Window::Main() { return s_Main; }

    Window::~Window()
    {
        if (s_Main == this)
            s_Main = nullptr;
        SDL_DestroyWindow(m_Window);
    }

    bool Window::ReadPixels(std::vector<uint8_t>& rgba) const
    {
        ::Display* display = static_cast<::Display*>(m_XDisplay);
        XSync(display, False);
        XImage* image = XGetImage(display, m_XWindow, 0, 0, unsigned(m_Width), unsigned(m_Height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        // Each channel from its mask, whatever the visual's layout.
        auto channel = [](unsigned long pixel, unsigned long mask) -> uint8_t {
            if (mask == 0)
                return 0;
            int shift = 0;
            while (((mask >> shift) & 1) == 0)
                ++shift;
            const unsigned long max = mask >> shift;
            return uint8_t(((pixel & mask) >> shift) * 255 / max);
        };
        rgba.resize(size_t(m_Width) * size_t(m_Height) * 4);
        for (int y = 0; y < m_Height; ++y)
            for (int x = 0; x < m_Width; ++x)
            {
                const unsigned long pixel = XGetPixel(image, x, y);
                uint8_t* out = &rgba[(size_t(y) * size_t(m_Width) + size_t(x)) * 4];
                out[0] = channel(pixel, image->red_mask);
                out[1] = channel(pixel, image->green_mask);
                out[2] = channel(pixel, image->blue_mask);
                out[3] = 255;
            }
        XDestroyImage(image);
        return true;
    }

    int AddEventObserver(EventObserver observer)
    {
        const int id = s_NextObserverId++;
        s_Observers.push_back(Observer{ id, std::move(observer) });
        return id;
    }

    void RemoveEventObserver(int id)
    {
        // Emptied in place: a dispatch running over the list skips it.
        for (Observer& entry : s_Observers)
            if (entry.id == id)
                entry.observer = nullptr;
    }

    void SetEventHandler(EventHandler handler) { s_Handler = std::move(handler); }

    void DispatchEvent(const SDL_Event& event)
    {
        // By index over the entries there were: an observer may add one
        // (it sees the next event) or remove one (emptied in place, erased
        // once no dispatch runs). Each runs from a copy, as it may remove
        // itself.
        static int s_Depth = 0;
        ++s_Depth;
        const size_t count = s_Observers.size();
        bool consumed = false;
        for (size_t i = 0; i < count && !consumed; ++i)
            if (s_Observers[i].observer)
            {
                EventObserver observer = s_Observers[i].observer;
                consumed = observer(event);
            }
        if (!consumed && s_Handler)
        {
            EventHandler handler = s_Handler;
            handler(event);
        }
        if (--s_Depth == 0)
            std::erase_if(s_Observers, [](const Observer& entry) { return !entry.observer; });
    }

    int PumpEvents()
    {
        if (!s_VideoOpen)
            return 0;
        int count = 0;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
        {
            DispatchEvent(event);
            ++count;
        }
        return count;
    }
}
