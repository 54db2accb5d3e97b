#pragma once
// The curve records of an animation clip, kept apart from the clip so that
// code below the object model (the curve compression of the mesh library)
// can take them. The clip names them as its members (AnimationClip::QuaternionCurve).

#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMath.h"

// A rotation curve: the transform path below the animated root ("" for the
// root itself) and its quaternion keys. Stored as "QuaternionCurve": "curve",
// then "path".
struct AnimationClipQuaternionCurve
{
    ZuvevStr path;
    AnimationCurveQuat curve;
    // Computed by the legacy curve binder on first use; 0 until then, never stored.
    int hash = 0;

    DECLARE_SERIALIZE(QuaternionCurve)
};

template<class TransferFunction>
void AnimationClipQuaternionCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(curve, "curve");
    transfer.Transfer(path, "path");
}
