#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
const int kTableObjectCount = 10000;
const int kLookupsPerIteration = 1000;

class TableBenchObject : public Object
{
public:
    TableBenchObject(MemLabelIdentifier label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    int32_t m_Value = 0;
};

template<class TransferFunction>
void TableBenchObject::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Value, "m_Value");
}

IMPLEMENT_OBJECT_SERIALIZE(TableBenchObject)

// A file of 10,000 small objects with path IDs 1, 4, 7, ... and a scrambled
// list of path IDs to look up, each present in the file.
struct ObjectTableFile
{
    ObjectTableFile()
    {
        SerializedFileWriter writer;
        std::vector<TableBenchObject*> objects;
        for (int i = 0; i < kTableObjectCount; ++i)
        {
            TableBenchObject* object = ZUVEV_NEW(TableBenchObject, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
            Object::AllocateAndAssignInstanceID(object);
            object->m_Value = i;
            SerializedFileWriter::ObjectOptions options;
            options.classID = 49 + i % 3;
            writer.AddObject(*object, 1 + 3 * (int64_t)i, options);
            objects.push_back(object);
        }
        std::vector<uint8_t> bytes;
        if (writer.WriteToMemory(bytes))
            OpenSerializedFileInMemory(bytes, file);
        for (TableBenchObject* object : objects)
            DestroySingleObject(object);
        uint32_t state = 12345;
        for (int i = 0; i < kLookupsPerIteration; ++i)
        {
            state = state * 1664525u + 1013904223u;
            lookups.push_back(1 + 3 * (int64_t)(state % kTableObjectCount));
        }
    }
    SerializedFilePtr file;
    std::vector<int64_t> lookups;
};

ObjectTableFile& GetObjectTableFile()
{
    static ObjectTableFile file;
    return file;
}
}

// The reader's lookup: a binary search of the object table.
static void BM_ObjectTableLookup(benchmark::State& state)
{
    ObjectTableFile& table = GetObjectTableFile();
    if (table.file == nullptr || table.file->GetObjects().size() != kTableObjectCount)
    {
        state.SkipWithError("the object table file could not be written and opened");
        return;
    }
    for (auto _ : state)
    {
        int sum = 0;
        for (int64_t pathID : table.lookups)
            sum += table.file->GetClassID(pathID);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookupsPerIteration);
}
BENCHMARK(BM_ObjectTableLookup);

// The same lookups by a linear scan of the same table.
static void BM_ObjectTableLookup_Baseline(benchmark::State& state)
{
    ObjectTableFile& table = GetObjectTableFile();
    if (table.file == nullptr || table.file->GetObjects().size() != kTableObjectCount)
    {
        state.SkipWithError("the object table file could not be written and opened");
        return;
    }
    const SerializedFile::ObjectMap& objects = table.file->GetObjects();
    for (auto _ : state)
    {
        int sum = 0;
        for (int64_t pathID : table.lookups)
        {
            int classID = -1;
            for (const SerializedFile::ObjectMap::value_type& entry : objects.c)
                if (entry.first == pathID)
                {
                    classID = entry.second.classID;
                    break;
                }
            sum += classID;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLookupsPerIteration);
}
BENCHMARK(BM_ObjectTableLookup_Baseline);
