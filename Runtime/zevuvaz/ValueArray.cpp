#include "Runtime/zevuvaz/ValueArray.h"

#include <algorithm>
#include <climits>

#include "Runtime/zevuvaz/math/QuaternionMath.h"

namespace zevuvaz
{
namespace
{
template<class T>
void AllocateSlot(uint32_t& count, OffsetPtr<T>& values, uint32_t wanted, size_t alignment, memory::Allocator& alloc)
{
    count = wanted;
    values.Set(alloc.ConstructArray<T>(wanted, alignment));
    if (wanted != 0 && values.IsNull())
        count = 0;
}

template<class TSlots>
void DestroySlots(TSlots* slots, memory::Allocator& alloc)
{
    if (slots == nullptr)
        return;
    alloc.Deallocate(slots->m_BoolValues.Get());
    alloc.Deallocate(slots->m_IntValues.Get());
    alloc.Deallocate(slots->m_FloatValues.Get());
    alloc.Deallocate(slots->m_PositionValues.Get());
    alloc.Deallocate(slots->m_QuaternionValues.Get());
    alloc.Deallocate(slots->m_ScaleValues.Get());
    alloc.Deallocate(slots);
}

struct TypeCounts
{
    uint32_t bools = 0, ints = 0, floats = 0, positions = 0, quaternions = 0, scales = 0;
};

TypeCounts CountTypes(const ValueArrayConstant* constant)
{
    TypeCounts counts;
    if (constant == nullptr)
        return counts;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i)
    {
        switch (entries[i].m_Type)
        {
            case kValueBool:
            case kValueTrigger: ++counts.bools; break;
            case kValueInt: ++counts.ints; break;
            case kValueFloat: ++counts.floats; break;
            case kValuePosition: ++counts.positions; break;
            case kValueQuaternion: ++counts.quaternions; break;
            case kValueScale: ++counts.scales; break;
            default: break;
        }
    }
    return counts;
}

// Allocates the six slots of a record for the constant's counts; masks and
// weights keep their bool slot empty.
template<class TSlots>
TSlots* CreateSlots(const ValueArrayConstant* constant, bool withBools, size_t vectorAlignment, memory::Allocator& alloc)
{
    TSlots* slots = alloc.Construct<TSlots>(8);
    if (slots == nullptr)
        return nullptr;
    const TypeCounts counts = CountTypes(constant);
    AllocateSlot(slots->m_BoolCount, slots->m_BoolValues, withBools ? counts.bools : 0, 1, alloc);
    AllocateSlot(slots->m_IntCount, slots->m_IntValues, counts.ints, 4, alloc);
    AllocateSlot(slots->m_FloatCount, slots->m_FloatValues, counts.floats, 4, alloc);
    AllocateSlot(slots->m_PositionCount, slots->m_PositionValues, counts.positions, vectorAlignment, alloc);
    AllocateSlot(slots->m_QuaternionCount, slots->m_QuaternionValues, counts.quaternions, vectorAlignment, alloc);
    AllocateSlot(slots->m_ScaleCount, slots->m_ScaleValues, counts.scales, vectorAlignment, alloc);
    return slots;
}

// Runs op(slotOfA, slotOfB, commonCount) for the five mask-carrying slots, in
// the order positions, quaternions, scales, floats, ints.
template<class A, class B, class Op>
void ForMaskSlots(A* a, B* b, Op op)
{
    op(a->m_PositionValues.Get(), b->m_PositionValues.Get(), std::min(a->m_PositionCount, b->m_PositionCount));
    op(a->m_QuaternionValues.Get(), b->m_QuaternionValues.Get(), std::min(a->m_QuaternionCount, b->m_QuaternionCount));
    op(a->m_ScaleValues.Get(), b->m_ScaleValues.Get(), std::min(a->m_ScaleCount, b->m_ScaleCount));
    op(a->m_FloatValues.Get(), b->m_FloatValues.Get(), std::min(a->m_FloatCount, b->m_FloatCount));
    op(a->m_IntValues.Get(), b->m_IntValues.Get(), std::min(a->m_IntCount, b->m_IntCount));
}

uint32_t Min3(uint32_t a, uint32_t b, uint32_t c) { return std::min(a, std::min(b, c)); }

// Copies value sourceIndex of entry `from` to value destinationIndex of entry
// `to` in the array of their common type; an index outside its array copies nothing.
void CopyEntry(const ValueArray& source, const ValueConstant& from, ValueArray& destination, const ValueConstant& to)
{
    const uint32_t s = from.m_Index, d = to.m_Index;
    switch (from.m_Type)
    {
        case kValueBool:
        case kValueTrigger:
            if (s < source.m_BoolCount && d < destination.m_BoolCount)
                destination.m_BoolValues[d] = source.m_BoolValues[s];
            break;
        case kValueInt:
            if (s < source.m_IntCount && d < destination.m_IntCount)
                destination.m_IntValues[d] = source.m_IntValues[s];
            break;
        case kValueFloat:
            if (s < source.m_FloatCount && d < destination.m_FloatCount)
                destination.m_FloatValues[d] = source.m_FloatValues[s];
            break;
        case kValuePosition:
            if (s < source.m_PositionCount && d < destination.m_PositionCount)
                destination.m_PositionValues[d] = source.m_PositionValues[s];
            break;
        case kValueQuaternion:
            if (s < source.m_QuaternionCount && d < destination.m_QuaternionCount)
                destination.m_QuaternionValues[d] = source.m_QuaternionValues[s];
            break;
        case kValueScale:
            if (s < source.m_ScaleCount && d < destination.m_ScaleCount)
                destination.m_ScaleValues[d] = source.m_ScaleValues[s];
            break;
        default: break;
    }
}

bool SameBoolKind(uint32_t a, uint32_t b)
{
    const bool aBool = a == kValueBool || a == kValueTrigger;
    const bool bBool = b == kValueBool || b == kValueTrigger;
    return a == b || (aBool && bBool);
}

// q, negated when its dot product with the accumulated value is negative (a
// zero, even -0, keeps it). Without a branch: the sign of blended quaternions
// is as good as random.
inline math::float4 SignFlipped(math::float4 accumulated, math::float4 q)
{
    const math::int4v negative = math::float4(math::dot(accumulated, q)).v < math::float4_zero().v;
    const math::int4v signBits = negative & (math::int4v){INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
    return math::float4(reinterpret_cast<math::float4v>(reinterpret_cast<math::int4v>(q.v) ^ signBits));
}
}

void SetupValueArrayConstant(ValueArrayConstant* constant, uint32_t type, uint32_t count, memory::Allocator& alloc)
{
    ValueConstant* entries = alloc.ConstructArray<ValueConstant>(count, 4);
    constant->m_Count = entries != nullptr ? count : 0;
    constant->m_ValueArray.Set(entries);
    for (uint32_t i = 0; i < constant->m_Count; ++i)
    {
        entries[i].m_Type = type;
        entries[i].m_Index = i;
    }
}

ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& alloc)
{
    ValueArrayConstant* constant = alloc.Construct<ValueArrayConstant>(8);
    if (constant != nullptr)
        SetupValueArrayConstant(constant, type, count, alloc);
    return constant;
}

