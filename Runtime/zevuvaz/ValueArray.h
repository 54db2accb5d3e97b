#pragma once
// Typed value arrays: every animated quantity of the runtime (controller
// parameters, clip curves, bound properties) lives in one flat array per
// value type, described by a ValueArrayConstant that gives each value its
// identifier, its type and its index in the array of that type. Masks say
// which values an operation touches, weights accumulate blends.
//
// All records are position-independent blobs made and freed through a
// zevuvaz::memory::Allocator; no operation here allocates. Operations that
// take two records of different layouts work over the counts both have.
//
// Threads: a record belongs to one evaluation at a time; constants are read-only.

#include <cstdint>

#include "Runtime/Serialize/Blobification/BlobWrite.h"
#include "Runtime/zevuvaz/math/Float4.h"
#include "Runtime/zevuvaz/memory/Allocator.h"

// A four-float vector is stored as its components and aligned to 16 in blobs.
template<>
struct SerializeTraits<math::float4>
{
    static const char* GetTypeString() { return "float4"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kIgnoreTypeDifference = true;
    static constexpr size_t kMinByteSize = 16;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kBlobAlignment = 16;
    template<class TransferFunction>
    static void Transfer(math::float4& data, TransferFunction& transfer)
    {
        float* f = reinterpret_cast<float*>(&data.v);
        transfer.Transfer(f[0], "x");
        transfer.Transfer(f[1], "y");
        transfer.Transfer(f[2], "z");
        transfer.Transfer(f[3], "w");
    }
};

namespace zevuvaz
{
enum ValueType : uint32_t
{
    kValueFloat = 1,
    kValueInt = 3,
    kValueBool = 4,
    kValuePosition = 6,
    kValueQuaternion = 7,
    kValueScale = 8,
    kValueTrigger = 9,
};

// Value-initialised (an element a reader makes before filling it): type 10, no value type.
struct ValueConstant
{
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = 10;
    uint32_t m_Index = 0;
    DECLARE_SERIALIZE(ValueConstant)
};

struct ValueArrayConstant
{
    uint32_t m_Count;
    OffsetPtr<ValueConstant> m_ValueArray;
    DECLARE_SERIALIZE(ValueArrayConstant)
};

// Six (count, values) slots; the mask and weight records repeat the layout
// with one flag or weight per value and an always-empty bool slot.
template<class TBool, class TInt, class TFloat, class TVector>
struct ValueArraySlots
{
    uint32_t m_BoolCount;
    OffsetPtr<TBool> m_BoolValues;
    uint32_t m_IntCount;
    OffsetPtr<TInt> m_IntValues;
    uint32_t m_FloatCount;
    OffsetPtr<TFloat> m_FloatValues;
    uint32_t m_PositionCount;
    OffsetPtr<TVector> m_PositionValues;
    uint32_t m_QuaternionCount;
    OffsetPtr<TVector> m_QuaternionValues;
    uint32_t m_ScaleCount;
    OffsetPtr<TVector> m_ScaleValues;

    static const char* GetTypeString() { return "ValueArray"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        OffsetPtrArrayTransfer<TBool> bools{m_BoolValues, m_BoolCount};
        transfer.Transfer(bools, "m_BoolValues");
        OffsetPtrArrayTransfer<TInt> ints{m_IntValues, m_IntCount};
        transfer.Transfer(ints, "m_IntValues");
        OffsetPtrArrayTransfer<TFloat> floats{m_FloatValues, m_FloatCount};
        transfer.Transfer(floats, "m_FloatValues");
        OffsetPtrArrayTransfer<TVector> positions{m_PositionValues, m_PositionCount};
        transfer.Transfer(positions, "m_PositionValues");
        OffsetPtrArrayTransfer<TVector> quaternions{m_QuaternionValues, m_QuaternionCount};
        transfer.Transfer(quaternions, "m_QuaternionValues");
        OffsetPtrArrayTransfer<TVector> scales{m_ScaleValues, m_ScaleCount};
        transfer.Transfer(scales, "m_ScaleValues");
    }
};

struct ValueArray : ValueArraySlots<bool, int32_t, float, math::float4> {};
struct ValueArrayMask : ValueArraySlots<bool, bool, bool, bool> {};
struct ValueArrayWeight : ValueArraySlots<float, float, float, float> {};

// Creation and destruction. Every Destroy accepts null.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& alloc);
void SetupValueArrayConstant(ValueArrayConstant* constant, uint32_t type, uint32_t count, memory::Allocator& alloc);
ValueArrayConstant* CreateValueArrayConstantCopy(const ValueArrayConstant* source, uint32_t count, memory::Allocator& alloc);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& alloc);

// Values start at false, 0, (0, 0, 0, 0), quaternions (0, 0, 0, 1), scales (1, 1, 1, 1).
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& alloc);
void DestroyValueArray(ValueArray* values, memory::Allocator& alloc);
// All flags false.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& alloc);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& alloc);
// All weights 0.
ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant* constant, memory::Allocator& alloc);
void DestroyValueArrayWeight(ValueArrayWeight* weight, memory::Allocator& alloc);

