// Script fields read through their stored type tree, and the type tree of a
// script class built from its cached queue, against the streamed read and a
// native class's tree.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/GameManagers/GameManagerBenchmarkSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldStreamSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldTestClasses.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueue.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/SerializationCaching/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

namespace FieldKindBench
{
    using Game::Sixteen;
}

namespace
{
    using ScriptFieldStreams::NativeSixteen;
    using ScriptFieldStreams::Stream;
    using ScriptFieldStreams::WriteAll;

    constexpr int kObjectCount = 10000;

    void RegisterBenchImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-FieldKindBench.dll");
        Vu2Rid::RegisterClass<FieldKindBench::Sixteen>(image, "FieldKindBench", "Sixteen");
    }


    // The runtime, an awakened scripting manager, the objects read into, the
    // fixture as the class writes it and as stored with the added field (one
    // range per object, as a serialized file holds them).
    struct World
    {
        ScriptingClassPtr sixteen = nullptr;
        MonoScriptCache* cache = nullptr;
        ScriptingGCHandle objectsHandle = 0;
        Vu2Rid::ArrayOf<FieldKindBench::Sixteen*> objects;
        Stream current;
        Stream stored;
        std::vector<size_t> storedStart;
        TypeTree storedTree{kMemTypeTree};

        World()
        {
            Vu2Rid::QueueImageRegistration(RegisterBenchImage);
            Vu2Rid::StartRuntimeForTests();
            MonoManager* manager = ProduceManager<MonoManager>();
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            manager->SetAssemblyNames({"ZuvevEngine.dll", "Assembly-FieldKindBench.dll"});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            InitializeStdConverters();
            sixteen = scripting_class_from_fullname("", "FieldKindBench", "Sixteen");
            cache = CreateMonoScriptCache("FieldKindBench.Sixteen", sixteen, 0, nullptr);

            Object* target = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
            ScriptingObjectPtr wrapper = scripting_object_new(GetCoreScriptingClasses().object);
            Scripting::SetCachedPtrOnScriptingWrapper(wrapper, target);
            Scripting::SetInstanceIDOnScriptingWrapper(wrapper, target->GetInstanceID());
            target->SetCachedScriptingObject(wrapper);

            objects = Vu2Rid::ArrayOf<FieldKindBench::Sixteen*>::New(kObjectCount);
            objectsHandle = scripting_gchandle_new(objects.array);
            std::vector<NativeSixteen<true> > natives(kObjectCount);
            for (int n = 0; n < kObjectCount; ++n)
            {
                auto* o = static_cast<FieldKindBench::Sixteen*>(scripting_object_new(sixteen));
                objects[n] = o;
                o->m_A = n; o->m_B = 2 * n; o->m_C = 3; o->m_D = 4; o->m_E = 5; o->m_F = 6;
                o->m_G = 0.5f; o->m_H = 1.5f; o->m_I = 2.5f; o->m_J = 3.5f; o->m_K = 4.5f; o->m_L = 5.5f; o->m_M = 6.5f;
                o->m_Position = {1, 2, 3};
                o->m_Name = scripting_string_new(("object " + std::to_string(n)).c_str());
                o->m_Target = static_cast<ZuvevEngine::Object*>(wrapper);
                NativeSixteen<true>& native = natives[n];
                native.a = n; native.b = 2 * n; native.c = 3; native.d = 4; native.e = 5; native.f = 6; native.extra = 99;
                native.g = 0.5f; native.h = 1.5f; native.i = 2.5f; native.j = 3.5f; native.k = 4.5f; native.l = 5.5f; native.m = 6.5f;
                native.position = Vector3f(1, 2, 3);
                native.name = "object " + std::to_string(n);
                native.target = target;
            }
            current.bytes = WriteAll([&](StreamedBinaryWrite<false>& writer) {
                for (int n = 0; n < kObjectCount; ++n)
                    TransferScriptingObject(writer, objects[n], sixteen, cache);
            });
            current.Bind();
            stored.bytes = WriteAll([&](StreamedBinaryWrite<false>& writer) {
                for (int n = 0; n < kObjectCount; ++n)
                {
                    storedStart.push_back(writer.GetCachedWriter().GetPosition());
                    natives[n].Transfer(writer);
                }
                storedStart.push_back(writer.GetCachedWriter().GetPosition());
            });
            stored.Bind();
            ProxyTransfer proxy(storedTree, 0, nullptr, 0);
            proxy.Transfer(natives[0], "Base");
        }
    };

    World& GetWorld()
    {
        static World* s_World = new World();
        return *s_World;
    }
}

static void BM_ScriptFieldsSafeRead(benchmark::State& state)
{
    World& world = GetWorld();
    const char* className = scripting_class_get_name(world.sixteen);
    SafeBinaryRead reader;
    for (auto _ : state)
    {
        MemoryCacherReadBlocks back(world.stored.blocks.data(), world.stored.bytes.size(), world.stored.blockSize);
        for (int n = 0; n < kObjectCount; ++n)
        {
            const size_t start = world.storedStart[n];
            const size_t size = world.storedStart[n + 1] - start;
            reader.Init(world.storedTree.Root(), (int64_t)start, (int64_t)size, 0, kMemDefault).InitRead(back, start, size);
            reader.BeginTransfer("Base", "MonoBehaviour", nullptr, true);
            reader.OverrideRootTypeName(className);
            TransferScriptingObject(reader, world.objects[n], world.sixteen, world.cache);
            reader.EndTransfer();
            benchmark::DoNotOptimize(reader.GetCachedReader().End());
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_ScriptFieldsSafeRead)->Unit(benchmark::kMicrosecond);

static void BM_ScriptFieldsSafeRead_Baseline(benchmark::State& state)
{
    World& world = GetWorld();
    for (auto _ : state)
    {
        MemoryCacherReadBlocks back(world.current.blocks.data(), world.current.bytes.size(), world.current.blockSize);
        StreamedBinaryRead<false> reader;
        reader.Init(0).InitRead(back, 0, world.current.bytes.size());
        for (int n = 0; n < kObjectCount; ++n)
            TransferScriptingObject(reader, world.objects[n], world.sixteen, world.cache);
        benchmark::DoNotOptimize(reader.GetCachedReader().End());
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_ScriptFieldsSafeRead_Baseline)->Unit(benchmark::kMicrosecond);

static void BM_ScriptTypeTree(benchmark::State& state)
{
    World& world = GetWorld();
    for (auto _ : state)
    {
        TypeTree tree(kMemTypeTree);
        ProxyTransfer proxy(tree, 0, nullptr, 0);
        proxy.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
        TransferScriptingObject(proxy, world.objects[0], world.sixteen, world.cache);
        proxy.EndTransfer();
        benchmark::DoNotOptimize(tree.GetNodes().data());
    }
}
BENCHMARK(BM_ScriptTypeTree)->Unit(benchmark::kMicrosecond);

static void BM_ScriptTypeTree_Baseline(benchmark::State& state)
{
    GetWorld();
    NativeSixteen<false> native;
    for (auto _ : state)
    {
        TypeTree tree(kMemTypeTree);
        ProxyTransfer proxy(tree, 0, &native, (int)sizeof(native));
        proxy.Transfer(native, "Base");
        benchmark::DoNotOptimize(tree.GetNodes().data());
    }
}
BENCHMARK(BM_ScriptTypeTree_Baseline)->Unit(benchmark::kMicrosecond);
