#include "Classes/Zuvev/ContextEAGL.h"

#include <cstdio>

#include <GLES3/gl3.h>

#include "Platform/EGL/PlatformEGL.h"

namespace
{
    int s_ContextSwitches = 0;
    ZuvevContextRef s_DataContext = nullptr;

    egl::Context AsEGL(ZuvevContextRef context) { return static_cast<egl::Context>(context); }
}

ZuvevContextRef ZuvevCreateContextEAGL(ZuvevContextRef parent, int api)
{
    if (!egl::InitializeDisplay())
        return nullptr;
    const int major = parent != nullptr ? egl::GetContextMajorVersion(AsEGL(parent)) : (api == apiOpenGLES2 ? 2 : 3);
    return egl::CreateContext(major, AsEGL(parent));
}

void ZuvevDestroyContextEAGL(ZuvevContextRef context)
{
    if (context != nullptr)
        egl::DestroyContext(AsEGL(context));
}

int ZuvevContextAPI(ZuvevContextRef context)
{
    return context == nullptr ? 0 : egl::GetContextMajorVersion(AsEGL(context));
}

ZuvevContextRef ShellDataContext() { return s_DataContext; }

void ShellSetDataContext(ZuvevContextRef context)
{
    ZuvevContextRef replaced = s_DataContext;
    s_DataContext = context;
    if (replaced != context)
        ZuvevDestroyContextEAGL(replaced);
}

void ShellMakeCurrentContextEAGL(ZuvevContextRef context)
{
    ++s_ContextSwitches;
    egl::MakeCurrent(AsEGL(context));
}

ZuvevContextRef ShellGetCurrentContextEAGL()
{
    return egl::GetCurrentContext();
}

int ShellContextSwitchCount()
{
    return s_ContextSwitches;
}

EAGLContextSetCurrentAutoRestore::EAGLContextSetCurrentAutoRestore(ZuvevContextRef context)
{
    Switch(context);
}

EAGLContextSetCurrentAutoRestore::EAGLContextSetCurrentAutoRestore(ZuvevDisplaySurfaceBase* surface)
{
    if (surface != nullptr && surface->api != apiMetal)
        Switch(static_cast<ZuvevDisplaySurfaceGLES*>(surface)->context);
}

void EAGLContextSetCurrentAutoRestore::Switch(ZuvevContextRef context)
{
    m_OldContext = ShellGetCurrentContextEAGL();
    m_NewContext = context;
    if (m_OldContext != m_NewContext)
        ShellMakeCurrentContextEAGL(m_NewContext);
}

EAGLContextSetCurrentAutoRestore::~EAGLContextSetCurrentAutoRestore()
{
    if (m_OldContext != m_NewContext)
        ShellMakeCurrentContextEAGL(m_OldContext);
}

void CheckGLESError(const char* file, int line)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
    {
        std::printf("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
        std::fflush(stdout);
    }
}