ValueArrayConstant* CreateValueArrayConstantCopy(const ValueArrayConstant* source, uint32_t count, memory::Allocator& alloc)
{
    ValueArrayConstant* constant = alloc.Construct<ValueArrayConstant>(8);
    if (constant == nullptr)
        return nullptr;
    count = std::min(count, source != nullptr ? source->m_Count : 0u);
    ValueConstant* entries = alloc.ConstructArray<ValueConstant>(count, 4);
    constant->m_Count = entries != nullptr ? count : 0;
    constant->m_ValueArray.Set(entries);
    if (entries != nullptr)
        std::memcpy(entries, source->m_ValueArray.Get(), sizeof(ValueConstant) * count);
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& alloc)
{
    if (constant == nullptr)
        return;
    alloc.Deallocate(constant->m_ValueArray.Get());
    alloc.Deallocate(constant);
}

ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& alloc)
{
    ValueArray* values = CreateSlots<ValueArray>(constant, true, 16, alloc);
    if (values == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < values->m_QuaternionCount; ++i)
        values->m_QuaternionValues[i] = math::quatIdentity();
    for (uint32_t i = 0; i < values->m_ScaleCount; ++i)
        values->m_ScaleValues[i] = math::float4_one();
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& alloc) { DestroySlots(values, alloc); }

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& alloc)
{
    return CreateSlots<ValueArrayMask>(constant, false, 1, alloc);
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& alloc) { DestroySlots(mask, alloc); }

ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant* constant, memory::Allocator& alloc)
{
    return CreateSlots<ValueArrayWeight>(constant, false, 4, alloc);
}

