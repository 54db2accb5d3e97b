#pragma once
// The key setter of script animation curves. Script code reaches it only
// through AnimationCurve::Init, so it has no registration of its own.
//
// Threads: those of the calling script code.

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

typedef ScriptingObjectWithIntPtrField<AnimationCurve> AnimationCurveArgument;

// Replaces the curve's keys with a copy of the script keyframes (16 bytes
// each; a null array gives none), drops the infinite and NaN ones, sorts the
// rest by time (keys of equal time may swap) and resets the caches. A script
// curve without native curve raises NullReferenceException "GetRef".
void AnimationCurve_CUSTOM_SetKeys(AnimationCurveArgument self, ScriptingArrayPtr keys);
