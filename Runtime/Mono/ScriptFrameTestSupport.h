#pragma once
// One frame of script components as the player loop runs it, for tests on a
// manual clock. Apart from the script-component fixture so that tests with
// fixtures of their own (the engine assembly's) can run frames too.

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Jobs/MessageLoop.h"
#include "Runtime/Misc/BehaviourManager.h"

// One frame in the player loop's order: advance the clock, the time manager,
// the delayed calls of frame start (mask 4), each fixed step with its
// FixedUpdate list, then physicsStep when given, and its delayed calls (mask
// 1), the Update list and the frame's delayed calls (mask 2), the LateUpdate
// list and mask 2 again, the end-of-frame calls (mask 32), then the main
// thread's message-loop jobs.
inline void RunScriptFrame(ManualTimeSource& clock, double seconds, void (*physicsStep)() = nullptr)
{
    clock.AdvanceSeconds(seconds);
    TimeManager& time = GetTimeManager();
    time.Update();
    DelayedCallManager& calls = GetDelayedCallManager();
    calls.Update(DelayedCallManager::kRunAtFrameStart);
    while (time.StepFixedTime())
    {
        GetFixedBehaviourManager().Update();
        if (physicsStep != nullptr)
            physicsStep();
        calls.Update(DelayedCallManager::kRunInFixedStep);
    }
    GetBehaviourManager().Update();
    calls.Update(DelayedCallManager::kRunInFrame);
    GetLateBehaviourManager().Update();
    calls.Update(DelayedCallManager::kRunInFrame);
    calls.Update(DelayedCallManager::kRunAtEndOfFrame);
    if (MessageLoop* loop = GetMessageLoop())
        loop->ExecuteQueuedJobs();
}
