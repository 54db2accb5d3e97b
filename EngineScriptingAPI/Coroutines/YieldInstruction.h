#pragma once
// What a coroutine may yield to say when it resumes. The engine tells them
// apart by class (found by name at start-up, so the names are fixed) and
// reads WaitForSeconds' delay from its only field:
//
//   null                   after Update of the next frame
//   WaitForSeconds(s)      after Update or LateUpdate of the first later frame
//                          at which scaled game time has advanced by s
//   WaitForFixedUpdate     after the next fixed step
//   WaitForEndOfFrame      at the end of this frame
//
// They are plain values: one instance may be yielded any number of times.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class YieldInstruction : public System::Object
    {
        VU2RID_CLASS(YieldInstruction, System::Object)
    };

    class WaitForSeconds : public YieldInstruction
    {
        VU2RID_CLASS(WaitForSeconds, YieldInstruction)
    public:
        float seconds;

        void Ctor(float delay)
        {
            Super::Ctor();
            seconds = delay;
        }
    };

    class WaitForFixedUpdate : public YieldInstruction
    {
        VU2RID_CLASS(WaitForFixedUpdate, YieldInstruction)
    };

    class WaitForEndOfFrame : public YieldInstruction
    {
        VU2RID_CLASS(WaitForEndOfFrame, YieldInstruction)
    };
}
