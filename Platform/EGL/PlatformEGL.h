#pragma once
// The machine's OpenGL ES driver: one display (the surfaceless platform when
// the driver has it, else the default display with a 1x1 pbuffer; windowed,
// an X11 connection with a 1x1 pbuffer), ES contexts that may share objects,
// the context current on each thread, offscreen framebuffers, window surfaces
// a layer's presents are shown in, and GL entry points by name. The default
// framebuffer (0) of a context is undefined: everything renders into
// framebuffers of its own, and a window is only ever drawn by a present.
//
// Threads: any. A context is current on at most one thread at a time (the
// caller's duty); each thread has its own current context.

#include <cstdint>

namespace display
{
    class GLLayer;
}

namespace egl
{
    struct ContextRecord;
    typedef ContextRecord* Context;  // null: no context

    // Opens the display once (later calls answer the first result). False
    // when the machine has no usable display; every other call then fails.
    bool InitializeDisplay();
    // True when the display is the surfaceless one (no pbuffer behind contexts).
    bool IsSurfaceless();
    // Windowed: the display is to be opened on this X11 connection (an Xlib
    // `Display*`), with a configuration that suits the window's visual.
    // Contexts cannot move between displays, so this must come before
    // anything opens the display: false (an error logged) once it is open, or
    // for a null connection.
    bool UseX11Display(void* xDisplay, unsigned long xWindow);
    // True when the display was opened on an X11 connection.
    bool IsX11Display();

    // A window surface of the X11 display on an X11 window of its
    // connection. Null (an error logged) on any other display or when the
    // driver refuses the window.
    struct WindowSurfaceRecord;
    typedef WindowSurfaceRecord* WindowSurface;
    WindowSurface CreateWindowSurface(unsigned long xWindow);
    // Unshows it from any layer first. Null is ignored.
    void DestroyWindowSurface(WindowSurface surface);
    // From now on every present of the layer also shows in the window: the
    // renderbuffer is copied into the window surface (scaled to the
    // window's pixels when the sizes differ) and the surface swapped without
    // waiting for the display's refresh. A null surface stops it.
    void ShowLayerInWindow(const display::GLLayer* layer, WindowSurface surface);

    // An ES context of the major version asked (2 or 3), sharing objects with
    // `share` when it is not null. Null on failure (an error is logged).
    Context CreateContext(int majorVersion, Context share);
    // The version asked at creation: the driver may give a newer one.
    int GetContextMajorVersion(Context context);
    // Makes the context current on the calling thread; null releases the
    // thread's context. False when the driver refuses (an error is logged).
    bool MakeCurrent(Context context);
    // The context current on the calling thread, or null.
    Context GetCurrentContext();
    // Releases the calling thread's context and gives back the driver's
    // state of the thread (at the end of its GL work: the display stays open).
    void ReleaseThread();
    // Releases the context from the calling thread when it is current there,
    // then destroys it.
    void DestroyContext(Context context);

    // An offscreen framebuffer of the current context: RGBA8 colour and a
    // 24/8 depth-stencil renderbuffer of one size. All names 0 on failure.
    struct OffscreenFramebuffer
    {
        uint32_t framebuffer = 0;
        uint32_t color = 0;
        uint32_t depthStencil = 0;
        int width = 0;
        int height = 0;
    };
    // Creates and completes the framebuffer and leaves it bound (GL_FRAMEBUFFER).
    // False (names 0, an error logged) without a current context, for a size
    // below 1, or when the driver does not complete it.
    bool CreateOffscreenFramebuffer(int width, int height, OffscreenFramebuffer& framebuffer);
    // Deletes the objects in the current context (which must share them).
    void DestroyOffscreenFramebuffer(OffscreenFramebuffer& framebuffer);

    // Layer storage: gives the renderbuffer bound to GL_RENDERBUFFER in the
    // current context (which must be `context`) RGBA8 storage of the layer's
    // pixel size and ties it to the layer; a null layer unties it and gives it
    // no storage. False (an error logged) without a current context, without
    // a bound renderbuffer, or for a layer of no pixels.
    bool RenderbufferStorageFromLayer(Context context, display::GLLayer* layer);
    // Present: the renderbuffer bound in the current context, tied to a layer,
    // becomes the layer's shown image (read back, rows top first), and shows
    // in the layer's window surface if it has one. False (an error logged)
    // when the bound renderbuffer has no layer or the window refused it.
    bool PresentRenderbuffer(Context context);
    // Reads a colour renderbuffer or 2D texture (level 0) of the current
    // context's share group as RGBA8, rows bottom first, leaving the caller's
    // framebuffer bindings and pack state as they were. False without a
    // current context or when the image cannot be a colour attachment.
    enum ReadSource
    {
        kReadRenderbuffer,
        kReadTexture2D,
    };
    bool ReadColorRGBA(ReadSource source, uint32_t name, int width, int height, uint8_t* pixels);
    // The layer a renderbuffer of the context's share group is tied to, or null.
    display::GLLayer* GetRenderbufferLayer(Context context, uint32_t renderbuffer);

    // A core entry point by name: the symbol of the running program (which
    // links the GL and EGL libraries), opened once. Null when absent.
    void* GetCoreProcAddress(const char* name);
    // True when the name is a whole space-separated word of the list (an
    // extension string); false for a null list or an empty name.
    bool ListHasName(const char* list, const char* name);

    // An extension entry point through the driver. Only for names of an
    // extension the driver reports: the driver answers any name, known or not.
    void* GetExtensionProcAddress(const char* name);
}
