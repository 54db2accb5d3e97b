// Writes the player's sample data folder: the data archive "data.rodov3i"
// (LZ4 blocks) holding the global managers ("globalgamemanagers", with the
// script manager listing the sample scripts' image, and
// "globalgamemanagers.assets") and the first scene ("level0", a few hundred
// game objects with transforms in a hierarchy, three sample cars and a touch
// counter, and "sharedassets0.assets" with the script assets and a settings
// asset).
//
//   WriteSampleData <folder>
//   WriteSampleData --data-file-seeds <folder>   the seed corpus of PersistentLoadFuzz
//   WriteSampleData --archive-seeds <folder>     the seed corpus of PersistentArchiveLoadFuzz
//
// The seeds are these files and one more pair, "level1" whose preload table
// names two objects of its external "sharedassets1.assets": loose files, or
// archives of them (the table at the start and at the end).
//
// Exit code 0 when everything was written, 1 otherwise (the reason printed).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/File/FileUtilities.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Tools/DataWriter/BuiltinFonts.h"
#include "Tools/DataWriter/SerializedFileWriter.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Tools/SampleData/PlayerScriptImages.h"
#include "Tools/SampleData/SampleScripts.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tools/ShaderBuild/BuiltinShaders.h"

namespace
{
using Zuvev::Component;
using Zuvev::GameObject;

const int kRoots = 4;
const int kPerRoot = 75;  // each root the top of a tree, three children a node

struct Entry
{
    std::string name;
    std::vector<uint8_t> bytes;
};

// Objects made for one file; destroyed once it is written.
class Made
{
public:
    ~Made()
    {
        for (Object* object : m_Objects)
        {
            if (Transform* transform = dynamic_instanceID_cast_object<Transform>(object))
            {
                transform->GetChildrenInternal().clear();
                transform->GetParentPtrInternal() = nullptr;
            }
            else if (GameObject* go = dynamic_instanceID_cast_object<GameObject>(object))
                go->GetComponentContainerInternal().clear();
        }
        for (Object* object : m_Objects)
            DestroySingleObject(object);
    }

    template<class T>
    T* Make()
    {
        T* object = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        if (object == nullptr)
        {
            fprintf(stderr, "WriteSampleData: class %d is not linked into the tool\n", T::GetClassIDStatic());
            exit(1);
        }
        object->Reset();
        m_Objects.push_back(object);
        return object;
    }

