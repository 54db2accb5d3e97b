#pragma once
// The argument of the message "OnAnimatorMoveBuiltin" (data kind 100006):
// what the animator's root motion asks the body of its game object to do.
// A receiver that moved the object sets didApply, so only one applies it.

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

struct RootMotionData
{
    Vector3f deltaPosition;
    Quaternionf targetRotation;
    float gravityWeight;
    bool didApply;
};
