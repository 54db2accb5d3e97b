#pragma once
// A rotation curve in its compressed stored form: key times in hundredths of
// a second (as deltas), key rotations in 32 bits each and slopes in 6 bits
// each. Clips marked compressed store their rotation curves this way.
//
// Threads: any, one record per thread.

#include "Runtime/Animation/AnimationClipCurves.h"
#include "Runtime/Containers/ZuvevStr.h"
#include "Runtime/Graphics/Mesh/PackedBitVector.h"

class CompressedAnimationCurve
{
public:
    static const char* GetTypeString() { return "CompressedAnimationCurve"; }

    // Keys before time 0 are shifted so that the first starts at 0; the
    // shift is not stored.
    void CompressQuatCurve(const AnimationClipQuaternionCurve& curve);
    // The key count is that of m_Times; values and slopes past it are
    // ignored, and out-slopes are stored only when the slopes number exactly
    // 8 per key. A record with fewer values than keys, fewer than 4 slopes
    // per key or bytes short of its items leaves the curve without keys,
    // logs "Corrupt compressed mesh" and returns false.
    bool DecompressQuatCurve(AnimationClipQuaternionCurve& curve) const;

    // Key times as hundredths of a second after the previous key (the first after 0).
    void CompressTimeKeys(const AnimationCurveQuat& curve);
    // The times of the keys of curve, which has m_Times.m_NumItems keys.
    void DecompressTimeKeys(AnimationCurveQuat& curve) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    ZuvevStr m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int m_PreInfinity = 0;
    int m_PostInfinity = 0;
};

template<class TransferFunction>
void CompressedAnimationCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Path, "m_Path");
    transfer.Transfer(m_Times, "m_Times");
    transfer.Transfer(m_Values, "m_Values");
    transfer.Transfer(m_Slopes, "m_Slopes");
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}