    // An object made elsewhere, destroyed with the others.
    template<class T>
    T* Adopt(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }

private:
    std::vector<Object*> m_Objects;
};

bool Write(SerializedFileWriter& writer, const char* name, std::vector<Entry>& entries)
{
    Entry entry;
    entry.name = name;
    if (!writer.WriteToMemory(entry.bytes))
    {
        fprintf(stderr, "WriteSampleData: %s: %s\n", name, writer.GetError().c_str());
        return false;
    }
    entries.push_back(std::move(entry));
    return true;
}

// The global managers, each at its slot + 1.
bool WriteGlobalManagers(const BuiltinShaderSet& shaders, std::vector<Entry>& entries)
{
    Made made;
    SerializedFileWriter writer;
    ScriptMapper* registry = made.Make<ScriptMapper>();
    shaders.RegisterIn(*registry, writer);
    writer.AddObject(*registry, ManagerContext::kScriptMapper + 1);
    writer.AddObject(*made.Make<PlayerSettings>(), ManagerContext::kPlayerSettings + 1);
    writer.AddObject(*made.Make<InputManager>(), ManagerContext::kInputManager + 1);
    writer.AddObject(*made.Make<TagManager>(), ManagerContext::kTagManager + 1);
    writer.AddObject(*made.Make<GraphicsSettings>(), ManagerContext::kGraphicsSettings + 1);
    writer.AddObject(*made.Make<TimeManager>(), ManagerContext::kTimeManager + 1);
    writer.AddObject(*made.Make<Physics2DSettings>(), ManagerContext::kPhysics2DSettings + 1);
    writer.AddObject(*made.Make<DelayedCallManager>(), ManagerContext::kDelayedCallManager + 1);
    BuildSettings* build = made.Make<BuildSettings>();
    build->scenes = { "Assets/Scenes/Road.zuvev" };  // "level0"
    build->m_GraphicsAPIs = { 11 };  // OpenGL ES 3.x: the player runs at ES 3.0
    writer.AddObject(*build, ManagerContext::kBuildSettings + 1);
    // The six standard levels; "Beautiful" current, as the game's content chooses.
    QualitySettings* quality = made.Make<QualitySettings>();
    quality->SetQualitySettings(quality->GetQualitySettings(), 4);
    writer.AddObject(*quality, ManagerContext::kQualitySettings + 1);
    writer.AddObject(*made.Make<ResourceManager>(), ManagerContext::kResourceManager + 1);
    writer.AddObject(*made.Make<RuntimeInitializeOnLoadManager>(), ManagerContext::kRuntimeInitializeOnLoadManager + 1);
    // The tool's own script manager (a second one would take over the runtime's class lookup).
    writer.AddObject(GetMonoManager(), ManagerContext::kMonoManager + 1);
    return Write(writer, "globalgamemanagers", entries);
}

// An asset file holding only its (empty) preload table.
bool WritePreloadTableOnly(const char* name, std::vector<Entry>& entries)
{
    Made made;
    SerializedFileWriter writer;
    writer.AddObject(*made.Make<PreloadData>(), 1);
    return Write(writer, name, entries);
}

// The sample scripts' components, their script assets and the settings asset.
class SampleComponents
{
public:
    explicit SampleComponents(Made& made) : m_Made(made)
    {
        m_CarScript = Script("Car");
        m_SettingsScript = Script("RaceSettings");
        m_TouchScript = Script("TouchCounter");
        m_Settings = Behaviour(m_SettingsScript);
        m_Settings->SetName("Race settings");
        auto* settings = static_cast<SampleGame::RaceSettings*>(m_Settings->GetInstance());
        settings->m_Rounds = SampleScripts::Stored::kRounds;
        settings->m_Title = Vu2Rid::NewString(SampleScripts::Stored::kTitle);
        int64_t local = 2;  // after the preload table
        for (Object* asset : Assets())
            m_Local.push_back({ asset->GetInstanceID(), local++ });
    }

    bool Valid() const
    {
        return m_CarScript != nullptr && m_SettingsScript != nullptr && m_TouchScript != nullptr && m_Settings->GetInstance() != nullptr;
    }

    // A car with the stored values, a component of go.
    MonoBehaviour* Car(GameObject& go, bool enabled)
    {
        using SampleScripts::Stored;
        MonoBehaviour* behaviour = Behaviour(m_CarScript);
        auto* car = static_cast<SampleGame::Car*>(behaviour->GetInstance());
        car->m_Laps = Stored::kLaps;
        car->m_Speed = Stored::kSpeed;
        car->m_Driver = Vu2Rid::NewString(Stored::kDriver);
        car->m_Settings = static_cast<SampleGame::RaceSettings*>(m_Settings->GetInstance());
        car->m_Tuning = Vu2Rid::New<SampleGame::Tuning>();
        car->m_Tuning->m_Gears = Stored::kGears;
        car->m_Tuning->m_Grip = Stored::kGrip;
        car->m_Checkpoints = Vu2Rid::New<System::Collections::Generic::List<int32_t>>();
        for (int32_t checkpoint : Stored::kCheckpoints)
            car->m_Checkpoints->Add(checkpoint);
        car->m_Heading = ZuvevEngine::Vector3(Stored::kHeading[0], Stored::kHeading[1], Stored::kHeading[2]);
        car->m_Gear = Stored::kGear;
        if (!enabled)
            behaviour->SetEnabled(false);
        return Attach(go, behaviour);
    }

    // The interface's touch counter, a component of go.
    MonoBehaviour* TouchCounter(GameObject& go) { return Attach(go, Behaviour(m_TouchScript)); }

