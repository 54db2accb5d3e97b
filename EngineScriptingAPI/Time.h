#pragma once
// ZuvevEngine.Time: the engine's clocks, read through the time manager. Every
// member is one internal call; the values are seconds as 32-bit floats (the
// frame count excepted). During a fixed step, time and deltaTime are those
// of the fixed-step clock. The time scale accepts 0 to 100: the engine logs
// any other value and keeps the old scale.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class Time : public System::Object
    {
        VU2RID_CLASS(Time, System::Object)
    public:
        static float get_time();
        static float get_timeSinceLevelLoad();
        static float get_deltaTime();
        // Real time at the start of the frame, and its change since the last frame: no time scale.
        static float get_unscaledTime();
        static float get_unscaledDeltaTime();
        static float get_fixedDeltaTime();
        static float get_timeScale();
        static void set_timeScale(float value);
        static int32_t get_frameCount();
        // Real time since the clocks were last reset; runs on at time scale 0.
        static float get_realtimeSinceStartup();
    };
}
