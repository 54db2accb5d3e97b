#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Jobs/AtomicQueue.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobSystemMemory.h"
#include "Runtime/Jobs/JobFence.h"

namespace
{
    const int kFloatCount = 1 << 20;
    const int kBlockSize = 16384;
    const int kEmptyJobCount = 100000;
    const int kQueueThreads = 4;
    const int kItemsPerProducer = 100000;

    JobQueue& JobSystem()
    {
        if (!JobQueueCreated())
            CreateJobSystem();
        return *GetJobQueue();
    }

    inline void Transform(float* values, size_t begin, size_t end)
    {
        for (size_t i = begin; i < end; ++i)
            values[i] = values[i] * 1.0001f + 0.25f;
    }

    struct ParallelForData
    {
        float* values;
        BlockRange ranges[kFloatCount / kBlockSize];
    };

    void TransformBlock(void* userData, unsigned index)
    {
        ParallelForData* data = static_cast<ParallelForData*>(userData);
        Transform(data->values, data->ranges[index].startIndex,
                  data->ranges[index].startIndex + data->ranges[index].rangeSize);
    }

    void EmptyJob(void*) {}
    void EmptyForEach(void*, unsigned) {}
}

static void BM_ParallelFor(benchmark::State& state)
{
    JobSystem();
    std::vector<float> values(kFloatCount, 1.0f);
    ParallelForData data;
    data.values = values.data();
    // The engine's own split: at least kBlockSize indices per job, at most 16 jobs.
    int jobs = ConfigureBlockRangesWithMinIndicesPerJob(data.ranges, kFloatCount, kBlockSize);
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleJobForEachInternal(fence, TransformBlock, &data, jobs, nullptr, kJobPriorityHigh);
        SyncFence(fence);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFloatCount);
}
BENCHMARK(BM_ParallelFor)->UseRealTime();

static void BM_ParallelFor_Baseline(benchmark::State& state)
{
    std::vector<float> values(kFloatCount, 1.0f);
    float* p = values.data();
    for (auto _ : state)
    {
        tbb::parallel_for(tbb::blocked_range<size_t>(0, kFloatCount, kBlockSize),
                          [p](const tbb::blocked_range<size_t>& r) { Transform(p, r.begin(), r.end()); });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFloatCount);
}
BENCHMARK(BM_ParallelFor_Baseline)->UseRealTime();

// 100,000 empty jobs, each its own group, scheduled one by one and then all awaited.
static void BM_SingleJobGroups(benchmark::State& state)
{
    JobQueue& queue = JobSystem();
    std::vector<JobGroupID> ids(kEmptyJobCount);
    for (auto _ : state)
    {
        for (JobGroupID& id : ids)
            id = queue.ScheduleJob(EmptyJob, nullptr, queue.GetNoDependency(), JobQueue::kJobQueuePriorityHigh);
        for (JobGroupID& id : ids)
            queue.WaitForJobGroup(id, false);
    }
    state.SetItemsProcessed(state.iterations() * kEmptyJobCount);
}
BENCHMARK(BM_SingleJobGroups)->UseRealTime();

// 100,000 empty jobs, each its own group, scheduled into one job set whose
// fence is waited on once: the like-for-like pair of the task group below.
static void BM_SingleJobs(benchmark::State& state)
{
    JobSystem();
    for (auto _ : state)
    {
        JobFence fence;
        BeginJobSet(fence, kEmptyJobCount);
        for (int i = 0; i < kEmptyJobCount; ++i)
            ScheduleJobForEachJobSetInternal(fence, EmptyForEach, nullptr, 1, JobFence(), nullptr, kJobPriorityHigh);
        EndJobSet(fence, kJobPriorityHigh);
        SyncFence(fence);
    }
    state.SetItemsProcessed(state.iterations() * kEmptyJobCount);
}
BENCHMARK(BM_SingleJobs)->UseRealTime();

// 100,000 empty jobs scheduled as one group and awaited.
static void BM_EmptyJobs(benchmark::State& state)
{
    JobQueue& queue = JobSystem();
    for (auto _ : state)
    {
        JobGroupID id = queue.ScheduleJobsForEach(EmptyForEach, nullptr, kEmptyJobCount, nullptr, queue.GetNoDependency(),
                                                  JobQueue::kJobQueuePriorityHigh);
        queue.WaitForJobGroup(id, false);
    }
    state.SetItemsProcessed(state.iterations() * kEmptyJobCount);
}
BENCHMARK(BM_EmptyJobs)->UseRealTime();

static void RunEmptyTaskGroup(benchmark::State& state)
{
    for (auto _ : state)
    {
        tbb::task_group group;
        for (int i = 0; i < kEmptyJobCount; ++i)
            group.run([] {});
        group.wait();
    }
    state.SetItemsProcessed(state.iterations() * kEmptyJobCount);
}

static void BM_EmptyJobs_Baseline(benchmark::State& state)
{
    RunEmptyTaskGroup(state);
}
BENCHMARK(BM_EmptyJobs_Baseline)->UseRealTime();

