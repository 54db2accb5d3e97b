#include "Runtime/GameManagers/GameManagerStandIns.h"

#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

#define ZUVEV_IMPLEMENT_STAND_IN_MANAGER(ClassName)                                                             \
    ClassName::ClassName(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {} \
    ClassName::~ClassName() {}                                                                                  \
    Object* ClassName::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)                               \
    {                                                                                                           \
        return ProduceObject<ClassName>(label, mode);                                                           \
    }                                                                                                           \
    void ClassName::RegisterClass() { RegisterManagerClass<ClassName, GlobalGameManager>(#ClassName); }         \
    IMPLEMENT_OBJECT_SERIALIZE(ClassName)                                                                       \
    void RegisterClass_##ClassName()                                                                            \
    {                                                                                                           \
        RegisterInitializeClassCallback(ClassName::GetClassIDStatic(), &ClassName::RegisterClass, nullptr, nullptr, \
                                        nullptr);                                                               \
    }

ZUVEV_IMPLEMENT_STAND_IN_MANAGER(PlayerSettings)
ZUVEV_IMPLEMENT_STAND_IN_MANAGER(InputManager)
ZUVEV_IMPLEMENT_STAND_IN_MANAGER(BuildSettings)
ZUVEV_IMPLEMENT_STAND_IN_MANAGER(GraphicsSettings)
ZUVEV_IMPLEMENT_STAND_IN_MANAGER(QualitySettings)
ZUVEV_IMPLEMENT_STAND_IN_MANAGER(RuntimeInitializeOnLoadManager)

#undef ZUVEV_IMPLEMENT_STAND_IN_MANAGER

void BuildSettings::SetScenes(const std::vector<std::string>& scenePaths)
{
    m_Scenes = scenePaths;
    m_LevelFileNames.clear();
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        m_LevelFileNames.push_back("level" + std::to_string(i));
}

int BuildSettings::GetSceneIndex(const std::string& name) const
{
    for (size_t i = 0; i < m_Scenes.size(); ++i)
    {
        const std::string withoutExtension = DeletePathNameExtension(m_Scenes[i]);
        const std::string fileName = GetLastPathNameComponent(withoutExtension);
        const size_t slash = withoutExtension.find('/');
        const std::string withoutFirst = slash == std::string::npos ? withoutExtension : withoutExtension.substr(slash + 1);
        if (StrICmp(name.c_str(), fileName.c_str()) == 0 || StrICmp(name.c_str(), withoutFirst.c_str()) == 0)
            return (int)i;
    }
    return -1;
}

PlayerSettings& GetPlayerSettings() { return GetManagerFromContextOfType<PlayerSettings>(ManagerContext::kPlayerSettings); }
PlayerSettings* GetPlayerSettingsPtr() { return GetManagerPtrFromContextOfType<PlayerSettings>(ManagerContext::kPlayerSettings); }
InputManager& GetInputManager() { return GetManagerFromContextOfType<InputManager>(ManagerContext::kInputManager); }
BuildSettings& GetBuildSettings() { return GetManagerFromContextOfType<BuildSettings>(ManagerContext::kBuildSettings); }
BuildSettings* GetBuildSettingsPtr() { return GetManagerPtrFromContextOfType<BuildSettings>(ManagerContext::kBuildSettings); }
GraphicsSettings& GetGraphicsSettings() { return GetManagerFromContextOfType<GraphicsSettings>(ManagerContext::kGraphicsSettings); }
GraphicsSettings* GetGraphicsSettingsPtr() { return GetManagerPtrFromContextOfType<GraphicsSettings>(ManagerContext::kGraphicsSettings); }
QualitySettings& GetQualitySettings() { return GetManagerFromContextOfType<QualitySettings>(ManagerContext::kQualitySettings); }
QualitySettings* GetQualitySettingsPtr() { return GetManagerPtrFromContextOfType<QualitySettings>(ManagerContext::kQualitySettings); }