void DestroyValueArrayWeight(ValueArrayWeight* weight, memory::Allocator& alloc) { DestroySlots(weight, alloc); }

void SetValueMask(ValueArrayMask* mask, bool value)
{
    ForMaskSlots(mask, mask, [value](bool* flags, bool*, uint32_t count) { std::fill(flags, flags + count, value); });
}

void CopyValueMask(ValueArrayMask* destination, const ValueArrayMask* source)
{
    ForMaskSlots(destination, source, [](bool* d, const bool* s, uint32_t count) { std::copy(s, s + count, d); });
}

void AndValueMask(ValueArrayMask* destination, const ValueArrayMask* source)
{
    ForMaskSlots(destination, source, [](bool* d, const bool* s, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i)
            d[i] = d[i] && s[i];
    });
}

void InvertValueMask(ValueArrayMask* mask)
{
    ForMaskSlots(mask, mask, [](bool* flags, bool*, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i)
            flags[i] = !flags[i];
    });
}

void SetValueWeight(ValueArrayWeight* weight, float value)
{
    ForMaskSlots(weight, weight, [value](float* weights, float*, uint32_t count) { std::fill(weights, weights + count, value); });
}

void ValueArrayCopy(const ValueArray* source, ValueArray* destination)
{
    std::copy_n(source->m_BoolValues.Get(), std::min(source->m_BoolCount, destination->m_BoolCount), destination->m_BoolValues.Get());
    ForMaskSlots(destination, source, [](auto* d, const auto* s, uint32_t count) { std::copy(s, s + count, d); });
}

void ValueArrayCopy(const ValueArray* source, ValueArray* destination, const ValueArrayMask* mask)
{
    auto copyMasked = [](auto* d, const auto* s, const bool* flags, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i)
            if (flags[i])
                d[i] = s[i];
    };
    copyMasked(destination->m_PositionValues.Get(), source->m_PositionValues.Get(), mask->m_PositionValues.Get(),
               Min3(destination->m_PositionCount, source->m_PositionCount, mask->m_PositionCount));
    copyMasked(destination->m_QuaternionValues.Get(), source->m_QuaternionValues.Get(), mask->m_QuaternionValues.Get(),
               Min3(destination->m_QuaternionCount, source->m_QuaternionCount, mask->m_QuaternionCount));
    copyMasked(destination->m_ScaleValues.Get(), source->m_ScaleValues.Get(), mask->m_ScaleValues.Get(),
               Min3(destination->m_ScaleCount, source->m_ScaleCount, mask->m_ScaleCount));
    copyMasked(destination->m_FloatValues.Get(), source->m_FloatValues.Get(), mask->m_FloatValues.Get(),
               Min3(destination->m_FloatCount, source->m_FloatCount, mask->m_FloatCount));
    copyMasked(destination->m_IntValues.Get(), source->m_IntValues.Get(), mask->m_IntValues.Get(),
               Min3(destination->m_IntCount, source->m_IntCount, mask->m_IntCount));
}

void ValueArrayCopy(const ValueArrayConstant* sourceConstant, const ValueArray* source, const ValueArrayConstant* destinationConstant,
                    ValueArray* destination, const int32_t* indexMap)
{
    const ValueConstant* from = sourceConstant->m_ValueArray.Get();
    const ValueConstant* to = destinationConstant->m_ValueArray.Get();
    for (uint32_t i = 0; i < destinationConstant->m_Count; ++i)
    {
        const int32_t k = indexMap[i];
        if (k < 0 || (uint32_t)k >= sourceConstant->m_Count || !SameBoolKind(from[k].m_Type, to[i].m_Type))
            continue;
        CopyEntry(*source, from[k], *destination, to[i]);
    }
}

void ValueArrayReverseCopy(const ValueArrayConstant* sourceConstant, const ValueArray* source, const ValueArrayConstant* destinationConstant,
                           ValueArray* destination, const int32_t* indexMap)
{
    const ValueConstant* from = sourceConstant->m_ValueArray.Get();
    const ValueConstant* to = destinationConstant->m_ValueArray.Get();
    for (uint32_t i = 0; i < sourceConstant->m_Count; ++i)
    {
        const int32_t k = indexMap[i];
        if (k < 0 || (uint32_t)k >= destinationConstant->m_Count || !SameBoolKind(from[i].m_Type, to[k].m_Type))
            continue;
        CopyEntry(*source, from[i], *destination, to[k]);
    }
}

