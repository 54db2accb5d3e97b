// Writes the player's sample data folder: the data archive "data.rodov3i"
// (LZ4 blocks) holding the global managers ("globalgamemanagers" and
// "globalgamemanagers.assets") and the first scene ("level0", a few hundred
// game objects with transforms in a hierarchy, and "sharedassets0.assets").
//
//   WriteSampleData <folder>
//
// Exit code 0 when the archive was written, 1 otherwise (the reason printed).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/GameManagerStandIns.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
using Zuvev::Component;
using Zuvev::GameObject;

const int kRoots = 4;
const int kPerRoot = 75;  // each root the top of a tree, three children a node

// Classes made only through the class table: nothing else references their
// code, so a strong reference makes the linker keep their registration.
void (*volatile const kLinkedClasses[])() = { &TagManager::RegisterClass, &DelayedCallManager::RegisterClass, &ResourceManager::RegisterClass,
                                               &PreloadData::RegisterClass, &TimeManager::RegisterClass,
                                               &BuildSettings::RegisterClass, &PlayerSettings::RegisterClass, &InputManager::RegisterClass };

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
bool WriteGlobalManagers(std::vector<Entry>& entries)
{
    Made made;
    SerializedFileWriter writer;
    writer.AddObject(*made.Make<PlayerSettings>(), ManagerContext::kPlayerSettings + 1);
    writer.AddObject(*made.Make<InputManager>(), ManagerContext::kInputManager + 1);
    writer.AddObject(*made.Make<TagManager>(), ManagerContext::kTagManager + 1);
    writer.AddObject(*made.Make<GraphicsSettings>(), ManagerContext::kGraphicsSettings + 1);
    writer.AddObject(*made.Make<TimeManager>(), ManagerContext::kTimeManager + 1);
    writer.AddObject(*made.Make<DelayedCallManager>(), ManagerContext::kDelayedCallManager + 1);
    BuildSettings* build = made.Make<BuildSettings>();
    build->scenes = { "Assets/Scenes/Road.zuvev" };  // "level0"
    writer.AddObject(*build, ManagerContext::kBuildSettings + 1);
    writer.AddObject(*made.Make<QualitySettings>(), ManagerContext::kQualitySettings + 1);
    writer.AddObject(*made.Make<ResourceManager>(), ManagerContext::kResourceManager + 1);
    writer.AddObject(*made.Make<RuntimeInitializeOnLoadManager>(), ManagerContext::kRuntimeInitializeOnLoadManager + 1);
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

// The first scene: kRoots trees of kPerRoot game objects with transforms.
bool WriteLevel(std::vector<Entry>& entries)
{
    static const char* const kRootNames[kRoots] = { "Car", "Road", "Scenery", "Interface" };
    Made made;
    SerializedFileWriter writer;
    std::vector<Transform*> transforms;
    int64_t local = 1;
    for (int i = 0; i < kRoots * kPerRoot; ++i)
    {
        const int inTree = i % kPerRoot;
        GameObject* go = made.Make<GameObject>();
        const std::string name = inTree == 0 ? std::string(kRootNames[i / kPerRoot]) : std::string(kRootNames[i / kPerRoot]) + "Part" + std::to_string(inTree);
        go->SetName(name.c_str());
        go->SetSelfActive(true);
        Transform* transform = made.Make<Transform>();
        go->GetComponentContainerInternal().push_back(GameObject::ComponentPair(transform->GetClassID(), ImmediatePtr<Component>(transform)));
        transform->SetGameObjectInternal(go);
        if (inTree != 0)
        {
            Transform* parent = transforms[(size_t)(i - inTree + (inTree - 1) / 3)];
            transform->GetParentPtrInternal() = parent;
            parent->GetChildrenInternal().push_back(ImmediatePtr<Transform>(transform));
        }
        transforms.push_back(transform);
        writer.AddObject(*go, local++);
        writer.AddObject(*transform, local++);
    }
    return Write(writer, "level0", entries);
}

bool WriteArchive(const std::string& path, const std::vector<Entry>& entries)
{
    ArchiveStorageCreator creator;
    if (!creator.Initialize(path.c_str(), true, false) || !creator.BeginBlock(kCompressionLz4, 1, 128 * 1024))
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

// The four files, then the archive of them in folder (made when missing).
bool WriteSampleData(const std::string& folder)
{
    const std::string archive = folder + "/" + kPlayerDataBundleFilename;
    bool written = false;
    {
        std::vector<Entry> entries;
        written = WriteGlobalManagers(entries) && WritePreloadTableOnly("globalgamemanagers.assets", entries) && WriteLevel(entries) &&
                  WritePreloadTableOnly("sharedassets0.assets", entries);
        if (written)
        {
            FileSystemEntry(folder.c_str()).CreateAsDir();
            written = WriteArchive(archive, entries);
        }
    }
    if (written)
        printf("WriteSampleData: wrote %s (%d game objects in the first scene)\n", archive.c_str(), kRoots * kPerRoot);
    else
        fprintf(stderr, "WriteSampleData: could not write %s\n", archive.c_str());
    return written;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: WriteSampleData <folder>\n");
        return 1;
    }
    if (!RuntimeInitialize())
    {
        fprintf(stderr, "WriteSampleData: runtime initialization failed\n");
        return 1;
    }
    InitializeSceneClasses();
    FileSystem::Start();

    const bool written = WriteSampleData(argv[1]);
    FileSystem::Shutdown();
    RuntimeCleanup();
    return written ? 0 : 1;
}
