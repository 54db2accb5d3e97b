#include <benchmark/benchmark.h>

#include <ctime>

#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Misc/CloneObject.h"
#include "Runtime/Misc/DestroyObject.h"

using Zuvev::GameObject;

namespace
{
    GameObject& MakeNode(GameObject* parent)
    {
        GameObject& node = CreateGameObject("Node", "Transform", "Rigidbody2D", "CircleCollider2D", nullptr);
        if (parent != nullptr)
            node.GetComponentTransform().SetParent(&parent->GetComponentTransform());
        return node;
    }

    // 100 game objects of 3 components each: a root with 11 children of 8
    // grandchildren each (1 + 11 + 88).
    GameObject& BuildHierarchy()
    {
        GameObject& root = MakeNode(nullptr);
        for (int i = 0; i < 11; ++i)
        {
            GameObject& child = MakeNode(&root);
            for (int j = 0; j < 8; ++j)
                MakeNode(&child);
        }
        return root;
    }

    void BM_Instantiate(benchmark::State& state)
    {
        EnsureObjectLifecycleInitialized();
        GameObject& source = BuildHierarchy();
        for (auto _ : state)
        {
            Object* clone = CloneObject(source);
            benchmark::DoNotOptimize(clone);
            state.PauseTiming();
            DestroyObjectHighLevel(clone);
            state.ResumeTiming();
        }
        DestroyObjectHighLevel(&source);
    }
    BENCHMARK(BM_Instantiate);

    // The same hierarchy built through create-and-add-component.
    void BM_Instantiate_Baseline(benchmark::State& state)
    {
        EnsureObjectLifecycleInitialized();
        for (auto _ : state)
        {
            GameObject& root = BuildHierarchy();
            benchmark::DoNotOptimize(&root);
            state.PauseTiming();
            DestroyObjectHighLevel(&root);
            state.ResumeTiming();
        }
    }
    BENCHMARK(BM_Instantiate_Baseline);

    double ThreadCPUSeconds()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
    }

    // 10,000 game objects with a transform and two components: a root and
    // 9,999 children.
    GameObject& BuildTenThousand()
    {
        GameObject& root = MakeNode(nullptr);
        for (int i = 1; i < 10000; ++i)
            MakeNode(&root);
        return root;
    }

    // Main-thread CPU time to delete the 40,000 objects of 10,000 switched-off
    // game objects through the batches, IDs in hierarchy order.
    void BatchDeleteTenThousand(benchmark::State& state, bool threaded)
    {
        EnsureObjectLifecycleInitialized();
        if (threaded)
            InitializeBatchDelete();
        dynamic_array<int> ids(kMemTempAlloc);
        for (auto _ : state)
        {
            GameObject& root = BuildTenThousand();
            root.Deactivate(Zuvev::kDeactivateNormal);
            ids.clear();
            Transform& rootTransform = root.GetComponentTransform();
            for (int c = -1; c < rootTransform.GetChildrenCount(); ++c)
            {
                GameObject& gameObject = c < 0 ? root : rootTransform.GetChild(c).GetGameObject();
                for (int i = 0; i < gameObject.GetComponentCount(); ++i)
                    ids.push_back(gameObject.GetComponentPtrAtIndex(i)->GetInstanceID());
                ids.push_back(gameObject.GetInstanceID());
            }
            const double start = ThreadCPUSeconds();
            BatchDeleteObjectInternal(ids.data(), (int)ids.size());
            state.SetIterationTime(ThreadCPUSeconds() - start);
        }
        CleanupBatchDelete();
    }

    void BM_BatchDestroy(benchmark::State& state) { BatchDeleteTenThousand(state, true); }
    BENCHMARK(BM_BatchDestroy)->UseManualTime()->Unit(benchmark::kMillisecond);

    // Both deletion steps on the main thread.
    void BM_BatchDestroy_Baseline(benchmark::State& state) { BatchDeleteTenThousand(state, false); }
    BENCHMARK(BM_BatchDestroy_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond);

    // The same game objects destroyed as one active hierarchy through the
    // checked destroy: deactivation, the pre-destroy walk and the delete walk
    // run on the main thread in both, the batches' destructors only here on
    // the batch-delete thread.
    void DestroyHierarchyOfTenThousand(benchmark::State& state, bool threaded)
    {
        EnsureObjectLifecycleInitialized();
        if (threaded)
            InitializeBatchDelete();
        for (auto _ : state)
        {
            GameObject& root = BuildTenThousand();
            const double start = ThreadCPUSeconds();
            DestroyObjectHighLevel(&root);
            state.SetIterationTime(ThreadCPUSeconds() - start);
        }
        CleanupBatchDelete();
    }

    void BM_DestroyHierarchy(benchmark::State& state) { DestroyHierarchyOfTenThousand(state, true); }
    BENCHMARK(BM_DestroyHierarchy)->UseManualTime()->Unit(benchmark::kMillisecond);

    void BM_DestroyHierarchy_Baseline(benchmark::State& state) { DestroyHierarchyOfTenThousand(state, false); }
    BENCHMARK(BM_DestroyHierarchy_Baseline)->UseManualTime()->Unit(benchmark::kMillisecond);
}
