#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"

namespace
{
    void EnsureClassesRegistered()
    {
        static bool registered = false;
        if (registered)
            return;
        registered = true;
        RegisterAllClasses();
        Object::InitializeAllClasses();
    }

    const int kDerivationSamples = 1024;

    // Objects standing for classes along one five-deep chain of the class table:
    // EditorExtension, NamedObject, Texture, Texture2D, Cubemap.
    class ChainObject : public Object
    {
    public:
        ChainObject(int classID) : Object(kMemBaseObject, kCreateObjectDefault), m_ClassID(classID) {}
        int GetClassIDVirtualInternal() const override { return m_ClassID; }
    private:
        int m_ClassID;
    };

    // The same shape as plain C++ classes, for dynamic_cast.
    struct Level1 { virtual ~Level1() {} };
    struct Level2 : Level1 {};
    struct Level3 : Level2 {};
    struct Level4 : Level3 {};
    struct Level5 : Level4 {};

    std::vector<int> ShuffledLevels()
    {
        std::vector<int> levels(kDerivationSamples);
        for (int i = 0; i < kDerivationSamples; ++i)
            levels[i] = i % 5;
        std::shuffle(levels.begin(), levels.end(), std::mt19937(12345));
        return levels;
    }
}

static void BM_IsDerivedFrom(benchmark::State& state)
{
    EnsureClassesRegistered();
    const int chain[5] = { 18, 130, 27, 28, 89 };
    std::vector<Object*> objects;
    for (int level : ShuffledLevels())
        objects.push_back(Object::AllocateAndAssignInstanceID(ZUVEV_NEW(ChainObject, kMemBaseObject)(chain[level])));

    for (auto _ : state)
    {
        int derived = 0;
        for (const Object* object : objects)
            derived += Object::IsDerivedFromClassID(object->GetClassID(), 27) ? 1 : 0;
        benchmark::DoNotOptimize(derived);
    }
    state.SetItemsProcessed(state.iterations() * kDerivationSamples);

    for (Object* object : objects)
        UnloadObject(object);
}
BENCHMARK(BM_IsDerivedFrom);

static void BM_IsDerivedFrom_Baseline(benchmark::State& state)
{
    std::vector<Level1*> objects;
    for (int level : ShuffledLevels())
    {
        switch (level)
        {
            case 0: objects.push_back(new Level1); break;
            case 1: objects.push_back(new Level2); break;
            case 2: objects.push_back(new Level3); break;
            case 3: objects.push_back(new Level4); break;
            default: objects.push_back(new Level5); break;
        }
    }

    for (auto _ : state)
    {
        int derived = 0;
        for (Level1* object : objects)
            derived += dynamic_cast<Level3*>(object) != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(derived);
    }
    state.SetItemsProcessed(state.iterations() * kDerivationSamples);

    for (Level1* object : objects)
        delete object;
}
BENCHMARK(BM_IsDerivedFrom_Baseline);

namespace
{
    const int kLiveObjects = 100000;

    std::vector<int> ShuffledIDs(const std::vector<Object*>& objects)
    {
        std::vector<int> ids;
        ids.reserve(objects.size());
        for (const Object* object : objects)
            ids.push_back(object->GetInstanceID());
        std::shuffle(ids.begin(), ids.end(), std::mt19937(54321));
        return ids;
    }

    std::vector<Object*> ProduceLiveObjects()
    {
        EnsureClassesRegistered();
        std::vector<Object*> objects;
        objects.reserve(kLiveObjects);
        for (int i = 0; i < kLiveObjects; ++i)
            objects.push_back(Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault));
        return objects;
    }

    void DestroyLiveObjects(std::vector<Object*>& objects)
    {
        for (Object* object : objects)
            UnloadObject(object);
        objects.clear();
    }
}

static void BM_InstanceIDLookup(benchmark::State& state)
{
    std::vector<Object*> objects = ProduceLiveObjects();
    const std::vector<int> ids = ShuffledIDs(objects);

    for (auto _ : state)
    {
        for (int id : ids)
            benchmark::DoNotOptimize(Object::IDToPointer(id));
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)ids.size());
    DestroyLiveObjects(objects);
}
BENCHMARK(BM_InstanceIDLookup);

static void BM_InstanceIDLookup_Baseline(benchmark::State& state)
{
    std::vector<Object*> objects = ProduceLiveObjects();
    const std::vector<int> ids = ShuffledIDs(objects);
    std::unordered_map<int, Object*, InstanceIDHashFunctor> map(kInstanceIDMapInitialBuckets);
    for (Object* object : objects)
        map.insert(std::make_pair(object->GetInstanceID(), object));

    for (auto _ : state)
    {
        for (int id : ids)
        {
            std::unordered_map<int, Object*, InstanceIDHashFunctor>::const_iterator found = map.find(id);
            benchmark::DoNotOptimize(found != map.end() ? found->second : nullptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)ids.size());
    DestroyLiveObjects(objects);
}
BENCHMARK(BM_InstanceIDLookup_Baseline);
