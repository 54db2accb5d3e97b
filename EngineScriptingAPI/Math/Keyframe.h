#pragma once
// ZuvevEngine.Keyframe: one key of a float curve (time, value, inTangent,
// outTangent), the layout of the engine's float keyframe (time, value,
// inSlope, outSlope), so a key array is copied to the engine as is. The
// player keeps no tangent mode: tangentMode reads 0 and ignores writes.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace ZuvevEngine
{
    struct Keyframe
    {
        VU2RID_STRUCT(Keyframe);
        float time;
        float value;
        float inTangent;
        float outTangent;

        Keyframe() = default;
        constexpr Keyframe(float inTime, float inValue) : time(inTime), value(inValue), inTangent(0.0F), outTangent(0.0F) {}
        constexpr Keyframe(float inTime, float inValue, float inIn, float inOut)
            : time(inTime), value(inValue), inTangent(inIn), outTangent(inOut) {}

        float get_time() const { return time; }
        void set_time(float v) { time = v; }
        float get_value() const { return value; }
        void set_value(float v) { value = v; }
        float get_inTangent() const { return inTangent; }
        void set_inTangent(float v) { inTangent = v; }
        float get_outTangent() const { return outTangent; }
        void set_outTangent(float v) { outTangent = v; }
        int32_t get_tangentMode() const { return 0; }
        void set_tangentMode(int32_t) {}
    };
}
