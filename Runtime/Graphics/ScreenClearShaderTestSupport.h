#pragma once
// Test code only: makes the built-in screen clear shader ("Internal-Clear.shader")
// for a scope. The built-in resources are registered (with a persistent
// manager when none exists) and a shader object is made under the clear
// shader's reserved instance ID, so Shader::GetScreenClearShader finds it;
// the caller gives it its text. At the end the shader is destroyed and the
// resource manager is put back as it was, so later tests meet lookups that
// are refused as before.
//
// Threads: the test's main thread.

#include <memory>

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Shaders/Shader.h"

class ScopedScreenClearShader
{
public:
    // Without makeShader only the resources are registered: the lookup finds nothing to load.
    explicit ScopedScreenClearShader(bool makeShader = true) : m_SavedResources(GetBuiltinResourceManager())
    {
        if (GetPersistentManagerPtr() == nullptr)
            m_Persistent.reset(new PathNamePersistentManager(0, 2));
        GetBuiltinResourceManager().InitializeResources();
        if (!makeShader)
            return;
        m_ShaderID = GetBuiltinResourceManager().GetResourceInstanceID(Shader::GetClassIDStatic(), "Internal-Clear.shader");
        Object::Produce(Shader::GetClassIDStatic(), m_ShaderID, kMemBaseObject, kCreateObjectDefault);
    }
    ~ScopedScreenClearShader()
    {
        if (Object* shader = Object::IDToPointer(m_ShaderID))
            DestroySingleObject(shader);
        GetBuiltinResourceManager() = m_SavedResources;
        m_Persistent.reset();
    }
    ScopedScreenClearShader(const ScopedScreenClearShader&) = delete;
    ScopedScreenClearShader& operator=(const ScopedScreenClearShader&) = delete;

    // Null without makeShader.
    Shader* Get() const { return static_cast<Shader*>(Object::IDToPointer(m_ShaderID)); }

private:
    BuiltinResourceManager m_SavedResources;
    std::unique_ptr<PathNamePersistentManager> m_Persistent;
    int m_ShaderID = 0;
};
