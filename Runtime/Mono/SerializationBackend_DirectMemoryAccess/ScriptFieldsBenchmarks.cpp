// Script fields read and written through their class's cached command queue,
// against a native class with the same fields through its own Transfer.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/GameManagers/GameManagerBenchmarkSupport.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldStreamSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldTestClasses.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueue.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/SerializationCaching/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

namespace FieldBench
{
    using Game::Sixteen;
    class FloatArray : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(FloatArray, ZuvevEngine::MonoBehaviour)
    public:
        Vu2Rid::ArrayOf<float> m_Values;
    };
}

VU2RID_DESCRIBE(FieldBench::FloatArray) { VU2RID_FIELD(m_Values); }

namespace
{
    // The native twin: the same fields in the same order.
    using NativeSixteen = ScriptFieldStreams::NativeSixteen<false>;
    using ScriptFieldStreams::Stream;
    using ScriptFieldStreams::WriteAll;

    constexpr int kObjectCount = 10000;
    constexpr int kFloatCount = 1 << 20;

    void RegisterBenchImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-FieldBench.dll");
        Vu2Rid::RegisterClass<FieldBench::Sixteen>(image, "FieldBench", "Sixteen");
        Vu2Rid::RegisterClass<FieldBench::FloatArray>(image, "FieldBench", "FloatArray");
    }


    // The runtime, an awakened scripting manager, a loaded engine object with
    // a wrapper and the objects the benchmarks read into and write from.
    struct World
    {
        ScriptingClassPtr sixteen = nullptr;
        ScriptingClassPtr floatArray = nullptr;
        MonoScriptCache* sixteenCache = nullptr;
        MonoScriptCache* floatCache = nullptr;
        ScriptingGCHandle objectsHandle = 0;
        ScriptingGCHandle floatsHandle = 0;
        Vu2Rid::ArrayOf<FieldBench::Sixteen*> objects;
        FieldBench::FloatArray* floats = nullptr;
        std::vector<NativeSixteen> natives;
        Stream scriptStream;
        Stream floatStream;

        World()
        {
            Vu2Rid::QueueImageRegistration(RegisterBenchImage);
            Vu2Rid::StartRuntimeForTests();
            MonoManager* manager = ProduceManager<MonoManager>();
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            manager->SetAssemblyNames({"ZuvevEngine.dll", "Assembly-FieldBench.dll"});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            sixteen = scripting_class_from_fullname("", "FieldBench", "Sixteen");
            floatArray = scripting_class_from_fullname("", "FieldBench", "FloatArray");
            sixteenCache = CreateMonoScriptCache("FieldBench.Sixteen", sixteen, 0, nullptr);
            floatCache = CreateMonoScriptCache("FieldBench.FloatArray", floatArray, 0, nullptr);

            Object* target = Object::Produce(18, 0, kMemBaseObject, kCreateObjectDefault);
            ScriptingObjectPtr wrapper = scripting_object_new(GetCoreScriptingClasses().object);
            Scripting::SetCachedPtrOnScriptingWrapper(wrapper, target);
            Scripting::SetInstanceIDOnScriptingWrapper(wrapper, target->GetInstanceID());
            target->SetCachedScriptingObject(wrapper);

            objects = Vu2Rid::ArrayOf<FieldBench::Sixteen*>::New(kObjectCount);
            objectsHandle = scripting_gchandle_new(objects.array);
            natives.resize(kObjectCount);
            for (int n = 0; n < kObjectCount; ++n)
            {
                auto* o = static_cast<FieldBench::Sixteen*>(scripting_object_new(sixteen));
                objects[n] = o;
                o->m_A = n; o->m_B = 2 * n; o->m_C = 3; o->m_D = 4; o->m_E = 5; o->m_F = 6;
                o->m_G = 0.5f; o->m_H = 1.5f; o->m_I = 2.5f; o->m_J = 3.5f; o->m_K = 4.5f; o->m_L = 5.5f; o->m_M = 6.5f;
                o->m_Position = {1, 2, 3};
                o->m_Name = scripting_string_new(("object " + std::to_string(n)).c_str());
                o->m_Target = static_cast<ZuvevEngine::Object*>(wrapper);
                NativeSixteen& native = natives[n];
                native.a = n; native.b = 2 * n; native.c = 3; native.d = 4; native.e = 5; native.f = 6;
                native.g = 0.5f; native.h = 1.5f; native.i = 2.5f; native.j = 3.5f; native.k = 4.5f; native.l = 5.5f; native.m = 6.5f;
                native.position = Vector3f(1, 2, 3);
                native.name = "object " + std::to_string(n);
                native.target = target;
            }
            scriptStream.bytes = WriteAll([&](StreamedBinaryWrite<false>& writer) {
                for (int n = 0; n < kObjectCount; ++n)
                    TransferScriptingObject(writer, objects[n], sixteen, sixteenCache);
            });
            scriptStream.Bind();

            floats = static_cast<FieldBench::FloatArray*>(scripting_object_new(floatArray));
            floatsHandle = scripting_gchandle_new(floats);
            floats->m_Values = Vu2Rid::ArrayOf<float>::New(kFloatCount);
            for (int n = 0; n < kFloatCount; ++n)
                floats->m_Values[n] = (float)n;
            floatStream.bytes = WriteAll([&](StreamedBinaryWrite<false>& writer) {
                TransferScriptingObject(writer, floats, floatArray, floatCache);
            });
            floatStream.Bind();
        }
    };

    World& GetWorld()
    {
        static World* s_World = new World();
        return *s_World;
    }

    template<class F>
    void ReadStream(Stream& stream, F read)
    {
        MemoryCacherReadBlocks back(stream.blocks.data(), stream.bytes.size(), stream.blockSize);
        StreamedBinaryRead<false> reader;
        reader.Init(0).InitRead(back, 0, stream.bytes.size());
        read(reader);
        benchmark::DoNotOptimize(reader.GetCachedReader().End());
    }
}

