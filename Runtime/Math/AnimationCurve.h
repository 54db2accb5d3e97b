#pragma once
// Keyframed curves with Hermite tangents, evaluated through a one-segment cache
// so that coherent sampling (time moving forward a little each call) costs one
// cubic. The float form also wraps time outside its keys (ping-pong, repeat or
// clamp); the Vector3f and Quaternionf forms evaluate clamped only.
//
// Evaluation writes the cache although it is logically const: one curve must
// not be evaluated from two threads at once. Distinct curves are independent.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

// The values of m_PreInfinity and m_PostInfinity.
enum CurveWrapMode
{
    kCurveWrapPingPong = 0,
    kCurveWrapRepeat = 1,
    kCurveWrapClamp = 2,
};

template<class T>
struct KeyframeTpl
{
    float time;      // seconds
    T value;
    T inSlope;       // derivative arriving at the key; +infinity marks a stepped tangent
    T outSlope;      // derivative leaving the key; +infinity holds the value until the next key

    KeyframeTpl() = default;
    KeyframeTpl(float inTime, const T& inValue);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

template<class T>
class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> Keyframe;

    // One evaluated segment: the cubic a·dt³ + b·dt² + c·dt + d with
    // dt = t - time, valid for time <= t < timeEnd.
    struct Cache
    {
        int index;       // left key of the segment; -1 gives the search no hint
        float time;
        float timeEnd;
        T coeff[4];

        Cache();
        // No time hits an invalidated cache; timeEnd is left as it is.
        void Invalidate();
    };

    AnimationCurveTpl();

    // Wrapped evaluation with the wrap modes (float curves only).
    float Evaluate(float time) const;
    // Wrapped evaluation that uses the cache only as a search hint and changes nothing.
    void EvaluateWithoutCache(float time, float& output) const;
    // Maps a time into the key range by the wrap modes (float curves only).
    float WrapTime(float time) const;

    // Clamped evaluation through its own cache; an empty curve gives zero.
    T EvaluateClamp(float time) const;

    // The segment lhs..rhs that sampling at time uses, starting the search at
    // cache.index. The curve must have at least one key.
    void FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const;
    // Fills cache with the segment lhs..rhs shifted by timeOffset.
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;

    // (first key time, last key time); (+infinity, -infinity) when empty.
    std::pair<float, float> GetRange() const;

    // Inserts a key in time order and returns its index, or -1 when a key with
    // exactly that time exists (nothing inserted). Both caches are reset either way.
    int AddKey(const Keyframe& key);
    // Removes the keys in [first, last).
    void RemoveKeys(int first, int last);
    // Removes every key whose time or value is infinite or NaN.
    void StripInvalidKeys();
    void InvalidateCache();

    // Serialized as "m_Curve", "m_PreInfinity", "m_PostInfinity",
    // "m_RotationOrder"; every read ends with InvalidateCache.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetKeyCount() const { return (int)m_Curve.size(); }
    const Keyframe& GetKey(int index) const { return m_Curve[index]; }
    const Cache& GetCache() const { return m_Cache; }
    const Cache& GetClampCache() const { return m_ClampCache; }

    // Callers that edit the keys directly call InvalidateCache afterwards.
    mutable Cache m_Cache;        // used by Evaluate
    mutable Cache m_ClampCache;   // used by EvaluateClamp
    dynamic_array<Keyframe> m_Curve;   // strictly increasing times
    int m_PreInfinity;
    int m_PostInfinity;
    int m_RotationOrder;          // a math::RotationOrder; carried, never read here

private:
    static T EvaluateCache(const Cache& cache, float time);
};

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVec3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuat;
typedef KeyframeTpl<float> Keyframe;

// Multiplies every key time by scale, divides the slopes by it and resets the caches.
template<class T>
void ScaleCurveTime(AnimationCurveTpl<T>& curve, float scale);

#include "Runtime/Math/AnimationCurvePrivate.h"