int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i)
        if (entries[i].m_ID == id)
            return (int32_t)i;
    return -1;
}

void ValueArrayBlendBegin(ValueArrayMask* outMask)
{
    SetValueMask(outMask, false);
}

void ValueArrayBlendNode(ValueArray* out, ValueArrayWeight* outWeight, ValueArrayMask* outMask, const ValueArray* in, const ValueArrayMask* inMask,
                         float weight)
{
    const math::float4 w(weight);
    auto blendVectors = [&](math::float4* o, float* ow, bool* om, const math::float4* v, const bool* vm, uint32_t count, bool quaternion) {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!vm[i])
                continue;
            if (!om[i])
            {
                ow[i] = 0.0F;
                o[i] = math::float4_zero();
                om[i] = true;
            }
            ow[i] += weight;
            o[i] += w * (quaternion ? SignFlipped(o[i], v[i]) : v[i]);
        }
    };
    auto counts = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) { return std::min(Min3(a, b, c), std::min(d, e)); };
    blendVectors(out->m_PositionValues.Get(), outWeight->m_PositionValues.Get(), outMask->m_PositionValues.Get(), in->m_PositionValues.Get(),
                 inMask->m_PositionValues.Get(),
                 counts(out->m_PositionCount, outWeight->m_PositionCount, outMask->m_PositionCount, in->m_PositionCount, inMask->m_PositionCount), false);
    blendVectors(out->m_QuaternionValues.Get(), outWeight->m_QuaternionValues.Get(), outMask->m_QuaternionValues.Get(), in->m_QuaternionValues.Get(),
                 inMask->m_QuaternionValues.Get(),
                 counts(out->m_QuaternionCount, outWeight->m_QuaternionCount, outMask->m_QuaternionCount, in->m_QuaternionCount, inMask->m_QuaternionCount),
                 true);
    blendVectors(out->m_ScaleValues.Get(), outWeight->m_ScaleValues.Get(), outMask->m_ScaleValues.Get(), in->m_ScaleValues.Get(),
                 inMask->m_ScaleValues.Get(),
                 counts(out->m_ScaleCount, outWeight->m_ScaleCount, outMask->m_ScaleCount, in->m_ScaleCount, inMask->m_ScaleCount), false);

    const uint32_t floatCount = counts(out->m_FloatCount, outWeight->m_FloatCount, outMask->m_FloatCount, in->m_FloatCount, inMask->m_FloatCount);
    float* of = out->m_FloatValues.Get();
    float* ofw = outWeight->m_FloatValues.Get();
    bool* ofm = outMask->m_FloatValues.Get();
    const float* vf = in->m_FloatValues.Get();
    const bool* vfm = inMask->m_FloatValues.Get();
    for (uint32_t i = 0; i < floatCount; ++i)
    {
        if (!vfm[i])
            continue;
        if (!ofm[i])
        {
            ofw[i] = 0.0F;
            of[i] = 0.0F;
            ofm[i] = true;
        }
        ofw[i] += weight;
        of[i] += weight * vf[i];
    }

    const uint32_t intCount = counts(out->m_IntCount, outWeight->m_IntCount, outMask->m_IntCount, in->m_IntCount, inMask->m_IntCount);
    int32_t* oi = out->m_IntValues.Get();
    float* oiw = outWeight->m_IntValues.Get();
    bool* oim = outMask->m_IntValues.Get();
    const int32_t* vi = in->m_IntValues.Get();
    const bool* vim = inMask->m_IntValues.Get();
    for (uint32_t i = 0; i < intCount; ++i)
    {
        if (!vim[i])
            continue;
        if (!oim[i])
        {
            oiw[i] = -1.0F;
            oi[i] = 0;
            oim[i] = true;
        }
        if (weight > oiw[i])
        {
            oiw[i] = weight;
            oi[i] = vi[i];
        }
    }
}

