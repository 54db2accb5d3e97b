#include "Runtime/zevuvaz/memory/Allocator.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/zevuvaz/ValueArray.h"
#include "Runtime/zevuvaz/memory/CountingAllocator.h"

using namespace zevuvaz;

namespace
{
struct Pointing
{
    OffsetPtr<float> target;
    OffsetPtr<float> none;
    float value;
};

size_t BlockCount(const memory::ChainedAllocator& chained)
{
    size_t count = 0;
    for (const memory::ChainedAllocator::Block* b = chained.FirstBlock(); b != nullptr; b = b->next)
        ++count;
    return count;
}
}

TEST(ZevuvazBlob, OffsetPtrCopiedWithItsTarget_PointsAtTheCopy_NullStaysNull)
{
    alignas(8) unsigned char first[sizeof(Pointing)];
    alignas(8) unsigned char second[sizeof(Pointing)];
    Pointing* a = new (first) Pointing();
    a->value = 2.5F;
    a->target.Set(&a->value);
    a->none.Set(nullptr);
    std::memcpy(second, first, sizeof(first));
    const Pointing* b = reinterpret_cast<const Pointing*>(second);
    EXPECT_EQ(&b->value, b->target.Get());
    EXPECT_EQ(2.5F, *b->target);
    EXPECT_EQ(nullptr, b->none.Get());
}

TEST(ZevuvazAllocators, InPlaceAllocator_FullBufferReturnsNullAndKeepsThePosition)
{
    alignas(16) unsigned char buffer[64];
    memory::InPlaceAllocator inPlace(buffer, sizeof(buffer));
    void* first = inPlace.Allocate(40, 16);
    EXPECT_EQ(buffer, first);
    EXPECT_EQ(40u, inPlace.Used());
    EXPECT_EQ(nullptr, inPlace.Allocate(40, 16));
    EXPECT_EQ(40u, inPlace.Used());
    EXPECT_EQ(buffer + 48, inPlace.Allocate(16, 16));
}

TEST(ZevuvazAllocators, ChainedAllocator_BlocksGrowAsTheRulesSay)
{
    memory::ChainedAllocator chained(4096);
    void* big = chained.Allocate(5000, 16);
    ASSERT_NE(nullptr, big);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(big) % 16);
    ASSERT_EQ(2u, BlockCount(chained));
    EXPECT_EQ(4096u, chained.FirstBlock()->capacity);
    EXPECT_EQ(5015u, chained.FirstBlock()->next->capacity);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(chained.FirstBlock()->data) % 16);

    // 5015 - 5000 bytes remain in the last block: 8 fits, 100 does not,
    // although the first block is still empty.
    EXPECT_NE(nullptr, chained.Allocate(8, 1));
    EXPECT_EQ(2u, BlockCount(chained));
    void* next = chained.Allocate(100, 4);
    EXPECT_EQ(3u, BlockCount(chained));
    EXPECT_EQ(4096u, chained.FirstBlock()->next->next->capacity);
    EXPECT_EQ(chained.FirstBlock()->next->next->data, next);

    chained.Reserve(0);
    EXPECT_EQ(3u, BlockCount(chained));
    chained.Reserve(10000);
    EXPECT_EQ(4u, BlockCount(chained));
    // The destructor frees the chain: the leak checker sees nothing left.
}

TEST(ZevuvazAllocators, ChainedAllocator_ReserveBeforeAnyBlockMakesExactlyThatCapacity)
{
    memory::ChainedAllocator chained(4096);
    chained.Reserve(100);
    ASSERT_EQ(1u, BlockCount(chained));
    EXPECT_EQ(100u, chained.FirstBlock()->capacity);
}

TEST(ZevuvazAllocators, CreateAndDestroy_SkipEmptyArraysAndFreeThroughTheirAllocator)
{
    memory::CountingAllocator counting;
    ValueArrayConstant* constant = CreateValueArrayConstant(kValueFloat, 3, counting);
    ValueArray* values = CreateValueArray(constant, counting);
    ASSERT_NE(nullptr, values);
    // The record and its one float array; the five empty slots stay null.
    EXPECT_EQ(0, counting.zeroSizeAllocations);
    EXPECT_EQ(0u, values->m_BoolCount);
    EXPECT_TRUE(values->m_BoolValues.IsNull());
    EXPECT_TRUE(values->m_QuaternionValues.IsNull());
    EXPECT_EQ(4u, counting.Live());

    DestroyValueArray(nullptr, counting);
    DestroyValueArrayConstant(nullptr, counting);
    EXPECT_EQ(4u, counting.Live());

    DestroyValueArray(values, counting);
    DestroyValueArrayConstant(constant, counting);
    EXPECT_EQ(0u, counting.Live());
    EXPECT_EQ(0, counting.foreignDeallocations);
}

