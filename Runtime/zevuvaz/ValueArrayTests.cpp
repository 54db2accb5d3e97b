#include "Runtime/zevuvaz/ValueArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/zevuvaz/math/Float4TestSupport.h"
#include "Runtime/zevuvaz/math/QuaternionMath.h"
#include "Runtime/zevuvaz/memory/CountingAllocator.h"

using namespace zevuvaz;

namespace
{
// A layout of the given types, each value at the next index of its array.
class ValueArrayFixture : public testing::Test
{
protected:
    ~ValueArrayFixture() override
    {
        for (ValueArrayMask* m : m_Masks)
            DestroyValueArrayMask(m, alloc);
        for (ValueArrayWeight* w : m_Weights)
            DestroyValueArrayWeight(w, alloc);
        for (ValueArray* v : m_Arrays)
            DestroyValueArray(v, alloc);
        for (ValueArrayConstant* c : m_Constants)
            DestroyValueArrayConstant(c, alloc);
        EXPECT_EQ(0u, alloc.Live());
    }

    ValueArrayConstant* Layout(std::initializer_list<uint32_t> types, std::initializer_list<uint32_t> ids = {})
    {
        ValueArrayConstant* c = CreateValueArrayConstant(0, (uint32_t)types.size(), alloc);
        uint32_t next[10] = {};
        uint32_t i = 0;
        for (uint32_t type : types)
        {
            const uint32_t slot = type == kValueTrigger ? kValueBool : type;
            c->m_ValueArray[i].m_Type = type;
            c->m_ValueArray[i].m_Index = next[slot]++;
            ++i;
        }
        i = 0;
        for (uint32_t id : ids)
            c->m_ValueArray[i++].m_ID = id;
        m_Constants.push_back(c);
        return c;
    }
    ValueArray* Values(const ValueArrayConstant* c) { m_Arrays.push_back(CreateValueArray(c, alloc)); return m_Arrays.back(); }
    ValueArrayMask* Mask(const ValueArrayConstant* c, bool value)
    {
        m_Masks.push_back(CreateValueArrayMask(c, alloc));
        SetValueMask(m_Masks.back(), value);
        return m_Masks.back();
    }
    ValueArrayWeight* Weight(const ValueArrayConstant* c) { m_Weights.push_back(CreateValueArrayWeight(c, alloc)); return m_Weights.back(); }

    memory::CountingAllocator alloc;

private:
    std::vector<ValueArrayConstant*> m_Constants;
    std::vector<ValueArray*> m_Arrays;
    std::vector<ValueArrayMask*> m_Masks;
    std::vector<ValueArrayWeight*> m_Weights;
};
}

TEST_F(ValueArrayFixture, Create_CountsEachTypeAndStartsAtItsInitialValue)
{
    ValueArray* empty = Values(Layout({}));
    EXPECT_EQ(0u, empty->m_BoolCount + empty->m_IntCount + empty->m_FloatCount + empty->m_PositionCount + empty->m_QuaternionCount +
                      empty->m_ScaleCount);
    EXPECT_TRUE(empty->m_BoolValues.IsNull() && empty->m_FloatValues.IsNull() && empty->m_ScaleValues.IsNull());

    ValueArray* bools = Values(Layout({kValueBool, kValueTrigger, kValueBool, 5}));
    ASSERT_EQ(3u, bools->m_BoolCount);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(bools->m_BoolValues[i]);

    ValueArray* vectors = Values(Layout({kValueQuaternion, kValueScale, kValuePosition}));
    ExpectNear4(math::float4(0, 0, 0, 1), vectors->m_QuaternionValues[0], 0.0F);
    ExpectNear4(math::float4(1, 1, 1, 1), vectors->m_ScaleValues[0], 0.0F);
    ExpectNear4(math::float4(0, 0, 0, 0), vectors->m_PositionValues[0], 0.0F);

    EXPECT_EQ(-1, FindValueIndex(nullptr, 5));
    const ValueArrayConstant* named = Layout({kValueFloat, kValueInt, kValueFloat}, {7, 9, 9});
    EXPECT_EQ(1, FindValueIndex(named, 9));
    EXPECT_EQ(-1, FindValueIndex(named, 8));
}

