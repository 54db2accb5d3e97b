#include "Platform/EGL/PlatformEGL.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include "Platform/Display/PlatformDisplay.h"
#include "Runtime/Logging/LogAssert.h"

#include <X11/Xlib.h>

namespace egl
{
    struct ContextRecord
    {
        EGLContext context;
        int majorVersion;
        uint64_t shareGroup;  // contexts sharing objects have the same one
    };

    struct WindowSurfaceRecord
    {
        EGLSurface surface;
        bool intervalSet;  // the swap interval is the current surface's state
    };
}

namespace
{
    struct Display
    {
        EGLDisplay display = EGL_NO_DISPLAY;
        EGLConfig config = nullptr;
        EGLSurface pbuffer = EGL_NO_SURFACE;  // only without the surfaceless platform
        bool surfaceless = false;
        bool x11 = false;
        bool valid = false;
    };

    Display s_Display;
    std::once_flag s_DisplayOnce;
    std::atomic<bool> s_DisplayOpening{ false };
    // The X11 connection and window the display is to be opened for.
    ::Display* s_X11Connection = nullptr;
    Window s_X11Window = 0;
    thread_local egl::Context t_Current = nullptr;

    // Renderbuffers tied to layers, by share group and name (main thread).
    struct LayerTie
    {
        display::GLLayer* layer;
        std::weak_ptr<const void> lifetime;  // a layer that went unties itself
    };
    std::map<std::pair<uint64_t, GLuint>, LayerTie> s_LayerStorage;
    // Layers shown in windows (main thread).
    struct LayerWindow
    {
        egl::WindowSurface surface;
        std::weak_ptr<const void> lifetime;
    };
    std::map<const display::GLLayer*, LayerWindow> s_LayerWindows;
    std::atomic<uint64_t> s_NextShareGroup{ 1 };

    void LogEGLError(const char* what)
    {
        char message[160];
        std::snprintf(message, sizeof(message), "EGL: %s failed (error 0x%04X)", what, (unsigned)eglGetError());
        ErrorString(message);
    }

