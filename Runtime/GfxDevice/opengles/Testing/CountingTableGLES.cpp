#include "Runtime/GfxDevice/opengles/Testing/CountingTableGLES.h"

#include <cstring>

namespace
{
    DriverScriptGLES* s_Script = nullptr;
    LookupHookGLES* s_Hook = nullptr;
    PFNGLGETINTEGERVPROC s_RealGetIntegerv = nullptr;
}

struct DriverScriptAccess
{
    static const GLubyte* GL_APIENTRY GetString(GLenum name)
    {
        if (s_Script == nullptr)
            return nullptr;
        const std::string* text = nullptr;
        switch (name)
        {
            case GL_VENDOR: text = &s_Script->vendor; break;
            case GL_RENDERER: text = &s_Script->renderer; break;
            case GL_VERSION: text = &s_Script->version; break;
            case GL_EXTENSIONS:
                s_Script->m_ExtensionText.clear();
                for (const std::string& extension : s_Script->extensions)
                    s_Script->m_ExtensionText += (s_Script->m_ExtensionText.empty() ? "" : " ") + extension;
                text = &s_Script->m_ExtensionText;
                break;
            default: return nullptr;
        }
        return reinterpret_cast<const GLubyte*>(text->c_str());
    }

    static const GLubyte* GL_APIENTRY GetStringi(GLenum name, GLuint index)
    {
        if (s_Script == nullptr || name != GL_EXTENSIONS || index >= s_Script->extensions.size())
            return nullptr;
        return reinterpret_cast<const GLubyte*>(s_Script->extensions[index].c_str());
    }

    static void GL_APIENTRY GetIntegerv(GLenum name, GLint* value)
    {
        if (s_Script != nullptr)
        {
            auto it = s_Script->integers.find(name);
            if (it != s_Script->integers.end())
            {
                *value = it->second;
                return;
            }
            if (name == GL_NUM_EXTENSIONS)
            {
                *value = (GLint)s_Script->extensions.size();
                return;
            }
        }
        if (s_RealGetIntegerv == nullptr)
            s_RealGetIntegerv = reinterpret_cast<PFNGLGETINTEGERVPROC>(gles::GetProcAddress("glGetIntegerv"));
        if (s_RealGetIntegerv != nullptr)
            s_RealGetIntegerv(name, value);
    }
};

DriverScriptGLES::DriverScriptGLES() { s_Script = this; }

DriverScriptGLES::~DriverScriptGLES()
{
    if (m_Installed != nullptr)
    {
        m_Installed->glGetString = m_GetString;
        m_Installed->glGetStringi = m_GetStringi;
        m_Installed->glGetIntegerv = m_GetIntegerv;
    }
    if (s_Script == this)
        s_Script = nullptr;
}

void DriverScriptGLES::Install(ApiGLES& api)
{
    m_Installed = &api;
    m_GetString = api.glGetString;
    m_GetStringi = api.glGetStringi;
    m_GetIntegerv = api.glGetIntegerv;
    api.glGetString = &DriverScriptAccess::GetString;
    api.glGetStringi = &DriverScriptAccess::GetStringi;
    api.glGetIntegerv = &DriverScriptAccess::GetIntegerv;
}

void* DriverScriptGLES::ScriptedProcAddress(const char* name)
{
    if (std::strcmp(name, "glGetString") == 0)
        return reinterpret_cast<void*>(&DriverScriptAccess::GetString);
    if (std::strcmp(name, "glGetStringi") == 0)
        return reinterpret_cast<void*>(&DriverScriptAccess::GetStringi);
    if (std::strcmp(name, "glGetIntegerv") == 0)
        return reinterpret_cast<void*>(&DriverScriptAccess::GetIntegerv);
    return nullptr;
}

namespace
{
    void* HookLookup(const char* name, bool extension)
    {
        LookupHookGLES& hook = *s_Hook;
        hook.lookups.emplace_back(name, extension);
        auto supplied = hook.supplied.find(name);
        if (supplied != hook.supplied.end())
            return supplied->second;
        if (hook.hidden.count(name) != 0)
            return nullptr;
        if (hook.script != nullptr)
            if (void* scripted = DriverScriptGLES::ScriptedProcAddress(name))
                return scripted;
        gles::SetProcAddressLookup(nullptr);
        void* address = gles::LookUpProcAddress(name, extension);
        gles::SetProcAddressLookup(&HookLookup);
        return address;
    }
}

LookupHookGLES::LookupHookGLES()
{
    s_Hook = this;
    gles::SetProcAddressLookup(&HookLookup);
}

LookupHookGLES::~LookupHookGLES()
{
    gles::SetProcAddressLookup(nullptr);
    s_Hook = nullptr;
}