TEST_F(ValueArrayFixture, IndexMappedCopies_SkipUnmappedMismatchedAndOutOfRangeEntries)
{
    const ValueArrayConstant* from = Layout({kValueFloat, kValueInt, kValueFloat, kValueTrigger});
    const ValueArrayConstant* to = Layout({kValueFloat, kValueFloat, kValueFloat, kValueBool, kValueFloat});
    ValueArray* source = Values(from);
    ValueArray* destination = Values(to);
    source->m_FloatValues[0] = 10.0F;
    source->m_FloatValues[1] = 20.0F;
    source->m_IntValues[0] = 4;
    source->m_BoolValues[0] = true;
    for (int i = 0; i < 4; ++i)
        destination->m_FloatValues[i] = -1.0F;
    // Entry 0 from source 2, entry 1 unmapped, entry 2 an int into a float,
    // entry 3 a trigger into a bool, entry 4 a map entry past the source.
    const int32_t map[5] = {2, -1, 1, 3, 17};
    ValueArrayCopy(from, source, to, destination, map);
    EXPECT_EQ(20.0F, destination->m_FloatValues[0]);
    EXPECT_EQ(-1.0F, destination->m_FloatValues[1]);
    EXPECT_EQ(-1.0F, destination->m_FloatValues[2]);
    EXPECT_TRUE(destination->m_BoolValues[0]);
    EXPECT_EQ(-1.0F, destination->m_FloatValues[3]);

    // A stored index past its array copies nothing.
    to->m_ValueArray[0].m_Index = 99;
    destination->m_FloatValues[0] = 5.0F;
    ValueArrayCopy(from, source, to, destination, map);
    EXPECT_EQ(5.0F, destination->m_FloatValues[0]);
    to->m_ValueArray[0].m_Index = 0;

    // The reverse copy writes back through the map the forward copy used.
    const int32_t reverse[4] = {2, -1, 0, 3};
    destination->m_FloatValues[0] = 77.0F;
    destination->m_BoolValues[0] = false;
    ValueArrayReverseCopy(from, source, to, destination, reverse);
    EXPECT_EQ(10.0F, destination->m_FloatValues[2]);
    EXPECT_EQ(20.0F, destination->m_FloatValues[0]);
    EXPECT_TRUE(destination->m_BoolValues[0]);
}

TEST_F(ValueArrayFixture, MaskedCopiesAndMaskOperations_UseTheCountsBothHave)
{
    const ValueArrayConstant* big = Layout({kValueFloat, kValueFloat, kValueFloat, kValueInt});
    const ValueArrayConstant* small = Layout({kValueFloat});
    ValueArrayMask* bigMask = Mask(big, true);
    ValueArrayMask* smallMask = Mask(small, false);
    CopyValueMask(bigMask, smallMask);
    EXPECT_FALSE(bigMask->m_FloatValues[0]);
    EXPECT_TRUE(bigMask->m_FloatValues[1]);
    InvertValueMask(bigMask);
    EXPECT_TRUE(bigMask->m_FloatValues[0]);
    EXPECT_FALSE(bigMask->m_IntValues[0]);
    AndValueMask(bigMask, smallMask);
    EXPECT_FALSE(bigMask->m_FloatValues[0]);

    ValueArray* source = Values(small);
    ValueArray* destination = Values(big);
    source->m_FloatValues[0] = 3.0F;
    destination->m_FloatValues[1] = 8.0F;
    ValueArrayCopy(source, destination, Mask(big, true));
    EXPECT_EQ(3.0F, destination->m_FloatValues[0]);
    EXPECT_EQ(8.0F, destination->m_FloatValues[1]);
    ValueArrayCopy(destination, source);
    EXPECT_EQ(3.0F, source->m_FloatValues[0]);
}

TEST_F(ValueArrayFixture, Blend_WeightsSignsIntsAndDefaults)
{
    const ValueArrayConstant* c = Layout({kValueQuaternion, kValueInt, kValueFloat, kValuePosition});
    ValueArray* a = Values(c);
    ValueArray* b = Values(c);
    ValueArray* out = Values(c);
    ValueArray* defaults = Values(c);
    ValueArrayMask* all = Mask(c, true);
    ValueArrayMask* outMask = Mask(c, true);
    ValueArrayWeight* weights = Weight(c);
    const math::float4 q = math::normalize(math::float4(0.1F, 0.7F, -0.2F, 0.6F));
    a->m_QuaternionValues[0] = q;
    b->m_QuaternionValues[0] = -q;
    a->m_IntValues[0] = 3;
    b->m_IntValues[0] = 7;
    a->m_FloatValues[0] = 2.0F;
    b->m_FloatValues[0] = 4.0F;

    struct Case
    {
        float wa, wb;
        int32_t expectedInt;
    };
    for (const Case& k : {Case{0.5F, 0.5F, 3}, Case{0.4F, 0.6F, 7}})
    {
        ValueArrayBlendBegin(outMask);
        ValueArrayBlendNode(out, weights, outMask, a, all, k.wa);
        ValueArrayBlendNode(out, weights, outMask, b, all, k.wb);
        ValueArrayBlendEnd(out, outMask, weights, nullptr);
        ExpectNear4(q, out->m_QuaternionValues[0], 1e-6F);
        EXPECT_EQ(k.expectedInt, out->m_IntValues[0]);
        EXPECT_NEAR(k.wa * 2.0F + k.wb * 4.0F, out->m_FloatValues[0], 1e-6F);
    }

    // A total weight of 0.25 takes 0.75 of the default.
    defaults->m_FloatValues[0] = 10.0F;
    defaults->m_PositionValues[0] = math::float4(4.0F, 0.0F, 0.0F, 0.0F);
    a->m_PositionValues[0] = math::float4(0.0F, 8.0F, 0.0F, 0.0F);
    ValueArrayBlendBegin(outMask);
    ValueArrayBlendNode(out, weights, outMask, a, all, 0.25F);
    ValueArrayBlendEnd(out, outMask, weights, defaults);
    EXPECT_NEAR(0.25F * 2.0F + 0.75F * 10.0F, out->m_FloatValues[0], 1e-6F);
    ExpectNear4(math::float4(3.0F, 2.0F, 0.0F, 0.0F), out->m_PositionValues[0], 1e-6F);

    // An input mask without the float leaves it out of the output mask.
    ValueArrayMask* none = Mask(c, false);
    ValueArrayBlendBegin(outMask);
    ValueArrayBlendNode(out, weights, outMask, a, none, 1.0F);
    EXPECT_FALSE(outMask->m_FloatValues[0]);
}

