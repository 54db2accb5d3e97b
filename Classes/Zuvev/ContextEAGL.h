#pragma once
// The shell's GL contexts (Platform/EGL): creation in one share group,
// current context per thread, a scope that switches and restores, and the GL
// error check every shell GL call is followed by.
//
// Threads: any; the current context is the calling thread's.

#include "Classes/Zuvev/DisplaySurface.h"

// A new context: with a parent, for the parent's API and sharing its objects;
// without, for `api` (2 or 3) on its own. Null on failure.
ZuvevContextRef ZuvevCreateContextEAGL(ZuvevContextRef parent, int api);
void ZuvevDestroyContextEAGL(ZuvevContextRef context);
// The API a context was made for (2 or 3), 0 for none.
int ZuvevContextAPI(ZuvevContextRef context);

// The data context: the one the rendering-API selection made while probing
// OpenGL ES, whose share group every rendering context joins (null before,
// or on Metal). The engine reads it through ZuvevGetDataContextEAGL. Setting
// one makes it the shell's (an earlier one is destroyed); before anything
// shares it.
ZuvevContextRef ShellDataContext();
void ShellSetDataContext(ZuvevContextRef context);

// Set and get the calling thread's context (the shell's side of the engine's calls).
void ShellMakeCurrentContextEAGL(ZuvevContextRef context);
ZuvevContextRef ShellGetCurrentContextEAGL();

// Makes the context current for the scope when it is not already, and the
// previous one current again at its end. Over a Metal record it does nothing.
class EAGLContextSetCurrentAutoRestore
{
public:
    explicit EAGLContextSetCurrentAutoRestore(ZuvevContextRef context);
    explicit EAGLContextSetCurrentAutoRestore(ZuvevDisplaySurfaceBase* surface);
    ~EAGLContextSetCurrentAutoRestore();
    EAGLContextSetCurrentAutoRestore(const EAGLContextSetCurrentAutoRestore&) = delete;
    EAGLContextSetCurrentAutoRestore& operator=(const EAGLContextSetCurrentAutoRestore&) = delete;

private:
    void Switch(ZuvevContextRef context);
    ZuvevContextRef m_OldContext = nullptr;
    ZuvevContextRef m_NewContext = nullptr;
};

// Reads the GL error; when there is one prints "OpenGLES error 0x%04X in %s:%i\n".
void CheckGLESError(const char* file, int line);
#define GLESAssert() CheckGLESError(__FILE__, __LINE__)
#define GLES_CHK(expr) \
    do                 \
    {                  \
        expr;          \
        GLESAssert();  \
    } while (0)

// Counts the context switches the shell made (tests, benchmarks).
int ShellContextSwitchCount();
