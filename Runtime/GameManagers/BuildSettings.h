#pragma once
// Facts fixed when the player was built: the scenes in build order, the
// native plug-ins to preload, the rendering features compiled in, the debug
// flag, whether scripts use mouse events, the version text, content hashes of
// native classes and scripts (asset-bundle compatibility) and the graphics
// renderers the build may use. Global manager 141 in manager-context slot 10,
// read from "globalgamemanagers"; read-only at run time apart from what
// AwakeFromLoad derives (the level file names, the numeric version).
//
// Threads: main thread.

#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Containers/vector_map.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Utilities/Hash128.h"

class BuildSettings : public GlobalGameManager
{
public:
    // Sorted by the signed class ID.
    typedef vector_map<int, Hash128> ClassHashes;
    // Sorted by the script's hash, first 64-bit word then second, unsigned.
    typedef vector_map<Hash128, Hash128> ScriptHashes;

    BuildSettings(MemLabelIdentifier label, ObjectCreationMode mode);
    ~BuildSettings() override;

    // Rebuilds the level file names ("level0", ...) from scenes and the numeric version; every mode.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // The data file name of the scene at a build index ("level" + index);
    // empty outside the levels.
    const std::string& GetScenePathName(int index) const;
    // The build index of the first scene whose file name without extension,
    // or whose path without extension and first component, equals the name
    // ignoring ASCII case; a path without '/' matches by its file name only.
    // -1 when none does.
    int GetSceneIndex(const std::string& name) const;
    int GetLevelCount() const { return (int)m_Levels.size(); }
    // All zero when absent.
    Hash128 GetHashOfClass(int classID) const;
    Hash128 GetHashOfScript(const Hash128& scriptHash) const;
    // The packed form of m_Version (::GetNumericVersion), for comparisons with fixed versions.
    uint32_t GetNumericVersion() const { return m_NumericVersion; }

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 141; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    // Serialized; loading fills them, nothing changes them after AwakeFromLoad.
    std::vector<std::string> scenes;            // scene paths; index = build index
    std::vector<std::string> preloadedPlugins;
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool hasLocalLightShadows = true;
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    bool hasClusterRendering = false;
    std::string m_Version = "1.6.0";
    std::string m_AuthToken;
    ClassHashes runtimeClassHashes;
    ScriptHashes scriptHashes;
    std::vector<int> m_GraphicsAPIs;            // renderers in order of preference

private:
    std::vector<std::string> m_Levels;
    uint32_t m_NumericVersion;
};

template<class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    // No field holds a reference.
    if constexpr (std::is_same<TransferFunction, RemapPPtrTransfer>::value)
        return;
    transfer.SetVersion(2);
    transfer.Transfer(scenes, "scenes");
    transfer.Transfer(preloadedPlugins, "preloadedPlugins");
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(hasClusterRendering, "hasClusterRendering");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    transfer.Transfer(runtimeClassHashes, "runtimeClassHashes");
    transfer.Transfer(scriptHashes, "scriptHashes");
    transfer.Transfer(m_GraphicsAPIs, "m_GraphicsAPIs");
}

// The manager in slot 10, which the player requires.
BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();

void RegisterClass_BuildSettings();
