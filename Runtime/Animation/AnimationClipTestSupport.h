#pragma once
// Clips made in code for tests, benchmarks and the fuzz seeds: a clip of a
// length (SetClipLength: one float curve on the game object's "m_IsActive",
// held at 1, from 0 to the length, the clip awoken so that its range is
// computed again), a runtime clip (GiveMuscleClip) and a clip with every
// kind of stored content (FillFullClip).

#include <vector>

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

inline AnimationClip::FloatCurve FloatCurveOn(int classID, const char* attribute, std::initializer_list<float> times)
{
    AnimationClip::FloatCurve curve;
    curve.classID = classID;
    curve.attribute = attribute;
    for (float time : times)
        curve.curve.AddKey(KeyframeTpl<float>(time, time * 2.0F));
    return curve;
}

inline AnimationEvent EventAt(float time, const char* function)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function;
    return event;
}

// A runtime clip with a dense part, index entries, deltas and a value-array binding.
inline void GiveMuscleClip(AnimationClip& clip, const std::vector<zevuvaz::ValueConstant>& values = {})
{
    zevuvaz::memory::ChainedAllocator& arena = clip.GetBlobAllocator();
    zevuvaz::animation::ClipMuscleConstant* record = zevuvaz::animation::CreateClipMuscleConstant(arena);
    zevuvaz::animation::Clip* runtime = arena.Construct<zevuvaz::animation::Clip>(8);
    zevuvaz::animation::DenseClip& dense = runtime->m_DenseClip;
    dense.m_FrameCount = 2;
    dense.m_CurveCount = 2;
    dense.m_SampleRate = 30.0F;
    dense.m_SampleArraySize = 4;
    float* samples = arena.ConstructArray<float>(4);
    for (int i = 0; i < 4; ++i)
        samples[i] = 0.25F * (float)i;
    dense.m_SampleArray.Set(samples);
    zevuvaz::ValueArrayConstant* binding = arena.Construct<zevuvaz::ValueArrayConstant>(8);
    binding->m_Count = (uint32_t)values.size();
    zevuvaz::ValueConstant* entries = arena.ConstructArray<zevuvaz::ValueConstant>(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        entries[i] = values[i];
    binding->m_ValueArray.Set(entries);
    runtime->m_Binding.Set(binding);
    record->m_Clip.Set(runtime);
    record->m_IndexArray[20] = 1;
    record->m_StopTime = 2.5F;
    record->m_StartTime = 0.5F;
    record->m_LoopTime = true;
    record->m_AverageAngularSpeed = 2.0F;
    record->m_AverageSpeed = math::float4(3.0F, 0.0F, 4.0F, 9.0F);
    record->m_ValueArrayDeltaCount = 2;
    zevuvaz::animation::ValueDelta* deltas = arena.ConstructArray<zevuvaz::animation::ValueDelta>(2);
    deltas[0] = {1.0F, 2.0F};
    deltas[1] = {-1.0F, 5.0F};
    record->m_ValueArrayDelta.Set(deltas);
    clip.m_MuscleClip = record;
    clip.m_MuscleClipSize = 4096;
}

// A clip with every curve kind, three events, compressed rotations and a muscle clip.
inline void FillFullClip(AnimationClip& clip)
{
    clip.m_Legacy = true;
    clip.m_SampleRate = 30.0F;
    clip.m_WrapMode = 2;
    clip.m_Bounds = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    AnimationClip::QuaternionCurve rotation;
    rotation.path = "Body/Arm";
    rotation.curve.AddKey(AnimationCurveQuat::Keyframe(0.0F, Quaternionf(0, 0, 0, 1)));
    rotation.curve.AddKey(AnimationCurveQuat::Keyframe(0.5F, Quaternionf(0, 0.6F, 0, 0.8F)));
    for (AnimationCurveQuat::Keyframe& key : rotation.curve.m_Curve)
        key.inSlope = key.outSlope = Quaternionf(0, 0.5F, 0, -0.25F);
    clip.m_RotationCurves.push_back(rotation);
    for (std::vector<AnimationClip::Vector3Curve>* curves : {&clip.m_EulerCurves, &clip.m_PositionCurves, &clip.m_ScaleCurves})
    {
        AnimationClip::Vector3Curve curve;
        curve.path = "Body";
        curve.curve.AddKey(AnimationCurveVec3::Keyframe(0.25F, Vector3f(1, 2, 3)));
        curve.curve.m_PostInfinity = kCurveWrapRepeat;
        curves->push_back(curve);
    }
    clip.m_FloatCurves.push_back(FloatCurveOn(224, "m_AnchoredPosition.x", {0.0F, 0.3F}));
    clip.m_FloatCurves.back().script = PPtr<MonoScript>(31);
    AnimationClip::PPtrCurve sprite;
    sprite.attribute = "m_Sprite";
    sprite.classID = 212;
    sprite.curve.push_back({0.0F, PPtr<Object>(41)});
    sprite.curve.push_back({0.2F, PPtr<Object>(42)});
    clip.m_PPtrCurves.push_back(sprite);
    for (float time : {0.1F, 0.2F, 0.3F})
        clip.m_Events.push_back(EventAt(time, "Tick"));
    GiveMuscleClip(clip);
    ZuvevEngine::Animation::GenericBinding binding;
    binding.path = 7;
    binding.classID = 4;
    clip.m_ClipBindingConstant.genericBindings.push_back(binding);
    clip.m_ClipBindingConstant.pptrCurveMapping.push_back(PPtr<Object>(43));
}

