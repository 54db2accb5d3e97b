#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/SerializationCaching/CachedReader.h"
#include "Runtime/Serialize/SerializationCaching/FileCacherRead.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

IMPLEMENT_OBJECT_SERIALIZE(PersistentTestObject)
IMPLEMENT_OBJECT_SERIALIZE(DereferencingTestObject)
IMPLEMENT_OBJECT_SERIALIZE(UnproducibleTestObject)
IMPLEMENT_OBJECT_SERIALIZE(BehaviourTestObject)

namespace
{
const int kLoadObjectCount = 10000;

// 10,000 game-object-like records (a name, eight values, a reference and an
// immediate reference to the next record), written by the data writer.
struct GameObjectLikeFile
{
    GameObjectLikeFile()
    {
        if (GetFileSystem() == nullptr)
            FileSystem::Start();
        InitializeAsyncReadManager();
        EnsurePersistentTestClassesRegistered();
        IsWakeLogEnabled() = false;
        char folder[] = "/tmp/PersistentManagerBenchmarksXXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        path = std::string(folder) + "/objects.assets";

        std::vector<PersistentTestObject*> objects;
        for (int i = 0; i < kLoadObjectCount; ++i)
            objects.push_back(MakeRegistered<PersistentTestObject>());
        SerializedFileWriter writer;
        for (int i = 0; i < kLoadObjectCount; ++i)
        {
            PersistentTestObject& object = *objects[i];
            object.m_Name = ("GameObject " + std::to_string(i)).c_str();
            for (int v = 0; v < 8; ++v)
                object.m_Values.push_back(i * 8 + v);
            object.m_Reference = objects[(i + 1) % kLoadObjectCount];
            object.m_Immediate = objects[(i + 1) % kLoadObjectCount];
            writer.AddObject(object, i + 1);
        }
        if (!writer.WriteToFile(path))
            std::abort();
        for (PersistentTestObject* object : objects)
            DestroySingleObject(object);
        FILE* file = std::fopen(path.c_str(), "rb");
        std::fseek(file, 0, SEEK_END);
        size = (size_t)std::ftell(file);
        std::fclose(file);
    }
    ~GameObjectLikeFile()
    {
        unlink(path.c_str());
        rmdir(path.substr(0, path.rfind('/')).c_str());
    }

    std::string path;
    size_t size = 0;
};

GameObjectLikeFile& TheFile()
{
    static GameObjectLikeFile file;
    return file;
}
}

// Opens the file and loads and integrates every object; the objects are
// unloaded and the file closed again outside the timing.
static void BM_LoadAllObjects(benchmark::State& state)
{
    const GameObjectLikeFile& file = TheFile();
    PathNamePersistentManager manager(0, 2);
    std::vector<int> ids;
    for (int i = 0; i < kLoadObjectCount; ++i)
        ids.push_back(manager.GetInstanceIDFromPathAndFileID(file.path, i + 1));
    for (auto _ : state)
    {
        if (manager.LoadFileCompletely(file.path) != 0)
            state.SkipWithError("the file did not load");
        state.PauseTiming();
        for (int id : ids)
            UnloadObject(Object::IDToPointer(id));
        manager.UnloadStream(file.path, true);
        state.ResumeTiming();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)file.size);
    state.SetItemsProcessed((int64_t)state.iterations() * kLoadObjectCount);
}
BENCHMARK(BM_LoadAllObjects)->Unit(benchmark::kMillisecond);

// The same file's bytes read front to back through the cached reader, in the
// small pieces a parser reads.
static void BM_LoadAllObjects_Baseline(benchmark::State& state)
{
    const GameObjectLikeFile& file = TheFile();
    std::vector<uint8_t> destination(file.size);
    const size_t kPiece = 64;
    for (auto _ : state)
    {
        FileCacherRead cacher(file.path, 7168, 2);
        CachedReader reader;
        reader.InitRead(cacher, 0, file.size);
        size_t offset = 0;
        for (; offset + kPiece <= file.size; offset += kPiece)
            reader.Read(destination.data() + offset, kPiece);
        reader.Read(destination.data() + offset, file.size - offset);
        benchmark::DoNotOptimize(reader.End());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)file.size);
    state.SetItemsProcessed((int64_t)state.iterations() * kLoadObjectCount);
}
BENCHMARK(BM_LoadAllObjects_Baseline)->Unit(benchmark::kMillisecond);