    bool HasClientExtension(const char* name) { return egl::ListHasName(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), name); }

    bool OpenDisplay(Display& out)
    {
        EGLDisplay display = EGL_NO_DISPLAY;
        if (s_X11Connection != nullptr)
        {
            if (!HasClientExtension("EGL_KHR_platform_x11") && !HasClientExtension("EGL_EXT_platform_x11"))
            {
                ErrorString("EGL: the driver has no X11 platform");
                return false;
            }
            display = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, s_X11Connection, nullptr);
            if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
            {
                LogEGLError("opening the X11 display");
                return false;
            }
            out.x11 = true;
        }
        else if (HasClientExtension("EGL_MESA_platform_surfaceless"))
        {
            display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr))
                out.surfaceless = true;
            else
                display = EGL_NO_DISPLAY;
        }
        if (display == EGL_NO_DISPLAY)
        {
            display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
            if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
            {
                LogEGLError("opening a display");
                return false;
            }
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API))
        {
            LogEGLError("eglBindAPI");
            return false;
        }
        // Contexts render into framebuffers of their own, so the
        // configuration only matters to the window: on X11 it also draws
        // windows, preferably of the window's visual (alpha is the
        // visual's, not asked).
        const EGLint attributes[] = {
            EGL_SURFACE_TYPE, out.x11 ? EGL_PBUFFER_BIT | EGL_WINDOW_BIT : EGL_PBUFFER_BIT,
            EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, out.x11 ? 0 : 8,
            EGL_NONE,
        };
        EGLConfig configs[64];
        EGLint count = 0;
        if (!eglChooseConfig(display, attributes, configs, 64, &count) || count < 1)
        {
            LogEGLError("choosing a configuration");
            return false;
        }
        out.config = configs[0];
        XWindowAttributes window;
        if (out.x11 && s_X11Window != 0 && XGetWindowAttributes(s_X11Connection, s_X11Window, &window) != 0)
        {
            const VisualID visual = XVisualIDFromVisual(window.visual);
            for (EGLint i = 0; i < count; ++i)
            {
                EGLint id = 0;
                if (eglGetConfigAttrib(display, configs[i], EGL_NATIVE_VISUAL_ID, &id) && VisualID(id) == visual)
                {
                    out.config = configs[i];
                    break;
                }
            }
        }
        if (!out.surfaceless)
        {
            const EGLint size[] = { EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE };
            out.pbuffer = eglCreatePbufferSurface(display, out.config, size);
            if (out.pbuffer == EGL_NO_SURFACE)
            {
                LogEGLError("creating the 1x1 pbuffer");
                return false;
            }
        }
        out.display = display;
        out.valid = true;
        return true;
    }

    // One direction's pixel store (pack or unpack) set to plain rows for a
    // transfer of our own: no buffer bound, no row length or skips (ES3
    // only), the given alignment; the caller's state comes back when it goes.
    class PlainPixelStore
    {
    public:
        PlainPixelStore(bool pack, bool es3, GLint alignment)
            : m_Buffer(pack ? GL_PIXEL_PACK_BUFFER : GL_PIXEL_UNPACK_BUFFER),
              m_Names{ GLenum(pack ? GL_PACK_ALIGNMENT : GL_UNPACK_ALIGNMENT), GLenum(pack ? GL_PACK_ROW_LENGTH : GL_UNPACK_ROW_LENGTH),
                       GLenum(pack ? GL_PACK_SKIP_ROWS : GL_UNPACK_SKIP_ROWS), GLenum(pack ? GL_PACK_SKIP_PIXELS : GL_UNPACK_SKIP_PIXELS) },
              m_Count(es3 ? 4 : 1)
        {
            for (int i = 0; i < m_Count; ++i)
                glGetIntegerv(m_Names[i], &m_Values[i]);
            if (es3)
            {
                glGetIntegerv(pack ? GL_PIXEL_PACK_BUFFER_BINDING : GL_PIXEL_UNPACK_BUFFER_BINDING, &m_BoundBuffer);
                glBindBuffer(m_Buffer, 0);
            }
            glPixelStorei(m_Names[0], alignment);
            for (int i = 1; i < m_Count; ++i)
                glPixelStorei(m_Names[i], 0);
        }
        ~PlainPixelStore()
        {
            for (int i = 0; i < m_Count; ++i)
                glPixelStorei(m_Names[i], m_Values[i]);
            if (m_Count > 1)
                glBindBuffer(m_Buffer, GLuint(m_BoundBuffer));
        }
        PlainPixelStore(const PlainPixelStore&) = delete;
        PlainPixelStore& operator=(const PlainPixelStore&) = delete;

    private:
        GLenum m_Buffer;
        GLenum m_Names[4];
        GLint m_Values[4] = { 4, 0, 0, 0 };
        GLint m_BoundBuffer = 0;
        int m_Count;
    };

    // The layer's shown image (rows top first) in a texture of its own, for
    // a window that shows the image with views painted over it; the
    // caller's texture binding and unpack state are kept.
    GLuint UploadShownImage(const display::LayerImage& image)
    {
        GLint texture2D = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture2D);
        const PlainPixelStore unpack(false, true, 1);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        glBindTexture(GL_TEXTURE_2D, GLuint(texture2D));
        return texture;
    }

    // The renderbuffer of the current context (or, with `painted`, the
    // layer's shown image with views painted over it) copied into the window
    // surface's back buffer (scaled to its pixels), then swapped; the
    // context is current on its pbuffer again after, with the caller's
    // framebuffer bindings and scissor test.
    bool ShowInWindow(egl::Context context, GLuint renderbuffer, GLint width, GLint height, egl::WindowSurfaceRecord& window,
                      const display::LayerImage* painted)
    {
        GLint readFramebuffer = 0, drawFramebuffer = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
        const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        if (!eglMakeCurrent(s_Display.display, window.surface, window.surface, context->context))
        {
            LogEGLError("making the window surface current");
            return false;
        }
        if (!window.intervalSet)
            window.intervalSet = eglSwapInterval(s_Display.display, 0) == EGL_TRUE;
        EGLint windowWidth = 0, windowHeight = 0;
        eglQuerySurface(s_Display.display, window.surface, EGL_WIDTH, &windowWidth);
        eglQuerySurface(s_Display.display, window.surface, EGL_HEIGHT, &windowHeight);
        GLuint framebuffer = 0, texture = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        if (painted != nullptr)
        {
            texture = UploadShownImage(*painted);
            glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        }
        else
            glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (scissor)
            glDisable(GL_SCISSOR_TEST);
        const bool sameSize = windowWidth == width && windowHeight == height;
        // The shown image's rows are top first: read upside down.
        const GLint sourceTop = painted != nullptr ? 0 : height, sourceBottom = painted != nullptr ? height : 0;
        glBlitFramebuffer(0, sourceBottom, width, sourceTop, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
        glDeleteFramebuffers(1, &framebuffer);
        if (texture != 0)
            glDeleteTextures(1, &texture);
        const bool swapped = eglSwapBuffers(s_Display.display, window.surface) == EGL_TRUE;
        if (!swapped)
            LogEGLError("eglSwapBuffers");
        if (!eglMakeCurrent(s_Display.display, s_Display.pbuffer, s_Display.pbuffer, context->context))
        {
            LogEGLError("making the context current again");
            return false;
        }
        return swapped;
    }
}

