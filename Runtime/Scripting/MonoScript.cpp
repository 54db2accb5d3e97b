#include "Runtime/Scripting/MonoScript.h"

#include <cstring>

#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
    // The lookup by class name answers once the class is registered.
    bool s_ScriptClassRegistered = false;
}

MonoScript::MonoScript(MemLabelIdentifier label, ObjectCreationMode mode) : TextAsset(label, mode) {}

MonoScript::~MonoScript() { ReleaseScriptCache(); }

Object* MonoScript::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<MonoScript>(label, mode); }

void MonoScript::RegisterClass()
{
    if (Object::ClassIDToRTTI(TextAsset::GetClassIDStatic()) == nullptr)
        TextAsset::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), TextAsset::GetClassIDStatic(), "MonoScript", (int)sizeof(MonoScript), &MonoScript::PRODUCE,
                          false, false);
    s_ScriptClassRegistered = true;
}

MonoScript* FindRuntimeScriptByName(const char* className)
{
    return s_ScriptClassRegistered && className != nullptr ? MonoScriptManager::FindRuntimeScript(className) : nullptr;
}

void MonoScript::ReleaseScriptCache()
{
    if (m_ScriptCache != nullptr)
        m_ScriptCache->Release();
    m_ScriptCache = nullptr;
}

void MonoScript::AwakeFromLoad(AwakeFromLoadMode mode)
{
    TextAsset::AwakeFromLoad(mode);
    if ((mode & 2) == 0)
        RebuildFromAwake();
}

void MonoScript::AwakeFromLoadThreaded()
{
    TextAsset::AwakeFromLoadThreaded();
    RebuildFromAwake();
}

void MonoScript::MainThreadCleanup()
{
    ReleaseScriptCache();
    TextAsset::MainThreadCleanup();
}

void MonoScript::Rebuild(ScriptingClassPtr klass)
{
    ReleaseScriptCache();
    m_ScriptCache = FindOrCreateMonoScriptCache(klass, m_IsEditorScript ? 1 : 0, this);
}

void MonoScript::RebuildFromAwake()
{
    ScriptingClassPtr klass = nullptr;
    if (!m_ClassName.empty())
        klass = scripting_class_from_fullname(m_AssemblyName.c_str(), m_Namespace.c_str(), GetScriptClassName().c_str());
    Rebuild(klass);
}

void MonoScript::InitializeAndRegisterScript(const std::string& script, const std::string& className, const std::string& nameSpace,
                                             const std::string& assemblyName, bool isEditorScript)
{
    SetScript(script);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash.Reset();
    MonoScriptManager::RegisterRuntimeScript(*this);
}

namespace
{
    // The runtime reports some assembly names with their ".dll" already;
    // appending the extension once more would name a file that does not exist.
    std::string AssemblyFileName(const char* assemblyName)
    {
        const std::string name = assemblyName != nullptr ? assemblyName : "";
        const size_t length = name.size();
        if (length >= 4 && strcasecmp(name.c_str() + length - 4, ".dll") == 0)
            return name;
        return AppendPathNameExtension(name, "dll");
    }
}

void MonoScript::InitializeAndRegisterScript(ScriptingClassPtr klass)
{
    const char* nameSpace = klass != nullptr ? scripting_class_get_namespace(klass) : "";
    const char* name = klass != nullptr ? scripting_class_get_name(klass) : "";
    InitializeAndRegisterScript(std::string(), name != nullptr ? name : "", nameSpace != nullptr ? nameSpace : "",
                                AssemblyFileName(klass != nullptr ? scripting_class_get_assemblyname(klass) : nullptr), false);
}

MonoScript* CreateMonoScriptFromScriptingType(ScriptingClassPtr klass)
{
    MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    script->Reset();
    script->InitializeAndRegisterScript(klass);
    script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return script;
}

namespace MonoScriptManager
{
    namespace
    {
        // The first live asset of the set that matches; dead entries are erased.
        template<class Matches>
        MonoScript* FindFirst(Matches matches)
        {
            MonoManager* manager = GetMonoManagerPtr();
            if (manager == nullptr)
                return nullptr;
            RuntimeScriptSet& scripts = manager->GetRuntimeScripts();
            for (auto it = scripts.begin(); it != scripts.end();)
            {
                MonoScript* script = *it;
                if (script == nullptr)
                {
                    it = scripts.erase(it);
                    continue;
                }
                if (matches(*script))
                    return script;
                ++it;
            }
            return nullptr;
        }
    }

    void RegisterRuntimeScript(MonoScript& script)
    {
        if (MonoManager* manager = GetMonoManagerPtr())
            manager->GetRuntimeScripts().insert(PPtr<MonoScript>(&script));
    }

    MonoScript* FindRuntimeScript(const char* className)
    {
        if (className == nullptr)
            return nullptr;
        return FindFirst([&](MonoScript& script) { return script.GetScriptClassName() == className; });
    }

    MonoScript* FindRuntimeScript(ScriptingClassPtr klass)
    {
        if (klass == nullptr)
            return nullptr;
        return FindFirst([&](MonoScript& script) { return script.GetClass() == klass; });
    }

    void LoadCoreRuntimeScripts()
    {
        const char* const kDialog = "UserAuthorizationDialog";
        if (GetMonoManagerPtr() == nullptr || FindRuntimeScript(kDialog) != nullptr)
            return;
        if (ScriptingClassPtr klass = FindScriptingClassForClassName(kDialog))
        {
            CreateMonoScriptFromScriptingType(klass);
            return;
        }
        // Without the engine assembly the asset still names its class; its
        // cache reports the class missing.
        MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        script->Reset();
        script->InitializeAndRegisterScript(std::string(), kDialog, "ZuvevEngine", "ZuvevEngine.dll", false);
        script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

void RegisterClass_MonoScript()
{
    RegisterInitializeClassCallback(MonoScript::GetClassIDStatic(), &MonoScript::RegisterClass, nullptr, nullptr, nullptr);
}