static void BM_ScriptFieldsRead(benchmark::State& state)
{
    World& world = GetWorld();
    for (auto _ : state)
        ReadStream(world.scriptStream, [&](StreamedBinaryRead<false>& reader) {
            for (int n = 0; n < kObjectCount; ++n)
                TransferScriptingObject(reader, world.objects[n], world.sixteen, world.sixteenCache);
        });
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_ScriptFieldsRead)->Unit(benchmark::kMicrosecond);

static void BM_ScriptFieldsRead_Baseline(benchmark::State& state)
{
    World& world = GetWorld();
    for (auto _ : state)
        ReadStream(world.scriptStream, [&](StreamedBinaryRead<false>& reader) {
            for (int n = 0; n < kObjectCount; ++n)
                world.natives[n].Transfer(reader);
        });
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_ScriptFieldsRead_Baseline)->Unit(benchmark::kMicrosecond);

static void BM_ScriptFieldsWrite(benchmark::State& state)
{
    World& world = GetWorld();
    for (auto _ : state)
    {
        BlockMemoryCacheWriter back(kMemDefault);
        StreamedBinaryWrite<false> writer;
        writer.Init(0, BuildTargetSelection()).InitWrite(back);
        for (int n = 0; n < kObjectCount; ++n)
            TransferScriptingObject(writer, world.objects[n], world.sixteen, world.sixteenCache);
        writer.GetCachedWriter().CompleteWriting();
        benchmark::DoNotOptimize(back.GetFileLength());
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_ScriptFieldsWrite)->Unit(benchmark::kMicrosecond);

static void BM_ScriptFieldsWrite_Baseline(benchmark::State& state)
{
    World& world = GetWorld();
    for (auto _ : state)
    {
        BlockMemoryCacheWriter back(kMemDefault);
        StreamedBinaryWrite<false> writer;
        writer.Init(0, BuildTargetSelection()).InitWrite(back);
        for (int n = 0; n < kObjectCount; ++n)
            world.natives[n].Transfer(writer);
        writer.GetCachedWriter().CompleteWriting();
        benchmark::DoNotOptimize(back.GetFileLength());
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_ScriptFieldsWrite_Baseline)->Unit(benchmark::kMicrosecond);

static void BM_ScriptFloatArrayRead(benchmark::State& state)
{
    World& world = GetWorld();
    for (auto _ : state)
        ReadStream(world.floatStream, [&](StreamedBinaryRead<false>& reader) {
            TransferScriptingObject(reader, world.floats, world.floatArray, world.floatCache);
        });
    state.SetBytesProcessed(state.iterations() * (int64_t)kFloatCount * 4);
}
BENCHMARK(BM_ScriptFloatArrayRead)->Unit(benchmark::kMicrosecond);

static void BM_ScriptFloatArrayRead_Baseline(benchmark::State& state)
{
    World& world = GetWorld();
    std::vector<float> destination(kFloatCount);
    const uint8_t* source = world.floatStream.bytes.data() + 4;
    for (auto _ : state)
    {
        memcpy(destination.data(), source, (size_t)kFloatCount * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)kFloatCount * 4);
}
BENCHMARK(BM_ScriptFloatArrayRead_Baseline)->Unit(benchmark::kMicrosecond);