namespace egl
{
    bool ListHasName(const char* list, const char* name)
    {
        if (list == nullptr || name == nullptr || name[0] == '\0')
            return false;
        const size_t length = std::strlen(name);
        for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name))
            if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
                return true;
        return false;
    }

    bool InitializeDisplay()
    {
        // The display stays open for the process: contexts may live until exit.
        std::call_once(s_DisplayOnce, [] {
            s_DisplayOpening = true;
            OpenDisplay(s_Display);
        });
        return s_Display.valid;
    }

    bool IsSurfaceless() { return InitializeDisplay() && s_Display.surfaceless; }

    bool UseX11Display(void* xDisplay, unsigned long xWindow)
    {
        if (xDisplay == nullptr || s_DisplayOpening)
        {
            ErrorString(xDisplay == nullptr ? "EGL: no X11 connection to open the display on"
                                            : "EGL: the display is open already; it cannot move to an X11 connection");
            return false;
        }
        s_X11Connection = static_cast<::Display*>(xDisplay);
        s_X11Window = Window(xWindow);
        return true;
    }

    bool IsX11Display() { return InitializeDisplay() && s_Display.x11; }

    WindowSurface CreateWindowSurface(unsigned long xWindow)
    {
        if (!InitializeDisplay() || !s_Display.x11)
        {
            ErrorString("EGL: a window surface needs the X11 display");
            return nullptr;
        }
        EGLSurface surface = eglCreatePlatformWindowSurface(s_Display.display, s_Display.config, &xWindow, nullptr);
        if (surface == EGL_NO_SURFACE)
        {
            LogEGLError("creating a window surface");
            return nullptr;
        }
        return new WindowSurfaceRecord{ surface, false };
    }

    void DestroyWindowSurface(WindowSurface surface)
    {
        if (surface == nullptr)
            return;
        std::erase_if(s_LayerWindows, [surface](const auto& entry) { return entry.second.surface == surface; });
        eglDestroySurface(s_Display.display, surface->surface);
        delete surface;
    }

    void ShowLayerInWindow(const display::GLLayer* layer, WindowSurface surface)
    {
        if (layer == nullptr)
            return;
        if (surface == nullptr)
            s_LayerWindows.erase(layer);
        else
            s_LayerWindows[layer] = LayerWindow{ surface, layer->Lifetime() };
    }

    Context CreateContext(int majorVersion, Context share)
    {
        if (!InitializeDisplay())
            return nullptr;
        if (majorVersion < 2 || majorVersion > 3)
        {
            char message[96];
            std::snprintf(message, sizeof(message), "EGL: no OpenGL ES %d context: versions 2 and 3 only", majorVersion);
            ErrorString(message);
            return nullptr;
        }
        const EGLint attributes[] = { EGL_CONTEXT_MAJOR_VERSION, majorVersion, EGL_NONE };
        EGLContext context = eglCreateContext(s_Display.display, s_Display.config, share != nullptr ? share->context : EGL_NO_CONTEXT, attributes);
        if (context == EGL_NO_CONTEXT)
        {
            LogEGLError("eglCreateContext");
            return nullptr;
        }
        return new ContextRecord{ context, majorVersion, share != nullptr ? share->shareGroup : s_NextShareGroup++ };
    }

    int GetContextMajorVersion(Context context) { return context != nullptr ? context->majorVersion : 0; }

    bool MakeCurrent(Context context)
    {
        if (!InitializeDisplay())
            return context == nullptr;
        const EGLSurface surface = context != nullptr ? s_Display.pbuffer : EGL_NO_SURFACE;
        if (!eglMakeCurrent(s_Display.display, surface, surface, context != nullptr ? context->context : EGL_NO_CONTEXT))
        {
            LogEGLError("eglMakeCurrent");
            return false;
        }
        t_Current = context;
        return true;
    }

    Context GetCurrentContext() { return t_Current; }

    void ReleaseThread()
    {
        if (s_Display.valid)
            MakeCurrent(nullptr);
        eglReleaseThread();
    }

    void DestroyContext(Context context)
    {
        if (context == nullptr)
            return;
        if (t_Current == context)
            MakeCurrent(nullptr);
        eglDestroyContext(s_Display.display, context->context);
        delete context;
    }

    bool CreateOffscreenFramebuffer(int width, int height, OffscreenFramebuffer& framebuffer)
    {
        framebuffer = OffscreenFramebuffer();
        if (t_Current == nullptr || width < 1 || height < 1)
        {
            ErrorString("EGL: an offscreen framebuffer needs a current context and a size of at least 1x1");
            return false;
        }
        glGenRenderbuffers(1, &framebuffer.color);
        glBindRenderbuffer(GL_RENDERBUFFER, framebuffer.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &framebuffer.depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, framebuffer.depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, framebuffer.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, framebuffer.depthStencil);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, framebuffer.depthStencil);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            ErrorString("EGL: the driver did not complete the offscreen framebuffer");
            DestroyOffscreenFramebuffer(framebuffer);
            return false;
        }
        framebuffer.width = width;
        framebuffer.height = height;
        return true;
    }

    void DestroyOffscreenFramebuffer(OffscreenFramebuffer& framebuffer)
    {
        if (t_Current != nullptr)
        {
            GLint bound = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            if (framebuffer.framebuffer != 0 && (GLuint)bound == framebuffer.framebuffer)
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (framebuffer.framebuffer != 0)
                glDeleteFramebuffers(1, &framebuffer.framebuffer);
            const GLuint renderbuffers[] = { framebuffer.color, framebuffer.depthStencil };
            glDeleteRenderbuffers(2, renderbuffers);
        }
        framebuffer = OffscreenFramebuffer();
    }

    bool RenderbufferStorageFromLayer(Context context, display::GLLayer* layer)
    {
        if (context == nullptr || t_Current != context)
        {
            ErrorString("EGL: layer storage needs the context current");
            return false;
        }
        GLint bound = 0;
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
        if (bound == 0)
        {
            ErrorString("EGL: layer storage needs a bound renderbuffer");
            return false;
        }
        const std::pair<uint64_t, GLuint> key(context->shareGroup, GLuint(bound));
        if (layer == nullptr)
        {
            s_LayerStorage.erase(key);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 0, 0);
            return true;
        }
        const int width = layer->PixelWidth(), height = layer->PixelHeight();
        if (width < 1 || height < 1)
        {
            ErrorString("EGL: layer storage for a layer of no pixels");
            return false;
        }
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        s_LayerStorage[key] = LayerTie{ layer, layer->Lifetime() };
        return true;
    }

    display::GLLayer* GetRenderbufferLayer(Context context, uint32_t renderbuffer)
    {
        if (context == nullptr)
            return nullptr;
        auto it = s_LayerStorage.find({ context->shareGroup, renderbuffer });
        if (it == s_LayerStorage.end())
            return nullptr;
        if (it->second.lifetime.expired())
        {
            s_LayerStorage.erase(it);
            return nullptr;
        }
        return it->second.layer;
    }

    bool ReadColorRGBA(ReadSource source, uint32_t name, int width, int height, uint8_t* pixels)
    {
        if (t_Current == nullptr || name == 0 || width < 1 || height < 1 || pixels == nullptr)
            return false;
        // Through a framebuffer of our own, leaving the caller's state as it was.
        const bool es3 = t_Current->majorVersion >= 3;
        GLint drawFramebuffer = 0, readFramebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawFramebuffer);
        if (es3)
            glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
        const PlainPixelStore pack(true, es3, 4);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        if (source == kReadRenderbuffer)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, name);
        else
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete)
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glDeleteFramebuffers(1, &framebuffer);
        if (es3)
        {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
            glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
        }
        else
        {
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(drawFramebuffer));
        }
        return complete;
    }

    bool PresentRenderbuffer(Context context)
    {
        if (context == nullptr || t_Current != context)
        {
            ErrorString("EGL: present needs the context current");
            return false;
        }
        GLint renderbuffer = 0;
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
        display::GLLayer* layer = GetRenderbufferLayer(context, GLuint(renderbuffer));
        if (layer == nullptr)
        {
            ErrorString("EGL: present of a renderbuffer without layer storage");
            return false;
        }
        GLint width = 0, height = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
        if (width < 1 || height < 1)
            return false;

        const size_t row = size_t(width) * 4;
        std::vector<uint8_t> bottomFirst(row * size_t(height));
        if (!ReadColorRGBA(kReadRenderbuffer, GLuint(renderbuffer), width, height, bottomFirst.data()))
            return false;
        std::vector<uint8_t> topFirst(bottomFirst.size());
        for (GLint y = 0; y < height; ++y)
            std::copy_n(bottomFirst.data() + size_t(height - 1 - y) * row, row, topFirst.data() + size_t(y) * row);
        layer->Show(width, height, std::move(topFirst));
        auto window = s_LayerWindows.find(layer);
        if (window == s_LayerWindows.end())
            return true;
        if (window->second.lifetime.expired())
        {
            s_LayerWindows.erase(window);
            return true;
        }
        const display::LayerImage* painted = layer->HasOverlay() ? &layer->ShownImage() : nullptr;
        return ShowInWindow(context, GLuint(renderbuffer), width, height, *window->second.surface, painted);
    }

    void* GetCoreProcAddress(const char* name)
    {
        static void* s_Program = nullptr;
        static std::once_flag s_Once;
        std::call_once(s_Once, [] { s_Program = dlopen(nullptr, RTLD_NOW | RTLD_GLOBAL); });
        if (s_Program == nullptr || name == nullptr)
            return nullptr;
        return dlsym(s_Program, name);
    }

    void* GetExtensionProcAddress(const char* name)
    {
        if (name == nullptr)
            return nullptr;
        return reinterpret_cast<void*>(eglGetProcAddress(name));
    }
}
