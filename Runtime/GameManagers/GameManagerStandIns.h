#pragma once
// Stand-ins for the settings managers that the player runtime will own
// (player, input, build, graphics and quality settings, the run-on-load
// manager): registered, producible and loadable global
// managers with no fields, in their slots of the manager context, so that the
// global managers load and the services above them run before those managers
// exist. Each is replaced by its real class when that lands.
//
// Threads: main thread.

#include <string>
#include <vector>

#include "Runtime/GameManagers/GameManager.h"

#define ZUVEV_DECLARE_STAND_IN_MANAGER(ClassName, ClassID)                              \
    class ClassName : public GlobalGameManager                                          \
    {                                                                                   \
    public:                                                                             \
        ClassName(MemLabelIdentifier label, ObjectCreationMode mode);                   \
        ~ClassName() override;                                                          \
        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }   \
        static int GetClassIDStatic() { return ClassID; }                               \
        static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);      \
        static void RegisterClass();                                                    \
        DECLARE_OBJECT_SERIALIZE()                                                      \
    };                                                                                  \
    template<class TransferFunction>                                                    \
    void ClassName::Transfer(TransferFunction& transfer)                                \
    {                                                                                   \
        GlobalGameManager::Transfer(transfer);                                          \
    }                                                                                   \
    void RegisterClass_##ClassName();

ZUVEV_DECLARE_STAND_IN_MANAGER(PlayerSettings, 129)
ZUVEV_DECLARE_STAND_IN_MANAGER(InputManager, 13)
ZUVEV_DECLARE_STAND_IN_MANAGER(GraphicsSettings, 30)
ZUVEV_DECLARE_STAND_IN_MANAGER(QualitySettings, 47)
ZUVEV_DECLARE_STAND_IN_MANAGER(RuntimeInitializeOnLoadManager, 300)

#undef ZUVEV_DECLARE_STAND_IN_MANAGER

// The build settings' scene list as scene lookup reads it: the scene paths,
// one per build index, and the level data file names ("level%d") that go
// with them. The stand-in stores nothing in files: a test or the player
// start-up sets the list.
class BuildSettings : public GlobalGameManager
{
public:
    BuildSettings(MemLabelIdentifier label, ObjectCreationMode mode);
    ~BuildSettings() override;

    // Replaces the list; the level file names follow the indices.
    void SetScenes(const std::vector<std::string>& scenePaths);
    size_t GetSceneCount() const { return m_Scenes.size(); }
    const std::string& GetScenePath(int index) const { return m_Scenes[index]; }
    const std::string& GetLevelFileName(int index) const { return m_LevelFileNames[index]; }
    // The first entry whose file name without extension, or whose path without
    // extension and without its first component, equals the name ignoring
    // case; -1 when none does.
    int GetSceneIndex(const std::string& name) const;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 141; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

private:
    std::vector<std::string> m_Scenes;
    std::vector<std::string> m_LevelFileNames;
};

template<class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

void RegisterClass_BuildSettings();

PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();
InputManager& GetInputManager();
BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();
GraphicsSettings& GetGraphicsSettings();
GraphicsSettings* GetGraphicsSettingsPtr();
QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();
