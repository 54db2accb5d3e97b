#include "EngineScriptingAPI/Math/Keyframe.h"

#include <cstddef>

#include "Runtime/Math/AnimationCurve.h"
// A key array is copied to the engine's curve as is.
static_assert(sizeof(ZuvevEngine::Keyframe) == sizeof(KeyframeTpl<float>));
static_assert(offsetof(ZuvevEngine::Keyframe, time) == offsetof(KeyframeTpl<float>, time) &&
              offsetof(ZuvevEngine::Keyframe, value) == offsetof(KeyframeTpl<float>, value) &&
              offsetof(ZuvevEngine::Keyframe, inTangent) == offsetof(KeyframeTpl<float>, inSlope) &&
              offsetof(ZuvevEngine::Keyframe, outTangent) == offsetof(KeyframeTpl<float>, outSlope));

VU2RID_DESCRIBE(ZuvevEngine::Keyframe)
{
    VU2RID_FIELD(time);
    VU2RID_FIELD(value);
    VU2RID_FIELD(inTangent);
    VU2RID_FIELD(outTangent);
}
