#pragma once
// The machine's OpenGL ES driver, offscreen: one display (the surfaceless
// platform when the driver has it, else the default display with a 1x1
// pbuffer), ES contexts that may share objects, the context current on each
// thread, offscreen framebuffers, and GL entry points by name. Nothing is ever
// shown: the default framebuffer (0) is undefined, so everything renders into
// framebuffers of its own.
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
    // becomes the layer's shown image (read back, rows top first). False (an
    // error logged) when the bound renderbuffer has no layer.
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
