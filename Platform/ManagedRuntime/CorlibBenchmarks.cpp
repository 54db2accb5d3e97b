#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"

namespace CorlibBench
{
    class Handle : public System::Object
    {
        VU2RID_CLASS(Handle, System::Object)
    public:
        int32_t m_Value;
    };
}

VU2RID_DESCRIBE(CorlibBench::Handle) { VU2RID_FIELD(m_Value); }

namespace
{
    using System::Collections::Generic::List;
    constexpr int kHandleCount = 1024;

    void RegisterBenchImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("CorlibBench.dll");
        Vu2Rid::RegisterClass<CorlibBench::Handle>(image, "CorlibBench", "Handle");
    }

    // The handles both benchmarks add, kept alive by a GC handle on their array.
    Vu2Rid::ArrayOf<System::Object*> Handles()
    {
        static Vu2Rid::ArrayOf<System::Object*> s_Handles = [] {
            Vu2Rid::QueueImageRegistration(RegisterBenchImage);
            Vu2Rid::StartRuntimeForTests();
            Vu2Rid::ArrayOf<System::Object*> handles = Vu2Rid::ArrayOf<System::Object*>::New(kHandleCount);
            vu2rid_gchandle_new(handles.array, true);
            for (int i = 0; i < kHandleCount; ++i)
            {
                auto* handle = static_cast<CorlibBench::Handle*>(vu2rid_object_new(vu2rid_domain_get(), Vu2Rid::ClassOf<CorlibBench::Handle>()));
                handle->m_Value = i;
                handles[static_cast<uintptr_t>(i)] = handle;
            }
            return handles;
        }();
        return s_Handles;
    }
}

static void BM_ListAddIndex(benchmark::State& state)
{
    Vu2Rid::ArrayOf<System::Object*> handles = Handles();
    List<System::Object*>* list = List<System::Object*>::New();
    uint32_t keep = vu2rid_gchandle_new(list, true);
    for (auto _ : state)
    {
        list->Clear();
        for (int i = 0; i < kHandleCount; ++i)
            list->Add(handles[static_cast<uintptr_t>(i)]);
        int64_t sum = 0;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            sum += static_cast<CorlibBench::Handle*>(list->get_Item(i))->m_Value;
        benchmark::DoNotOptimize(sum);
    }
    vu2rid_gchandle_free(keep);
}
BENCHMARK(BM_ListAddIndex);

static void BM_ListAddIndex_Baseline(benchmark::State& state)
{
    Vu2Rid::ArrayOf<System::Object*> handles = Handles();
    std::vector<System::Object*> list;
    for (auto _ : state)
    {
        list.clear();
        for (int i = 0; i < kHandleCount; ++i)
            list.push_back(handles[static_cast<uintptr_t>(i)]);
        int64_t sum = 0;
        for (size_t i = 0; i < list.size(); ++i)
            sum += static_cast<CorlibBench::Handle*>(list[i])->m_Value;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ListAddIndex_Baseline);