static void BM_SingleJobGroups_Baseline(benchmark::State& state)
{
    RunEmptyTaskGroup(state);
}
BENCHMARK(BM_SingleJobGroups_Baseline)->UseRealTime();

static void BM_SingleJobs_Baseline(benchmark::State& state)
{
    RunEmptyTaskGroup(state);
}
BENCHMARK(BM_SingleJobs_Baseline)->UseRealTime();

// What an idle engine costs: the job system's workers and the read thread
// exist and nothing is asked of them for a second. idle_cpu_ms is the whole
// process's CPU time (user and system) over that second; a thread that sleeps
// when it has no work adds nothing to it.
static void BM_IdleEngineCpu(benchmark::State& state)
{
    JobSystem();
    InitializeAsyncReadManager();
    double cpuMs = 0;
    for (auto _ : state)
    {
        rusage before, after;
        getrusage(RUSAGE_SELF, &before);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        getrusage(RUSAGE_SELF, &after);
        auto ms = [](const timeval& t) { return (double)t.tv_sec * 1e3 + (double)t.tv_usec * 1e-3; };
        cpuMs += ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime);
    }
    CleanupAsyncReadManager();
    state.counters["idle_cpu_ms"] = benchmark::Counter(cpuMs / (double)state.iterations());
}
BENCHMARK(BM_IdleEngineCpu)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// 4 producers and 4 consumers pass 400,000 items. The queue is intrusive: the
// nodes are the callers', handed out before the clock runs (a queue frees
// its last node and hands out its first dummy, so the pool is re-dealt from
// what the consumers received).
static void BM_QueueProducersConsumers(benchmark::State& state)
{
    const int kItems = kQueueThreads * kItemsPerProducer;
    std::vector<AtomicNode*> pool(kItems);
    for (AtomicNode*& node : pool)
        node = new (JobSystemAllocate(sizeof(AtomicNode), kMemThread)) AtomicNode();
    std::vector<std::vector<AtomicNode*>> received(kQueueThreads);
    for (auto _ : state)
    {
        state.PauseTiming();
        AtomicQueue* queue = CreateAtomicQueue();
        for (std::vector<AtomicNode*>& nodes : received)
        {
            nodes.clear();
            nodes.reserve(kItems);
        }
        std::atomic<int> producersDone(0);
        state.ResumeTiming();

        std::vector<std::thread> threads;
        for (int t = 0; t < kQueueThreads; ++t)
        {
            threads.emplace_back([&, t] {
                AtomicNode** mine = &pool[t * kItemsPerProducer];
                for (int i = 0; i < kItemsPerProducer; ++i)
                {
                    mine[i]->SetData(0, reinterpret_cast<void*>((uintptr_t)i));
                    queue->Enqueue(mine[i]);
                }
                producersDone.fetch_add(1);
            });
            threads.emplace_back([&, t] {
                std::vector<AtomicNode*>& out = received[t];
                for (;;)
                {
                    AtomicNode* node = queue->Dequeue();
                    if (node == nullptr)
                    {
                        if (producersDone.load() == kQueueThreads && queue->IsEmpty())
                            break;
                        continue;
                    }
                    benchmark::DoNotOptimize(node->GetData(0));
                    out.push_back(node);
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        state.PauseTiming();
        DestroyAtomicQueue(queue);
        pool.clear();
        for (std::vector<AtomicNode*>& nodes : received)
            pool.insert(pool.end(), nodes.begin(), nodes.end());
        if ((int)pool.size() != kItems)
            state.SkipWithError("items lost");
        state.ResumeTiming();
    }
    for (AtomicNode* node : pool)
        JobSystemFree(node, kMemThread);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_QueueProducersConsumers)->UseRealTime();

static void BM_QueueProducersConsumers_Baseline(benchmark::State& state)
{
    std::deque<uintptr_t> queue;
    std::mutex mutex;
    for (auto _ : state)
    {
        std::atomic<int> producersDone(0);
        std::atomic<int> consumed(0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kQueueThreads; ++t)
        {
            threads.emplace_back([&] {
                for (int i = 0; i < kItemsPerProducer; ++i)
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    queue.push_back((uintptr_t)i);
                }
                producersDone.fetch_add(1);
            });
            threads.emplace_back([&] {
                int count = 0;
                for (;;)
                {
                    bool got = false;
                    bool empty = false;
                    uintptr_t item = 0;
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        empty = queue.empty();
                        if (!empty)
                        {
                            item = queue.front();
                            queue.pop_front();
                            got = true;
                        }
                    }
                    if (got)
                    {
                        benchmark::DoNotOptimize(item);
                        ++count;
                    }
                    else if (empty && producersDone.load() == kQueueThreads)
                        break;
                }
                consumed.fetch_add(count);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        if (consumed.load() != kQueueThreads * kItemsPerProducer)
            state.SkipWithError("items lost");
    }
    state.SetItemsProcessed(state.iterations() * kQueueThreads * kItemsPerProducer);
}
BENCHMARK(BM_QueueProducersConsumers_Baseline)->UseRealTime();
