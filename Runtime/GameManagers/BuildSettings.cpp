#include "Runtime/GameManagers/BuildSettings.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Interfaces/NativePlugins.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const std::string kNoScene;
}

BuildSettings::BuildSettings(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_NumericVersion(::GetNumericVersion(m_Version.c_str()))
{
    // Once, however many are constructed: the array holds 64 entries, and a
    // second entry would only load the same plug-ins again.
    CallbackArray<>& preloaded = GlobalCallbacks::Get().initializedPreloadedPlugins;
    if (!preloaded.IsRegistered(&PluginsInitializePreloadedPlugins))
        preloaded.Register(&PluginsInitializePreloadedPlugins);
}

BuildSettings::~BuildSettings()
{
}

void BuildSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    m_Levels.resize(scenes.size());
    for (size_t i = 0; i < m_Levels.size(); ++i)
        m_Levels[i] = "level" + std::to_string(i);
    m_NumericVersion = ::GetNumericVersion(m_Version.c_str());
}

const std::string& BuildSettings::GetScenePathName(int index) const
{
    return index >= 0 && (size_t)index < m_Levels.size() ? m_Levels[(size_t)index] : kNoScene;
}

int BuildSettings::GetSceneIndex(const std::string& name) const
{
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        const std::string withoutExtension = DeletePathNameExtension(scenes[i]);
        if (StrICmp(name.c_str(), GetLastPathNameComponent(withoutExtension).c_str()) == 0)
            return (int)i;
        const std::string relative = DeleteFirstPathNameComponent(withoutExtension);
        if (!relative.empty() && StrICmp(name.c_str(), relative.c_str()) == 0)
            return (int)i;
    }
    return -1;
}

Hash128 BuildSettings::GetHashOfClass(int classID) const
{
    ClassHashes::const_iterator found = runtimeClassHashes.find(classID);
    return found != runtimeClassHashes.end() ? found->second : Hash128();
}

Hash128 BuildSettings::GetHashOfScript(const Hash128& scriptHash) const
{
    ScriptHashes::const_iterator found = scriptHashes.find(scriptHash);
    return found != scriptHashes.end() ? found->second : Hash128();
}

Object* BuildSettings::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<BuildSettings>(label, mode);
}

void BuildSettings::RegisterClass()
{
    RegisterManagerClass<BuildSettings, GlobalGameManager>("BuildSettings");
}

IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

BuildSettings& GetBuildSettings()
{
    return GetManagerFromContextOfType<BuildSettings>(ManagerContext::kBuildSettings);
}

BuildSettings* GetBuildSettingsPtr()
{
    return GetManagerPtrFromContextOfType<BuildSettings>(ManagerContext::kBuildSettings);
}

void RegisterClass_BuildSettings()
{
    RegisterInitializeClassCallback(BuildSettings::GetClassIDStatic(), &BuildSettings::RegisterClass, nullptr, nullptr, nullptr);
}