    // "sharedassets0.assets": its preload table, then the script assets and the settings.
    bool WriteShared(std::vector<Entry>& entries)
    {
        PreloadData* table = m_Made.Make<PreloadData>();
        SerializedFileWriter shared;
        shared.AddObject(*table, 1);
        for (size_t i = 0; i < m_Local.size(); ++i)
        {
            table->m_Assets.push_back(PPtr<Object>(m_Local[i].first));
            shared.AddObject(*Assets()[i], m_Local[i].second);
        }
        return Write(shared, "sharedassets0.assets", entries);
    }

    // The level's references into "sharedassets0.assets" (its external 1).
    void MapShared(SerializedFileWriter& level) const
    {
        level.AddExternal("sharedassets0.assets");
        for (const auto& [instanceID, local] : m_Local)
            level.MapInstanceID(instanceID, 1, local);
    }

private:
    std::vector<Object*> Assets() const { return { m_CarScript, m_SettingsScript, m_Settings, m_TouchScript }; }

    static MonoBehaviour* Attach(GameObject& go, MonoBehaviour* behaviour)
    {
        go.GetComponentContainerInternal().push_back(GameObject::ComponentPair(behaviour->GetClassID(), ImmediatePtr<Component>(behaviour)));
        behaviour->SetGameObjectInternal(&go);
        return behaviour;
    }

    MonoScript* Script(const char* name)
    {
        ScriptingClassPtr klass = scripting_class_from_fullname("", "SampleGame", name);
        if (klass == nullptr)
        {
            fprintf(stderr, "WriteSampleData: the sample script SampleGame.%s is not linked into the tool\n", name);
            exit(1);
        }
        return m_Made.Adopt(CreateMonoScriptFromScriptingType(klass));
    }

    MonoBehaviour* Behaviour(MonoScript* script)
    {
        MonoBehaviour* behaviour = m_Made.Make<MonoBehaviour>();
        behaviour->SetScript(PPtr<MonoScript>(script));
        return behaviour;
    }

