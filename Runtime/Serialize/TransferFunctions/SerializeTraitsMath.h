#pragma once
// How the math value types are transferred: vectors and quaternions as their
// float components, matrices, bounds, colours, curves, gradients, spherical
// harmonics and bit fields.

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Matrix3x4.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/SphericalHarmonics.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/BitField.h"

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
    // The time and the three values are packed floats in memory as in the
    // stream: a keyframe array is read as one block in the stream's own byte order.
    static constexpr bool kStoredAsItsBytes = sizeof(KeyframeTpl<T>) == 4 + 3 * sizeof(T);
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

// Sixteen floats "e00" to "e33", stored row by row into the column-major matrix.
template<>
struct SerializeTraits<Matrix4x4f> : SerializeTraitsForMathStruct<Matrix4x4f, 64>
{
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template<class TF>
    static void Transfer(Matrix4x4f& m, TF& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(m.Get(row, column), kNames[row * 4 + column]);
    }
};

// Twelve floats "e00" to "e23", stored row by row into the column-major matrix.
template<>
struct SerializeTraits<Matrix3x4f> : SerializeTraitsForMathStruct<Matrix3x4f, 48>
{
    static const char* GetTypeString() { return "Matrix3x4f"; }
    template<class TF>
    static void Transfer(Matrix3x4f& m, TF& transfer)
    {
        static const char* const kNames[12] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13", "e20", "e21", "e22", "e23"};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(m.Get(row, column), kNames[row * 4 + column]);
    }
};

template<>
struct SerializeTraits<AABB> : SerializeTraitsForMathStruct<AABB, 24>
{
    static const char* GetTypeString() { return "AABB"; }
    template<class TF>
    static void Transfer(AABB& box, TF& transfer)
    {
        transfer.Transfer(box.m_Center, "m_Center", kTransferUsingFlowMappingStyle);
        transfer.Transfer(box.m_Extent, "m_Extent", kTransferUsingFlowMappingStyle);
    }
};

// Version 2 stores "m_Bits" as is. Version-1 data kept the upper half of a
// mask implicit: when its bit 0x20 is set, the upper 16 bits are set too (the
// type-tree-checked reader is the only one that sees the stored version).
template<>
struct SerializeTraits<BitField> : SerializeTraitsForMathStruct<BitField, 4>
{
    static const char* GetTypeString() { return "BitField"; }
    template<class TF>
    static void Transfer(BitField& field, TF& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(field.m_Bits, "m_Bits");
        if (transfer.IsSafeBinaryRead() && transfer.IsOldVersion(1) && (field.m_Bits & 0x20) != 0)
            field.m_Bits |= 0xFFFF0000u;
    }
};
