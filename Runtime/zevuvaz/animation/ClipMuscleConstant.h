#pragma once
// The runtime form of an animation clip: the sampled curve data (Clip), the
// pose change over the clip for root motion and humanoid evaluation, and the
// clip's timing and looping settings. Built outside the player; the player
// loads it as the field "m_MuscleClip" of an AnimationClip into the clip's
// blob allocator (Runtime/Serialize/Blobification), writes and describes it.
//
// Stored layout ("ClipMuscleConstant", version 2): the fields below in
// declaration order. The fixed-size arrays are "staticvector"s (a count, then
// the elements: extra stored elements are read and dropped, missing ones keep
// their values); "m_ValueArrayDelta" and "m_ValueArrayReferencePose" are blob
// vectors; the ten flags are one byte each and the record ends aligned.
// Version-1 data takes m_LoopTime from m_LoopBlend (tolerant reader only).
//
// Threads: read-only once loaded; evaluation may read it from any thread.

#include <algorithm>
#include <cstdint>

#include "Runtime/Serialize/Blobification/BlobWrite.h"
#include "Runtime/zevuvaz/ValueArray.h"
#include "Runtime/zevuvaz/animation/Clip.h"
#include "Runtime/zevuvaz/animation/MuscleClipTables.h"
#include "Runtime/zevuvaz/human/Human.h"
#include "Runtime/zevuvaz/math/Transforms.h"

namespace zevuvaz
{
namespace animation
{
// One clip curve's value at the start and at the stop time.
struct ValueDelta
{
    float m_Start;
    float m_Stop;
    DECLARE_SERIALIZE(ValueDelta)
};

struct ClipMuscleConstant
{
    human::HumanPose m_DeltaPose;
    math::trsX m_StartX;
    math::trsX m_LeftFootStartX;
    math::trsX m_RightFootStartX;
    math::float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0F;
    float m_StopTime = 1.0F;
    float m_OrientationOffsetY = 0.0F;
    float m_Level = 0.0F;
    float m_CycleOffset = 0.0F;
    float m_AverageAngularSpeed = 0.0F;
    // Per muscle-clip row (MuscleClipTables.h) the clip curve animating it, or -1.
    int32_t m_IndexArray[s_ClipMuscleCurveCount];
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    uint32_t m_ValueArrayReferencePoseCount = 0;
    OffsetPtr<float> m_ValueArrayReferencePose;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    // The defaults: default human pose, identity transforms, no clip, stop
    // time 1, every index -1.
    ClipMuscleConstant() { std::fill(m_IndexArray, m_IndexArray + s_ClipMuscleCurveCount, -1); }
    ClipMuscleConstant(const ClipMuscleConstant&) = delete;
    ClipMuscleConstant& operator=(const ClipMuscleConstant&) = delete;

    DECLARE_SERIALIZE(ClipMuscleConstant)
};

// A record with the defaults in the allocator (16-byte aligned), or null.
ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& alloc);
// False when the curve data cannot be sampled safely (IsValidClip), names
// more streamed curves than its stream holds keys, or an index names a curve
// the clip does not have.
bool IsValidClipMuscleConstant(const ClipMuscleConstant& constant);

// A fixed-size array stored as a "staticvector": the transfer goes through a
// buffer of the stored count, of which the first N are kept.
template<class T, size_t N>
struct StaticVectorTransfer
{
    T (&values)[N];
    dynamic_array<T> stored{kMemTempAlloc};
};

// In a blob (BlobWrite, BlobSize) the array lies in its record, element by element.
template<class T, size_t N, class TransferFunction>
void TransferStaticVector(T (&values)[N], const char* name, TransferFunction& transfer)
{
    if constexpr (requires(OffsetPtr<T>& pointer) { transfer.TransferOffsetPtr(pointer); })
    {
        for (T& value : values)
            transfer.Transfer(value, name);
    }
    else
    {
        StaticVectorTransfer<T, N> array{values};
        transfer.Transfer(array, name);
        if (transfer.IsReading())
            std::copy(array.stored.begin(), array.stored.begin() + std::min(array.stored.size(), N), values);
    }
}
}
}

template<class T, size_t N>
struct SerializeContainer<zevuvaz::animation::StaticVectorTransfer<T, N> >
{
    typedef T element_type;
    static size_t Size(const zevuvaz::animation::StaticVectorTransfer<T, N>&) { return N; }
    template<class F>
    static void Read(zevuvaz::animation::StaticVectorTransfer<T, N>& c, size_t n, MemLabelIdentifier, F fill)
    {
        c.stored.resize_initialized(n, T());
        fill(c.stored.data(), c.stored.size());
    }
    template<class F>
    static void Visit(zevuvaz::animation::StaticVectorTransfer<T, N>& c, bool, F visit) { visit(c.values, N); }
};