TEST_F(ValueArrayFixture, AddSubAndLoop_LayerAsTheirRulesSay)
{
    const ValueArrayConstant* c = Layout({kValueQuaternion, kValueInt, kValueFloat, kValuePosition});
    ValueArray* defaults = Values(c);
    ValueArray* in = Values(c);
    ValueArray* out = Values(c);
    ValueArrayMask* all = Mask(c, true);
    defaults->m_IntValues[0] = 1;
    defaults->m_FloatValues[0] = 2.0F;
    in->m_IntValues[0] = 9;
    in->m_FloatValues[0] = 6.0F;
    in->m_PositionValues[0] = math::float4(2.0F, 0.0F, 0.0F, 0.0F);

    // Override at 0.5: ints keep the base (0.5 is not above 0.5), floats mix.
    ValueArrayMask* untouched = Mask(c, true);
    ValueArrayAdd(defaults, in, all, 0.5F, false, out, untouched);
    EXPECT_EQ(1, out->m_IntValues[0]);
    EXPECT_NEAR(4.0F, out->m_FloatValues[0], 1e-6F);
    EXPECT_FALSE(untouched->m_FloatValues[0]);
    // Touched now: the base is the output, not the defaults.
    ValueArrayAdd(defaults, in, all, 0.75F, false, out, untouched);
    EXPECT_EQ(9, out->m_IntValues[0]);
    EXPECT_NEAR(0.75F * 6.0F + 0.25F * 4.0F, out->m_FloatValues[0], 1e-6F);

    // An additive quaternion scales only its vector part by the weight.
    const float angle = 1.2F;
    in->m_QuaternionValues[0] = math::float4(std::sin(angle / 2), 0.0F, 0.0F, std::cos(angle / 2));
    SetValueMask(untouched, true);
    ValueArrayAdd(defaults, in, all, 0.5F, true, out, untouched);
    const math::float4 expected = math::normalize(math::float4(0.5F * std::sin(angle / 2), 0.0F, 0.0F, std::cos(angle / 2)));
    ExpectNear4(expected, out->m_QuaternionValues[0], 1e-6F);
    EXPECT_NEAR(0.5F * 6.0F + 2.0F, out->m_FloatValues[0], 1e-6F);

    // Sub then add back restores the value.
    ValueArray* reference = Values(c);
    reference->m_QuaternionValues[0] = math::normalize(math::float4(0.0F, 0.3F, 0.0F, 0.9F));
    reference->m_FloatValues[0] = 1.0F;
    const math::float4 before = out->m_QuaternionValues[0];
    ValueArraySub(reference, out, all);
    EXPECT_NEAR(0.5F * 6.0F + 2.0F - 1.0F, out->m_FloatValues[0], 1e-6F);
    ExpectNear4(before, math::quatMul(reference->m_QuaternionValues[0], out->m_QuaternionValues[0]), 1e-6F);

    // The loop correction at t = 1 adds start - stop.
    ValueArray* start = Values(c);
    ValueArray* stop = Values(c);
    start->m_FloatValues[0] = 5.0F;
    stop->m_FloatValues[0] = 3.0F;
    start->m_PositionValues[0] = math::float4(1.0F, 1.0F, 0.0F, 0.0F);
    const float loopedFrom = out->m_FloatValues[0];
    const math::float4 positionFrom = out->m_PositionValues[0];
    ValueArrayLoop(start, stop, out, 1.0F, all);
    EXPECT_NEAR(loopedFrom + 2.0F, out->m_FloatValues[0], 1e-6F);
    ExpectNear4(positionFrom + math::float4(1.0F, 1.0F, 0.0F, 0.0F), out->m_PositionValues[0], 1e-6F);
}