void ValueArrayBlendEnd(ValueArray* out, const ValueArrayMask* outMask, const ValueArrayWeight* outWeight, const ValueArray* defaults)
{
    auto fillVectors = [](math::float4* o, const bool* om, const float* ow, const math::float4* d, uint32_t count, bool quaternion) {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!om[i] || ow[i] >= 1.0F)
                continue;
            const math::float4 rest(1.0F - ow[i]);
            o[i] += rest * (quaternion ? SignFlipped(o[i], d[i]) : d[i]);
        }
    };
    auto counts = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return std::min(Min3(a, b, c), d); };
    if (defaults != nullptr)
    {
        fillVectors(out->m_PositionValues.Get(), outMask->m_PositionValues.Get(), outWeight->m_PositionValues.Get(), defaults->m_PositionValues.Get(),
                    counts(out->m_PositionCount, outMask->m_PositionCount, outWeight->m_PositionCount, defaults->m_PositionCount), false);
        fillVectors(out->m_QuaternionValues.Get(), outMask->m_QuaternionValues.Get(), outWeight->m_QuaternionValues.Get(),
                    defaults->m_QuaternionValues.Get(),
                    counts(out->m_QuaternionCount, outMask->m_QuaternionCount, outWeight->m_QuaternionCount, defaults->m_QuaternionCount), true);
        fillVectors(out->m_ScaleValues.Get(), outMask->m_ScaleValues.Get(), outWeight->m_ScaleValues.Get(), defaults->m_ScaleValues.Get(),
                    counts(out->m_ScaleCount, outMask->m_ScaleCount, outWeight->m_ScaleCount, defaults->m_ScaleCount), false);
        const uint32_t floatCount = counts(out->m_FloatCount, outMask->m_FloatCount, outWeight->m_FloatCount, defaults->m_FloatCount);
        for (uint32_t i = 0; i < floatCount; ++i)
            if (outMask->m_FloatValues[i] && outWeight->m_FloatValues[i] < 1.0F)
                out->m_FloatValues[i] += (1.0F - outWeight->m_FloatValues[i]) * defaults->m_FloatValues[i];
    }
    const uint32_t quaternionCount = std::min(out->m_QuaternionCount, outMask->m_QuaternionCount);
    math::float4* q = out->m_QuaternionValues.Get();
    const bool* qm = outMask->m_QuaternionValues.Get();
    for (uint32_t i = 0; i < quaternionCount; ++i)
        if (qm[i])
            q[i] = math::normalize(q[i]);
}

void ValueArrayAdd(const ValueArray* defaults, const ValueArray* in, const ValueArrayMask* mask, float weight, bool additive, ValueArray* out,
                   ValueArrayMask* untouched)
{
    const math::float4 w(weight);
    auto layer = [&](auto* o, const auto* d, const auto* v, const bool* m, bool* u, uint32_t count, auto combine) {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!m[i])
                continue;
            const auto base = u[i] ? d[i] : o[i];
            o[i] = combine(base, v[i]);
            u[i] = false;
        }
    };
    auto count5 = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) { return std::min(Min3(a, b, c), std::min(d, e)); };
    auto linear = [&](math::float4 base, math::float4 value) {
        if (additive)
            return w * value + base;
        if (weight < 1.0F)
            return base + w * (value - base);
        return value;
    };
    auto rotation = [&](math::float4 base, math::float4 value) {
        if (additive)
        {
            const math::float4 scaled = math::normalize(math::float4(weight * value.v[0], weight * value.v[1], weight * value.v[2], value.v[3]));
            return math::quatMul(base, scaled);
        }
        if (weight < 1.0F)
        {
            const math::float4 aligned = SignFlipped(base, value);
            return math::normalize(base + w * (aligned - base));
        }
        return value;
    };
    layer(out->m_PositionValues.Get(), defaults->m_PositionValues.Get(), in->m_PositionValues.Get(), mask->m_PositionValues.Get(),
          untouched->m_PositionValues.Get(),
          count5(out->m_PositionCount, defaults->m_PositionCount, in->m_PositionCount, mask->m_PositionCount, untouched->m_PositionCount), linear);
    layer(out->m_QuaternionValues.Get(), defaults->m_QuaternionValues.Get(), in->m_QuaternionValues.Get(), mask->m_QuaternionValues.Get(),
          untouched->m_QuaternionValues.Get(),
          count5(out->m_QuaternionCount, defaults->m_QuaternionCount, in->m_QuaternionCount, mask->m_QuaternionCount, untouched->m_QuaternionCount),
          rotation);
    layer(out->m_ScaleValues.Get(), defaults->m_ScaleValues.Get(), in->m_ScaleValues.Get(), mask->m_ScaleValues.Get(), untouched->m_ScaleValues.Get(),
          count5(out->m_ScaleCount, defaults->m_ScaleCount, in->m_ScaleCount, mask->m_ScaleCount, untouched->m_ScaleCount), linear);
    layer(out->m_FloatValues.Get(), defaults->m_FloatValues.Get(), in->m_FloatValues.Get(), mask->m_FloatValues.Get(), untouched->m_FloatValues.Get(),
          count5(out->m_FloatCount, defaults->m_FloatCount, in->m_FloatCount, mask->m_FloatCount, untouched->m_FloatCount),
          [&](float base, float value) {
              if (additive)
                  return weight * value + base;
              if (weight < 1.0F)
                  return weight * value + (1.0F - weight) * base;
              return value;
          });
    layer(out->m_IntValues.Get(), defaults->m_IntValues.Get(), in->m_IntValues.Get(), mask->m_IntValues.Get(), untouched->m_IntValues.Get(),
          count5(out->m_IntCount, defaults->m_IntCount, in->m_IntCount, mask->m_IntCount, untouched->m_IntCount),
          [&](int32_t base, int32_t value) { return weight > 0.5F ? value : base; });
}