namespace
{
template<class T>
T Read(const BlobWrite::container_type& blob, size_t at, bool swapped)
{
    T value;
    std::memcpy(&value, blob.data() + at, sizeof(T));
    if (swapped)
        SwapEndianBytes(value);
    return value;
}
}

TEST(ZevuvazBlob, BlobWriteOfAValueArray_LaysOutTheRecordThenEachArrayAtItsAlignment)
{
    memory::CountingAllocator counting;
    ValueArrayConstant* constant = CreateValueArrayConstant(kValueBool, 7, counting);
    ValueConstant* entries = constant->m_ValueArray.Get();
    const uint32_t types[7] = {kValueBool, kValueBool, kValueFloat, kValueFloat, kValueFloat, kValueQuaternion, kValueQuaternion};
    const uint32_t indices[7] = {0, 1, 0, 1, 2, 0, 1};
    for (int i = 0; i < 7; ++i)
    {
        entries[i].m_Type = types[i];
        entries[i].m_Index = indices[i];
    }
    ValueArray* values = CreateValueArray(constant, counting);
    values->m_BoolValues[1] = true;
    for (int i = 0; i < 3; ++i)
        values->m_FloatValues[i] = 1.5F + (float)i;
    values->m_QuaternionValues[1] = math::float4(0.5F, -0.5F, 0.25F, 0.75F);

    struct Case
    {
        BuildTargetPlatform target;
        uint32_t flags;
        // Where each slot's pointer field sits and where bools, floats and
        // quaternions land; the record's size.
        size_t pointerField[6];
        size_t bools, floats, quaternions, total;
    };
    const Case cases[] = {
        {-2, 0, {8, 24, 40, 56, 72, 88}, 96, 100, 112, 144},
        {-2, kSwapEndianess, {8, 24, 40, 56, 72, 88}, 96, 100, 112, 144},
        {9, 0, {8, 16, 24, 32, 40, 48}, 56, 60, 80, 112},
        {9, kSwapEndianess, {8, 16, 24, 32, 40, 48}, 56, 60, 80, 112},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " flags " << c.flags);
        const bool swapped = c.flags != 0;
        const bool wide = c.target == -2;
        BlobWrite::container_type blob(kMemDefault);
        BlobWrite writer(blob, c.flags, c.target);
        writer.Transfer(*values, "Base");
        ASSERT_EQ(c.total, blob.size());
        auto pointer = [&](int slot) {
            return wide ? Read<int64_t>(blob, c.pointerField[slot], swapped) : (int64_t)Read<int32_t>(blob, c.pointerField[slot], swapped);
        };
        EXPECT_EQ(2u, Read<uint32_t>(blob, 0, swapped));
        EXPECT_EQ((int64_t)(c.bools - c.pointerField[0]), pointer(0));
        EXPECT_EQ(0, pointer(1));
        EXPECT_EQ((int64_t)(c.floats - c.pointerField[2]), pointer(2));
        EXPECT_EQ(0, pointer(3));
        EXPECT_EQ((int64_t)(c.quaternions - c.pointerField[4]), pointer(4));
        EXPECT_EQ(0, pointer(5));
        EXPECT_EQ(1, blob[c.bools + 1]);
        EXPECT_EQ(2.5F, Read<float>(blob, c.floats + 4, swapped));
        EXPECT_EQ(0.75F, Read<float>(blob, c.quaternions + 16 + 12, swapped));
        EXPECT_EQ(1.0F, Read<float>(blob, c.quaternions + 12, swapped));

        if (c.target == -2 && !swapped)
        {
            alignas(16) unsigned char moved[256];
            std::memcpy(moved, blob.data(), blob.size());
            const ValueArray* copy = reinterpret_cast<const ValueArray*>(moved);
            EXPECT_TRUE(copy->m_BoolValues[1]);
            EXPECT_EQ(3.5F, copy->m_FloatValues[2]);
            EXPECT_EQ(-0.5F, copy->m_QuaternionValues[1].y());
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(copy->m_QuaternionValues.Get()) % 16);
        }
    }
    DestroyValueArray(values, counting);
    DestroyValueArrayConstant(constant, counting);
}
