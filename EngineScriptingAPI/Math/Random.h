#pragma once
// ZuvevEngine.Random: the script-visible random numbers. It holds no state:
// every member draws from the engine's one scripting generator (an
// xorshift128 state seeded from the time at program start) through one
// internal call. Main thread, as all script code.

#include <cstdint>

#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/Vector2.h"

namespace ZuvevEngine
{
    class Random : public System::Object
    {
        VU2RID_CLASS(Random, System::Object)
    public:
        // Between min and max, both ends included; min > max is allowed.
        // Inline: script code draws many numbers per frame.
        static float Range(float min, float max)
        {
            return ZUVEV_INTERNAL_CALL(float (*)(float, float), "ZuvevEngine.Random::Range(System.Single,System.Single)")(min, max);
        }
        // From min up to but excluding max; from max excluded up to min when
        // min > max; min without a draw when they are equal.
        static int32_t Range(int32_t min, int32_t max) { return RandomRangeInt(min, max); }
        static int32_t RandomRangeInt(int32_t min, int32_t max);
        // In [0, 1], both ends included.
        static float get_value();
        // A point uniform over the unit disc (two draws).
        static Vector2 get_insideUnitCircle();
        static void GetRandomUnitCircle(Vector2& output);
    };
}