void SetValueMask(ValueArrayMask* mask, bool value);
void CopyValueMask(ValueArrayMask* destination, const ValueArrayMask* source);
void AndValueMask(ValueArrayMask* destination, const ValueArrayMask* source);
void InvertValueMask(ValueArrayMask* mask);
void SetValueWeight(ValueArrayWeight* weight, float value);

void ValueArrayCopy(const ValueArray* source, ValueArray* destination);
// The values the mask selects; bools are never copied (masks carry no bool flags).
void ValueArrayCopy(const ValueArray* source, ValueArray* destination, const ValueArrayMask* mask);
// Destination entry i takes source entry indexMap[i]; -1, a type mismatch or
// an entry outside its array leaves it. indexMap has one entry per destination entry.
void ValueArrayCopy(const ValueArrayConstant* sourceConstant, const ValueArray* source, const ValueArrayConstant* destinationConstant,
                    ValueArray* destination, const int32_t* indexMap);
// The same map read the other way: source entry i is written back to destination entry indexMap[i].
void ValueArrayReverseCopy(const ValueArrayConstant* sourceConstant, const ValueArray* source, const ValueArrayConstant* destinationConstant,
                           ValueArray* destination, const int32_t* indexMap);

// The position of the first entry with the identifier; -1 when none (or no constant).
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);

// Weighted blending: Begin clears the output mask, one Node per input, End
// fills what lacks weight from the defaults (may be null) and normalises quaternions.
void ValueArrayBlendBegin(ValueArrayMask* outMask);
void ValueArrayBlendNode(ValueArray* out, ValueArrayWeight* outWeight, ValueArrayMask* outMask, const ValueArray* in, const ValueArrayMask* inMask,
                         float weight);
void ValueArrayBlendEnd(ValueArray* out, const ValueArrayMask* outMask, const ValueArrayWeight* outWeight, const ValueArray* defaults);

// Layers the input onto the output (additive or override); a value whose
// untouched flag is set takes the defaults as its base, and the flag is cleared.
void ValueArrayAdd(const ValueArray* defaults, const ValueArray* in, const ValueArrayMask* mask, float weight, bool additive, ValueArray* out,
                   ValueArrayMask* untouched);
// values -= reference (quaternions: conjugate(reference) ⊗ values), where the mask is set.
void ValueArraySub(const ValueArray* reference, ValueArray* values, const ValueArrayMask* mask);
// The loop-pose correction at normalised time t: values += t (start - stop).
void ValueArrayLoop(const ValueArray* start, const ValueArray* stop, ValueArray* values, float t, const ValueArrayMask* mask);
}

template<class TransferFunction>
void zevuvaz::ValueConstant::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ID, "m_ID");
    transfer.Transfer(m_TypeID, "m_TypeID");
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_Index, "m_Index");
}

template<class TransferFunction>
void zevuvaz::ValueArrayConstant::Transfer(TransferFunction& transfer)
{
    OffsetPtrArrayTransfer<ValueConstant> values{m_ValueArray, m_Count};
    transfer.Transfer(values, "m_ValueArray");
}
