#include <map>

#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/GameManagerBenchmarkSupport.h"
#include "Runtime/GameManagers/PlayerSettings.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"

namespace
{
    typedef DelayedCallManager DCM;

    const int kQueuedCalls = 10000;
    const int kDuePerUpdate = 10;
    // A frame of the time manager on the manual clock; frames are at most 1/3 s.
    const double kFrameSeconds = 0.25;
    // Calls are spread over one repeat interval, half a spacing off the frame
    // times, so each frame makes 10 of them due.
    const float kCallSpacing = (float)(kFrameSeconds / kDuePerUpdate);
    const float kRepeatRate = kQueuedCalls * kCallSpacing;

    void CountCall(Object*, void* userData)
    {
        ++*static_cast<int64_t*>(userData);
    }

    // The managers and the target object of one benchmark run.
    struct Scene
    {
        Scene()
        {
            time = ProduceManager<TimeManager>();
            calls = ProduceManager<DelayedCallManager>();
            target = ProduceManager<PlayerSettings>();
            SetManagerPtrInContext(ManagerContext::kTimeManager, time);
            SetManagerPtrInContext(ManagerContext::kDelayedCallManager, calls);
            StartTimeManagerAtZero(*time);
        }
        // One frame later.
        void NextFrame()
        {
            clock->AdvanceSeconds(kFrameSeconds);
            time->Update();
        }
        ~Scene()
        {
            DestroySingleObject(calls);
            DestroySingleObject(time);
            DestroySingleObject(target);
        }
        ScopedManualTimeSource clock;
        TimeManager* time;
        DelayedCallManager* calls;
        Object* target;
    };

    // The same queue on a std::multimap keyed by due time, walked the same way:
    // a repetition is a new entry and the old one is erased.
    struct MultimapQueue
    {
        struct Call
        {
            int minFrame;
            float repeatRate;
            bool repeat;
            void* userData;
            DCM::DelayedCall* callback;
            DCM::CleanupUserData* cleanup;
            int objectInstanceID;
            int mode;
            int queuedStamp;
        };
        typedef std::multimap<double, Call> Map;

        void Update(int mask, double now, int frame)
        {
            ++stamp;
            Map::iterator it = calls.begin();
            while (it != calls.end() && it->first <= now)
            {
                next = std::next(it);
                const Call& call = it->second;
                if ((call.mode & mask) == 0 || call.queuedStamp == stamp || call.minFrame > frame)
                {
                    it = next;
                    continue;
                }
                Object* object = Object::IDToPointer(call.objectInstanceID);
                if (object == nullptr)
                {
                    DCM::CleanupUserData* cleanup = call.cleanup;
                    void* userData = call.userData;
                    calls.erase(it);
                    if (cleanup != nullptr)
                        cleanup(userData);
                }
                else if (call.repeat)
                {
                    Call copy = call;
                    if (copy.mode & DCM::kWaitForNextFrame)
                        copy.minFrame = frame + 1;
                    calls.emplace(it->first + (double)copy.repeatRate, copy);
                    calls.erase(it);
                    copy.callback(object, copy.userData);
                }
                else
                {
                    Call copy = call;
                    calls.erase(it);
                    copy.callback(object, copy.userData);
                    if (copy.cleanup != nullptr)
                        copy.cleanup(copy.userData);
                }
                it = next;
            }
            next = calls.end();
        }

        Map calls;
        Map::iterator next;
        int stamp = 0;
    };
}

static void BM_DelayedCallUpdate(benchmark::State& state)
{
    Scene scene;
    int64_t runs = 0;
    for (int i = 0; i < kQueuedCalls; ++i)
        scene.calls->CallDelayed(&CountCall, PPtr<Object>(scene.target->GetInstanceID()), (i + 0.5F) * kCallSpacing,
                                 &runs, kRepeatRate, nullptr, DCM::kRunInFrame);
    for (auto _ : state)
    {
        scene.NextFrame();
        scene.calls->Update(DCM::kRunInFrame);
    }
    if (runs != (int64_t)state.iterations() * kDuePerUpdate)
        state.SkipWithError("the number of due calls per update drifted");
    state.SetItemsProcessed(runs);
}
BENCHMARK(BM_DelayedCallUpdate);

static void BM_DelayedCallUpdate_Baseline(benchmark::State& state)
{
    Scene scene;
    int64_t runs = 0;
    MultimapQueue queue;
    for (int i = 0; i < kQueuedCalls; ++i)
    {
        MultimapQueue::Call call = {-1, kRepeatRate, true, &runs, &CountCall, nullptr, scene.target->GetInstanceID(),
                                    DCM::kRunInFrame, queue.stamp};
        queue.calls.emplace((double)((i + 0.5F) * kCallSpacing), call);
    }
    for (auto _ : state)
    {
        scene.NextFrame();
        queue.Update(DCM::kRunInFrame, scene.time->GetCurTime(), 0);
    }
    if (runs != (int64_t)state.iterations() * kDuePerUpdate)
        state.SkipWithError("the number of due calls per update drifted");
    state.SetItemsProcessed(runs);
}
BENCHMARK(BM_DelayedCallUpdate_Baseline);
