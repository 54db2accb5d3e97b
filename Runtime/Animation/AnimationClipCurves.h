#pragma once
// The curve records of an animation clip, kept apart from the clip so that
// code below the object model (the curve compression of the mesh library)
// can take them. The clip names them as its members (AnimationClip::QuaternionCurve).

#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Math/AnimationCurve.h"

// A rotation curve: the transform path below the animated root ("" for the
// root itself) and its quaternion keys.
struct AnimationClipQuaternionCurve
{
    ZuvevStr path;
    AnimationCurveQuat curve;
};
