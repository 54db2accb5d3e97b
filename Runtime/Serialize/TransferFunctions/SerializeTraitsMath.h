#pragma once
// How the math value types are transferred: vectors and quaternions as their
// float components, colours, curves, gradients and spherical harmonics.

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/SphericalHarmonics.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// The plain streamed readers take the float components of a small value with
// one bounds check when they all lie in the locked block; false otherwise
// (and for every other transfer kind), and the caller transfers them one by one.
template<size_t kCount, class TF>
inline bool ReadFloatsWithinBlock(float (&values)[kCount], TF& transfer)
{
    if constexpr (requires { TF::kIsStreamedBinaryRead; })
        return transfer.ReadBasicValuesWithinBlock(values, kCount);
    else
        return false;
}

// A structure of plain data with a fixed stream size and no references.
template<class T, size_t kSize>
struct SerializeTraitsForMathStruct
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = kSize;
    static constexpr bool kMightContainPPtr = false;
};

template<>
struct SerializeTraits<Vector2f> : SerializeTraitsForMathStruct<Vector2f, 8>
{
    static const char* GetTypeString() { return "Vector2f"; }
    template<class TF>
    static void Transfer(Vector2f& v, TF& transfer)
    {
        float values[2];
        if (ReadFloatsWithinBlock(values, transfer))
        {
            v.x = values[0];
            v.y = values[1];
            return;
        }
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
    }
};

template<>
struct SerializeTraits<Vector3f> : SerializeTraitsForMathStruct<Vector3f, 12>
{
    static const char* GetTypeString() { return "Vector3f"; }
    template<class TF>
    static void Transfer(Vector3f& v, TF& transfer)
    {
        float values[3];
        if (ReadFloatsWithinBlock(values, transfer))
        {
            v.x = values[0];
            v.y = values[1];
            v.z = values[2];
            return;
        }
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
        transfer.Transfer(v.z, "z");
    }
};

template<>
struct SerializeTraits<Vector4f> : SerializeTraitsForMathStruct<Vector4f, 16>
{
    static const char* GetTypeString() { return "Vector4f"; }
    template<class TF>
    static void Transfer(Vector4f& v, TF& transfer)
    {
        float values[4];
        if (ReadFloatsWithinBlock(values, transfer))
        {
            v.x = values[0];
            v.y = values[1];
            v.z = values[2];
            v.w = values[3];
            return;
        }
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
        transfer.Transfer(v.z, "z");
        transfer.Transfer(v.w, "w");
    }
};

template<>
struct SerializeTraits<Quaternionf> : SerializeTraitsForMathStruct<Quaternionf, 16>
{
    static const char* GetTypeString() { return "Quaternionf"; }
    template<class TF>
    static void Transfer(Quaternionf& q, TF& transfer)
    {
        float values[4];
        if (ReadFloatsWithinBlock(values, transfer))
        {
            q.x = values[0];
            q.y = values[1];
            q.z = values[2];
            q.w = values[3];
            return;
        }
        transfer.Transfer(q.x, "x");
        transfer.Transfer(q.y, "y");
        transfer.Transfer(q.z, "z");
        transfer.Transfer(q.w, "w");
    }
};

template<>
struct SerializeTraits<ColorRGBAf> : SerializeTraitsForMathStruct<ColorRGBAf, 16>
{
    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TF>
    static void Transfer(ColorRGBAf& c, TF& transfer)
    {
        float values[4];
        if (ReadFloatsWithinBlock(values, transfer))
        {
            c.r = values[0];
            c.g = values[1];
            c.b = values[2];
            c.a = values[3];
            return;
        }
        transfer.Transfer(c.r, "r");
        transfer.Transfer(c.g, "g");
        transfer.Transfer(c.b, "b");
        transfer.Transfer(c.a, "a");
    }
};

// Four bytes in memory order as one "rgba" word; streams of the other byte
// order keep the stored byte order, so the word is swapped back after reading.
template<>
struct SerializeTraits<ColorRGBA32> : SerializeTraitsForMathStruct<ColorRGBA32, 4>
{
    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TF>
    static void Transfer(ColorRGBA32& c, TF& transfer)
    {
        transfer.SetVersion(2);
        uint32_t word;
        std::memcpy(&word, &c, 4);
        transfer.Transfer(word, "rgba");
        if (transfer.IsReading())
        {
            if (transfer.ConvertEndianess())
                SwapEndianBytes(word);
            std::memcpy(static_cast<void*>(&c), &word, 4);
        }
    }
};

template<>
struct SerializeTraits<Rectf> : SerializeTraitsForMathStruct<Rectf, 16>
{
    static const char* GetTypeString() { return "Rectf"; }
    template<class TF>
    static void Transfer(Rectf& r, TF& transfer)
    {
        float values[4];
        if (ReadFloatsWithinBlock(values, transfer))
        {
            r.x = values[0];
            r.y = values[1];
            r.width = values[2];
            r.height = values[3];
            return;
        }
        transfer.Transfer(r.x, "x");
        transfer.Transfer(r.y, "y");
        transfer.Transfer(r.width, "width");
        transfer.Transfer(r.height, "height");
    }
};

template<class T>
struct SerializeTraits<KeyframeTpl<T> > : SerializeTraitsForMathStruct<KeyframeTpl<T>, 4 + 3 * sizeof(T)>
{
    static const char* GetTypeString() { return "Keyframe"; }
    template<class TF>
    static void Transfer(KeyframeTpl<T>& key, TF& transfer) { key.Transfer(transfer); }
};

template<class T>
struct SerializeTraits<AnimationCurveTpl<T> > : SerializeTraitsForMathStruct<AnimationCurveTpl<T>, 16>
{
    static const char* GetTypeString() { return "AnimationCurve"; }
    template<class TF>
    static void Transfer(AnimationCurveTpl<T>& curve, TF& transfer)
    {
        transfer.SetVersion(2);
        curve.Transfer(transfer);
    }
};

template<>
struct SerializeTraits<GradientNEW> : SerializeTraitsForMathStruct<GradientNEW, 68>
{
    static const char* GetTypeString() { return "GradientNEW"; }
    template<class TF>
    static void Transfer(GradientNEW& gradient, TF& transfer) { gradient.Transfer(transfer); }
};

template<>
struct SerializeTraits<SphericalHarmonicsL2> : SerializeTraitsForMathStruct<SphericalHarmonicsL2, 108>
{
    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }
    template<class TF>
    static void Transfer(SphericalHarmonicsL2& sh, TF& transfer) { sh.Transfer(transfer); }
};