    Made& m_Made;
    MonoScript* m_CarScript = nullptr;
    MonoScript* m_SettingsScript = nullptr;
    MonoScript* m_TouchScript = nullptr;
    MonoBehaviour* m_Settings = nullptr;
    std::vector<std::pair<int, int64_t>> m_Local;
};

// The first scene: kRoots trees of kPerRoot game objects with transforms.
// The first three roots carry a car: enabled on "Car", disabled on "Road",
// and on "Scenery", whose game object is inactive, one that never wakes;
// "Interface" carries the touch counter. The shared assets are written with it.
bool WriteLevel(std::vector<Entry>& entries)
{
    static const char* const kRootNames[kRoots] = { "Car", "Road", "Scenery", "Interface" };
    Made made;
    SampleComponents samples(made);
    if (!samples.Valid())
    {
        fprintf(stderr, "WriteSampleData: the sample scripts have no script objects\n");
        return false;
    }
    SerializedFileWriter writer;
    samples.MapShared(writer);
    std::vector<Transform*> transforms;
    std::vector<MonoBehaviour*> scripts;
    int64_t local = 1;
    for (int i = 0; i < kRoots * kPerRoot; ++i)
    {
        const int inTree = i % kPerRoot;
        const int root = i / kPerRoot;
        GameObject* go = made.Make<GameObject>();
        const std::string name = inTree == 0 ? std::string(kRootNames[root]) : std::string(kRootNames[root]) + "Part" + std::to_string(inTree);
        go->SetName(name.c_str());
        go->SetSelfActive(!(inTree == 0 && root == 2));
        Transform* transform = made.Make<Transform>();
        go->GetComponentContainerInternal().push_back(GameObject::ComponentPair(transform->GetClassID(), ImmediatePtr<Component>(transform)));
        transform->SetGameObjectInternal(go);
        if (inTree != 0)
        {
            Transform* parent = transforms[(size_t)(i - inTree + (inTree - 1) / 3)];
            transform->GetParentPtrInternal() = parent;
            parent->GetChildrenInternal().push_back(ImmediatePtr<Transform>(transform));
        }
        else if (root < 3)
            scripts.push_back(samples.Car(*go, root != 1));
        else
            scripts.push_back(samples.TouchCounter(*go));
        transforms.push_back(transform);
        writer.AddObject(*go, local++);
        writer.AddObject(*transform, local++);
    }
    for (MonoBehaviour* script : scripts)
        writer.AddObject(*script, local++);
    // Every scene carries its lightmap settings: no lightmaps, mode 1.
    writer.AddObject(*made.Make<LightmapSettings>(), local++);
    if (!Write(writer, "level0", entries))
        return false;
    return samples.WriteShared(entries);
}

// "level1", whose preload table lists a game object and its transform kept in
// "sharedassets1.assets", its external 1; externals 2 and 3 lie outside the folder.
bool WriteLevelWithExternal(std::vector<Entry>& entries)
{
    Made made;
    GameObject* go = made.Make<GameObject>();
    go->SetName("Shared");
    Transform* transform = made.Make<Transform>();
    go->GetComponentContainerInternal().push_back(GameObject::ComponentPair(transform->GetClassID(), ImmediatePtr<Component>(transform)));
    transform->SetGameObjectInternal(go);
    SerializedFileWriter shared;
    shared.AddObject(*go, 1);
    shared.AddObject(*transform, 2);

    PreloadData* preload = made.Make<PreloadData>();
    preload->m_Assets.push_back(PPtr<Object>(go->GetInstanceID()));
    preload->m_Assets.push_back(PPtr<Object>(transform->GetInstanceID()));
    SerializedFileWriter level;
    level.AddExternal("sharedassets1.assets");
    // Paths outside the data folder, which loading must never open.
    level.AddExternal("../outside.assets");
    level.AddExternal("/outside.assets");
    level.MapInstanceID(go->GetInstanceID(), 1, 1);
    level.MapInstanceID(transform->GetInstanceID(), 1, 2);
    level.AddObject(*preload, 1);
    level.AddObject(*made.Make<LightmapSettings>(), 2);
    return Write(level, "level1", entries) && Write(shared, "sharedassets1.assets", entries);
}

bool WriteArchive(const std::string& path, const std::vector<Entry>& entries, bool tableAtStart = true)
{
    ArchiveStorageCreator creator;
    if (!creator.Initialize(path.c_str(), tableAtStart, false) || !creator.BeginBlock(kCompressionLz4, 1, 128 * 1024))
        return false;
    uint64_t offset = 0;
    for (const Entry& entry : entries)
    {
        if (!creator.AppendData(entry.bytes.data(), entry.bytes.size()) || !creator.AppendRawNode(entry.name.c_str(), 0, offset, entry.bytes.size()))
            return false;
        offset += entry.bytes.size();
    }
    uint32_t crc = 0;
    return creator.Finalize(crc);
}

// The built-in resources: the engine's shaders, the sprites' material and the
// deferred loops' meshes.
bool WriteDefaultResources(BuiltinShaderSet& shaders, std::vector<Entry>& entries)
{
    Entry entry;
    entry.name = BuiltinShaderSet::kFileName;
    std::string error;
    if (!shaders.WriteDefaultResources(entry.bytes, error, &BuiltinFonts::AddMeshesAndFontsTo))
    {
        fprintf(stderr, "WriteSampleData: %s: %s\n", BuiltinShaderSet::kFileName, error.c_str());
        return false;
    }
    entries.push_back(std::move(entry));
    return true;
}

bool WriteSampleEntries(std::vector<Entry>& entries)
{
    BuiltinShaderSet shaders;
    std::string error;
    if (!shaders.Build(error))
    {
        fprintf(stderr, "WriteSampleData: %s\n", error.c_str());
        return false;
    }
    return WriteGlobalManagers(shaders, entries) && WritePreloadTableOnly("globalgamemanagers.assets", entries) && WriteLevel(entries) &&
           WriteDefaultResources(shaders, entries);
}

// The seeds of the loading fuzz targets into folder (made when missing).
bool WriteFuzzSeeds(const std::string& folder, bool archives)
{
    std::vector<Entry> sample;
    std::vector<Entry> withExternal;
    if (!WriteSampleEntries(sample) || !WriteLevelWithExternal(withExternal))
        return false;
    FileSystemEntry(folder.c_str()).CreateAsDir();
    if (archives)
        return WriteArchive(folder + "/sample.archive", sample) && WriteArchive(folder + "/external.archive", withExternal) &&
               WriteArchive(folder + "/external-table-at-end.archive", withExternal, false);
    for (const std::vector<Entry>* list : { &sample, &withExternal })
        for (const Entry& entry : *list)
            if (!WriteBytesToFile(entry.bytes.data(), entry.bytes.size(), folder + "/" + entry.name))
                return false;
    return true;
}

// The bundle in folder (made when missing): under "Data" the archive of the
// four files, and under "Data/Managed" the script metadata of the images
// this program links, which are the player's.
bool WriteSampleData(const std::string& bundle)
{
    const std::string folder = bundle + "/Data";
    FileSystemEntry(bundle.c_str()).CreateAsDir();
    const std::string archive = folder + "/" + kPlayerDataBundleFilename;
    bool written = false;
    {
        std::vector<Entry> entries;
        written = WriteSampleEntries(entries);
        if (written)
        {
            FileSystemEntry(folder.c_str()).CreateAsDir();
            written = WriteArchive(archive, entries);
        }
    }
    const std::string managed = folder + "/Managed";
    if (written)
    {
        FileSystemEntry(managed.c_str()).CreateAsDir();
        written = Vu2Rid::WriteMetadataFile((managed + "/global-metadata.dat").c_str());
    }
    if (written)
        printf("WriteSampleData: wrote %s (%d game objects in the first scene) and the script metadata\n", archive.c_str(), kRoots * kPerRoot);
    else
        fprintf(stderr, "WriteSampleData: could not write %s\n", archive.c_str());
    return written;
}
}