namespace SerializeTypeNames
{
inline const char* StaticVector() { return "staticvector"; }
}

template<class T, size_t N>
struct SerializeTraits<zevuvaz::animation::StaticVectorTransfer<T, N> >
    : SerializeTraitsForContainer<zevuvaz::animation::StaticVectorTransfer<T, N>, SerializeTypeNames::StaticVector> {};

// "xform": t, q, s, each a "float4" with all four components.
template<>
struct SerializeTraits<math::trsX>
{
    static const char* GetTypeString() { return "xform"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 48;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(math::trsX& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.t, "t");
        transfer.Transfer(data.q, "q");
        transfer.Transfer(data.s, "s");
    }
};

template<>
struct SerializeTraits<zevuvaz::human::HumanGoal>
{
    static const char* GetTypeString() { return "HumanGoal"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 76;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(zevuvaz::human::HumanGoal& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_X, "m_X");
        transfer.Transfer(data.m_WeightT, "m_WeightT");
        transfer.Transfer(data.m_WeightR, "m_WeightR");
        transfer.Transfer(data.m_HintT, "m_HintT");
        transfer.Transfer(data.m_HintWeightT, "m_HintWeightT");
    }
};

template<>
struct SerializeTraits<zevuvaz::hand::HandPose>
{
    static const char* GetTypeString() { return "HandPose"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 68;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(zevuvaz::hand::HandPose& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_GrabX, "m_GrabX");
        zevuvaz::animation::TransferStaticVector(data.m_DoFArray, "m_DoFArray", transfer);
        transfer.Transfer(data.m_Override, "m_Override");
        transfer.Transfer(data.m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(data.m_InOut, "m_InOut");
        transfer.Transfer(data.m_Grab, "m_Grab");
    }
};

template<>
struct SerializeTraits<zevuvaz::human::HumanPose>
{
    static const char* GetTypeString() { return "HumanPose"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 48 + 32 + 4 * 3 + 2 * 68 + 4 * 2;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(zevuvaz::human::HumanPose& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_RootX, "m_RootX");
        transfer.Transfer(data.m_LookAtPosition, "m_LookAtPosition");
        transfer.Transfer(data.m_LookAtWeight, "m_LookAtWeight");
        zevuvaz::animation::TransferStaticVector(data.m_GoalArray, "m_GoalArray", transfer);
        transfer.Transfer(data.m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(data.m_RightHandPose, "m_RightHandPose");
        zevuvaz::animation::TransferStaticVector(data.m_DoFArray, "m_DoFArray", transfer);
        zevuvaz::animation::TransferStaticVector(data.m_TDoFArray, "m_TDoFArray", transfer);
    }
};

template<class TransferFunction>
void zevuvaz::animation::ValueDelta::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Stop, "m_Stop");
}

template<class TransferFunction>
void zevuvaz::animation::ClipMuscleConstant::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_DeltaPose, "m_DeltaPose");
    transfer.Transfer(m_StartX, "m_StartX");
    transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
    transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
    transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
    transfer.Transfer(m_Clip, "m_Clip");
    transfer.Transfer(m_StartTime, "m_StartTime");
    transfer.Transfer(m_StopTime, "m_StopTime");
    transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
    transfer.Transfer(m_Level, "m_Level");
    transfer.Transfer(m_CycleOffset, "m_CycleOffset");
    transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
    TransferStaticVector(m_IndexArray, "m_IndexArray", transfer);
    OffsetPtrArrayTransfer<ValueDelta> deltas{m_ValueArrayDelta, m_ValueArrayDeltaCount};
    transfer.Transfer(deltas, "m_ValueArrayDelta");
    OffsetPtrArrayTransfer<float> referencePose{m_ValueArrayReferencePose, m_ValueArrayReferencePoseCount};
    transfer.Transfer(referencePose, "m_ValueArrayReferencePose");
    transfer.Transfer(m_Mirror, "m_Mirror");
    transfer.Transfer(m_LoopTime, "m_LoopTime");
    transfer.Transfer(m_LoopBlend, "m_LoopBlend");
    if (transfer.IsVersionSmallerOrEqual(1))
        m_LoopTime = m_LoopBlend;
    transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
    transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
    transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
    transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
    transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
    transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
    transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
    transfer.Align();
}
