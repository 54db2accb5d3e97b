#include "Platform/EGL/PlatformEGL.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include "Runtime/Logging/LogAssert.h"

namespace egl
{
    struct ContextRecord
    {
        EGLContext context;
        int majorVersion;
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
        bool valid = false;
    };

    Display s_Display;
    std::once_flag s_DisplayOnce;
    thread_local egl::Context t_Current = nullptr;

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
        if (HasClientExtension("EGL_MESA_platform_surfaceless"))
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
        const EGLint attributes[] = {
            EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
            EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
            EGL_NONE,
        };
        EGLint count = 0;
        if (!eglChooseConfig(display, attributes, &out.config, 1, &count) || count < 1)
        {
            LogEGLError("choosing a configuration");
            return false;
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
        std::call_once(s_DisplayOnce, [] { OpenDisplay(s_Display); });
        return s_Display.valid;
    }

    bool IsSurfaceless() { return InitializeDisplay() && s_Display.surfaceless; }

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
        return new ContextRecord{ context, majorVersion };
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