int main(int argc, char** argv)
{
    const std::string mode = argc == 3 ? argv[1] : "";
    if (argc != 2 && mode != "--data-file-seeds" && mode != "--archive-seeds")
    {
        fprintf(stderr, "usage: WriteSampleData [--data-file-seeds|--archive-seeds] <folder>\n");
        return 1;
    }
    if (!RuntimeInitialize())
    {
        fprintf(stderr, "WriteSampleData: runtime initialization failed\n");
        return 1;
    }
    RegisterPlayerStandIns();
    InitializeSceneClasses();
    FileSystem::Start();
    // The script components are made with script objects: the runtime runs
    // with the script manager of the written data in its slot.
    PlayerScriptImages::QueueAll();
    const char* runtimeArguments[] = { "" };
    bool written = InitializeVu2RidFromMain(nullptr, nullptr, 1, runtimeArguments);
    MonoManager* scripts = written ? static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)) : nullptr;
    if (scripts != nullptr)
    {
        scripts->Reset();
        scripts->SetAssemblyNames(PlayerScriptImages::AssemblyNames());
        SetManagerPtrInContext(ManagerContext::kMonoManager, scripts);
        scripts->AwakeFromLoad(kDefaultAwakeFromLoad);
        written = mode.empty() ? WriteSampleData(argv[1]) : WriteFuzzSeeds(argv[2], mode == "--archive-seeds");
        SetManagerPtrInContext(ManagerContext::kMonoManager, nullptr);
        DestroySingleObject(scripts);
    }
    else
        fprintf(stderr, "WriteSampleData: the scripting runtime did not start\n");
    CleanupVu2Rid();
    if (!written && !mode.empty())
        fprintf(stderr, "WriteSampleData: could not write the seeds into %s\n", argv[2]);
    FileSystem::Shutdown();
    RuntimeCleanup();
    return written ? 0 : 1;
}