void ValueArraySub(const ValueArray* reference, ValueArray* values, const ValueArrayMask* mask)
{
    auto apply = [](auto* v, const auto* r, const bool* m, uint32_t count, auto op) {
        for (uint32_t i = 0; i < count; ++i)
            if (m[i])
                v[i] = op(r[i], v[i]);
    };
    auto minus = [](auto r, auto v) { return v - r; };
    apply(values->m_PositionValues.Get(), reference->m_PositionValues.Get(), mask->m_PositionValues.Get(),
          Min3(values->m_PositionCount, reference->m_PositionCount, mask->m_PositionCount), minus);
    apply(values->m_QuaternionValues.Get(), reference->m_QuaternionValues.Get(), mask->m_QuaternionValues.Get(),
          Min3(values->m_QuaternionCount, reference->m_QuaternionCount, mask->m_QuaternionCount),
          [](math::float4 r, math::float4 v) { return math::normalize(math::quatMul(math::quatConj(r), v)); });
    apply(values->m_ScaleValues.Get(), reference->m_ScaleValues.Get(), mask->m_ScaleValues.Get(),
          Min3(values->m_ScaleCount, reference->m_ScaleCount, mask->m_ScaleCount), minus);
    apply(values->m_FloatValues.Get(), reference->m_FloatValues.Get(), mask->m_FloatValues.Get(),
          Min3(values->m_FloatCount, reference->m_FloatCount, mask->m_FloatCount), minus);
}

void ValueArrayLoop(const ValueArray* start, const ValueArray* stop, ValueArray* values, float t, const ValueArrayMask* mask)
{
    const math::float4 tt(t);
    auto apply = [](auto* v, const auto* a, const auto* b, const bool* m, uint32_t count, auto op) {
        for (uint32_t i = 0; i < count; ++i)
            if (m[i])
                v[i] = op(v[i], a[i], b[i]);
    };
    auto count4 = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return std::min(Min3(a, b, c), d); };
    auto linear = [&](math::float4 v, math::float4 a, math::float4 b) { return v + tt * (a - b); };
    apply(values->m_PositionValues.Get(), start->m_PositionValues.Get(), stop->m_PositionValues.Get(), mask->m_PositionValues.Get(),
          count4(values->m_PositionCount, start->m_PositionCount, stop->m_PositionCount, mask->m_PositionCount), linear);
    apply(values->m_QuaternionValues.Get(), start->m_QuaternionValues.Get(), stop->m_QuaternionValues.Get(), mask->m_QuaternionValues.Get(),
          count4(values->m_QuaternionCount, start->m_QuaternionCount, stop->m_QuaternionCount, mask->m_QuaternionCount),
          [t](math::float4 v, math::float4 a, math::float4 b) {
              const math::float4 d = math::quatMul(math::quatConj(b), a);
              const math::float4 scaled = math::normalize(math::float4(t * d.v[0], t * d.v[1], t * d.v[2], d.v[3]));
              return math::normalize(math::quatMul(v, scaled));
          });
    apply(values->m_ScaleValues.Get(), start->m_ScaleValues.Get(), stop->m_ScaleValues.Get(), mask->m_ScaleValues.Get(),
          count4(values->m_ScaleCount, start->m_ScaleCount, stop->m_ScaleCount, mask->m_ScaleCount), linear);
    apply(values->m_FloatValues.Get(), start->m_FloatValues.Get(), stop->m_FloatValues.Get(), mask->m_FloatValues.Get(),
          count4(values->m_FloatCount, start->m_FloatCount, stop->m_FloatCount, mask->m_FloatCount),
          [t](float v, float a, float b) { return v + t * (a - b); });
}
}
