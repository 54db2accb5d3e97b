#pragma once
// For tests: a clip whose range is (0, length) through one float curve on
// the animated object's game object ("m_IsActive", held at 1), made from code
// and awoken so that the range is computed again.

#include "Runtime/Animation/AnimationClip.h"

inline void SetClipLength(AnimationClip& clip, float length)
{
    AnimationClip::FloatCurve curve;
    curve.attribute = "m_IsActive";
    curve.classID = 1;
    curve.curve.AddKey(KeyframeTpl<float>(0.0F, 1.0F));
    curve.curve.AddKey(KeyframeTpl<float>(length, 1.0F));
    clip.m_FloatCurves.assign(1, curve);
    clip.AwakeFromLoad(kDefaultAwakeFromLoad);
}
