#include "Classes/UI/SplashWindow.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "Platform/Window/Window.h"

namespace
{
    std::shared_ptr<const display::Image> s_Image;
    int s_Observer = 0;

    // The bit position of the mask's lowest set bit, and its width.
    void MaskShift(unsigned long mask, int& shift, int& bits)
    {
        shift = 0;
        bits = 0;
        if (mask == 0)
            return;
        while (((mask >> shift) & 1) == 0)
            ++shift;
        while (((mask >> (shift + bits)) & 1) != 0)
            ++bits;
    }
    unsigned long Channel(uint8_t value, unsigned long mask)
    {
        int shift = 0, bits = 0;
        MaskShift(mask, shift, bits);
        if (bits == 0)
            return 0;
        return ((unsigned long)value * ((1ul << bits) - 1) / 255) << shift;
    }

    // The image scaled (nearest pixel) to the window's size, put on it.
    void Draw()
    {
        window::Window* target = window::Window::Main();
        if (target == nullptr || s_Image == nullptr)
            return;
        ::Display* xDisplay = static_cast<::Display*>(target->XDisplay());
        XWindowAttributes attributes;
        if (XGetWindowAttributes(xDisplay, target->XWindow(), &attributes) == 0 || attributes.visual == nullptr)
            return;
        const int width = target->Width(), height = target->Height();
        if (width <= 0 || height <= 0)
            return;
        XImage* image = XCreateImage(xDisplay, attributes.visual, unsigned(attributes.depth), ZPixmap, 0, nullptr, unsigned(width), unsigned(height), 32, 0);
        if (image == nullptr)
            return;
        image->data = static_cast<char*>(std::calloc(size_t(image->bytes_per_line), size_t(height)));
        if (image->data == nullptr)
        {
            XDestroyImage(image);
            return;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const int sx = int((int64_t)x * s_Image->width / width);
                const int sy = int((int64_t)y * s_Image->height / height);
                const uint8_t* p = &s_Image->pixels[(size_t(sy) * size_t(s_Image->width) + size_t(sx)) * 4];
                XPutPixel(image, x, y, Channel(p[0], image->red_mask) | Channel(p[1], image->green_mask) | Channel(p[2], image->blue_mask));
            }
        XPutImage(xDisplay, target->XWindow(), DefaultGC(xDisplay, DefaultScreen(xDisplay)), image, 0, 0, 0, 0, unsigned(width), unsigned(height));
        XDestroyImage(image);  // frees the pixels too
        XFlush(xDisplay);
    }
}

void ShowSplashImageInWindow(std::shared_ptr<const display::Image> image)
{
    if (window::Window::Main() == nullptr)
        return;
    s_Image = std::move(image);
    if (s_Observer == 0)
        s_Observer = window::AddEventObserver([](const SDL_Event& event) {
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
                Draw();
            return false;
        });
    Draw();
}

void StopSplashImageInWindow()
{
    if (s_Observer != 0)
        window::RemoveEventObserver(s_Observer);
    s_Observer = 0;
    s_Image.reset();
}
