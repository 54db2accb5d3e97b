#include "Runtime/GfxDevice/opengles/DebugGLES.h"

#include <cstring>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
    const char* SourceName(GLenum source)
    {
        switch (source)
        {
            case GL_DEBUG_SOURCE_API: return "OpenGL";
            case GL_DEBUG_SOURCE_WINDOW_SYSTEM: return "Windows";
            case GL_DEBUG_SOURCE_SHADER_COMPILER: return "Shader Compiler";
            case GL_DEBUG_SOURCE_THIRD_PARTY: return "Third Party";
            case GL_DEBUG_SOURCE_APPLICATION: return "Application";
            case GL_DEBUG_SOURCE_OTHER: return "Other";
        }
        return "";
    }

    const char* TypeName(GLenum type)
    {
        switch (type)
        {
            case GL_DEBUG_TYPE_ERROR: return "error";
            case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated behavior";
            case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behavior";
            case GL_DEBUG_TYPE_PORTABILITY: return "portability";
            case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
            case GL_DEBUG_TYPE_OTHER: return "message";
            case GL_DEBUG_TYPE_MARKER: return "marker";
            case GL_DEBUG_TYPE_PUSH_GROUP: return "push group";
            case GL_DEBUG_TYPE_POP_GROUP: return "pop group";
        }
        return "";
    }

    const char* SeverityName(GLenum severity)
    {
        switch (severity)
        {
            case GL_DEBUG_SEVERITY_HIGH: return "high";
            case GL_DEBUG_SEVERITY_MEDIUM: return "medium";
            case GL_DEBUG_SEVERITY_LOW: return "low";
            case GL_DEBUG_SEVERITY_NOTIFICATION: return "notification";
        }
        return "";
    }

    void GL_APIENTRY DebugKHRDefaultCallback(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei, const GLchar* message, const void* user)
    {
        const DebugGLES::CallSite* site = static_cast<const DebugGLES::CallSite*>(user);
        const char* function = site != nullptr && site->function != nullptr ? site->function : "";
        // A known harmless report of clears on that GPU family.
        if (id == 131222 && GetGraphicsCaps().gles.isTegra && std::strcmp(function, "glClear") == 0)
            return;
        printf_console("OPENGL DEBUG: %s: %s(%s) %d: %s (%s:%ld, %s)\n", SourceName(source), TypeName(type), SeverityName(severity), (int)id,
                       message != nullptr ? message : "", site != nullptr && site->file != nullptr ? site->file : "",
                       site != nullptr ? (long)site->line : 0L, function);
    }
}

void DebugGLES::Init(ApiGLES& api)
{
    m_Api = &api;
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (caps.hasDebugKHR)
        api.Enable(gl::kDebugOutput);
    api.Enable(gl::kDebugOutputSynchronous);
    m_CallSite = CallSite();
    if (api.glDebugMessageCallback == nullptr || api.glDebugMessageControl == nullptr)
        return;
    api.glDebugMessageCallback(DebugKHRDefaultCallback, &m_CallSite);
    api.glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    api.glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_OTHER, GL_DEBUG_SEVERITY_LOW, 0, nullptr, GL_FALSE);
    if (caps.hasDebugKHR)
    {
        api.glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_OTHER, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
        api.glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_PUSH_GROUP, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
        api.glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_POP_GROUP, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
    }
}

void DebugGLES::Log(const char* message)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (!caps.hasDebugOutput || m_Api->glDebugMessageInsert == nullptr || message == nullptr)
        return;
    m_Api->glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 0,
                                caps.hasDebugKHR ? GL_DEBUG_SEVERITY_NOTIFICATION : GL_DEBUG_SEVERITY_LOW, -1, message);
}
