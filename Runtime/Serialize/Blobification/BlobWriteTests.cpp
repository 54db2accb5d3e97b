#include "Runtime/Serialize/Blobification/BlobWrite.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct BlobLeaf
{
    float x = 0;
    int32_t y = 0;
    DECLARE_SERIALIZE(BlobLeaf)
};
template<class TF>
void BlobLeaf::Transfer(TF& transfer)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
}

struct BlobHolder
{
    int32_t a = 0;
    OffsetPtr<BlobLeaf> leaf;
    DECLARE_SERIALIZE(BlobHolder)
};
template<class TF>
void BlobHolder::Transfer(TF& transfer)
{
    transfer.Transfer(a, "a");
    transfer.Transfer(leaf, "leaf");
}

struct BlobArrays
{
    int32_t a = 0;
    uint32_t firstCount = 0;
    OffsetPtr<int32_t> first;
    uint32_t secondCount = 0;
    OffsetPtr<int32_t> second;
    DECLARE_SERIALIZE(BlobArrays)
};
template<class TF>
void BlobArrays::Transfer(TF& transfer)
{
    transfer.Transfer(a, "a");
    OffsetPtrArrayTransfer<int32_t> firstArray{first, firstCount};
    transfer.Transfer(firstArray, "first");
    OffsetPtrArrayTransfer<int32_t> secondArray{second, secondCount};
    transfer.Transfer(secondArray, "second");
}

struct BlobSingleArray
{
    int32_t a = 0;
    uint32_t count = 0;
    OffsetPtr<int32_t> data;
    DECLARE_SERIALIZE(BlobSingleArray)
};
template<class TF>
void BlobSingleArray::Transfer(TF& transfer)
{
    transfer.Transfer(a, "a");
    OffsetPtrArrayTransfer<int32_t> array{data, count};
    transfer.Transfer(array, "data");
}

template<class T>
BlobWrite::container_type Write(T& root, BuildTargetPlatform target, bool reduce = false, uint32_t flags = 0)
{
    BlobWrite::container_type blob(kMemDefault);
    BlobWrite writer(blob, flags, target);
    writer.SetReduceCopy(reduce);
    writer.Transfer(root, "Base");
    return blob;
}

template<class T>
T At(const BlobWrite::container_type& blob, size_t position)
{
    T value;
    std::memcpy(&value, blob.data() + position, sizeof(T));
    return value;
}
}

TEST(BlobWrite, IsBuildTarget64BitBlob_OnlyForItsFourTargets)
{
    for (int target = -3; target < 40; ++target)
        EXPECT_EQ(target == -2 || target == 19 || target == 24 || target == 25, IsBuildTarget64BitBlob(target)) << target;
}

TEST(BlobWrite, NullOffsetPtr_StoresZeroAndAppendsNothing)
{
    BlobHolder holder;
    holder.a = 5;
    const BlobWrite::container_type blob = Write(holder, -2);
    ASSERT_EQ(16u, blob.size());
    EXPECT_EQ(5, At<int32_t>(blob, 0));
    EXPECT_EQ(0, At<int64_t>(blob, 8));
}

TEST(BlobWrite, OffsetPtrToStruct_PointsAtItsBlockAtTheAlignedEnd)
{
    struct Case
    {
        BuildTargetPlatform target;
        size_t pointerWidth;
        uint32_t flags;
    };
    const Case cases[] = {{-2, 8, 0}, {9, 4, 0}, {-2, 8, kSwapEndianess}, {9, 4, kSwapEndianess}};
    for (const Case& c : cases)
    {
        BlobLeaf leaf;
        leaf.x = 1.5F;
        leaf.y = 0x01020304;
        BlobHolder holder;
        holder.a = 7;
        holder.leaf.Set(&leaf);
        const BlobWrite::container_type blob = Write(holder, c.target, false, c.flags);
        const bool swap = c.flags != 0;
        ASSERT_EQ(24u, blob.size()) << c.target;
        int64_t offset = c.pointerWidth == 8 ? At<int64_t>(blob, 8) : At<int32_t>(blob, 8);
        if (swap)
            offset = c.pointerWidth == 8 ? (int64_t)__builtin_bswap64((uint64_t)offset) : (int32_t)__builtin_bswap32((uint32_t)offset);
        EXPECT_EQ(8, offset) << "from the pointer at 8 to the leaf at 16";
        if (c.pointerWidth == 4)
        {
            EXPECT_EQ(0, At<int32_t>(blob, 12)) << "a 32-bit pointer leaves the rest of its slot zero";
        }
        int32_t y = At<int32_t>(blob, 20);
        EXPECT_EQ(swap ? 0x04030201 : 0x01020304, y);
    }
}

TEST(BlobWrite, CopyReduction_FoldsEqualArraysIntoOneCopy)
{
    int32_t firstValues[] = {11, 12, 13};
    int32_t secondValues[] = {11, 12, 13};
    BlobArrays arrays;
    arrays.a = 1;
    arrays.firstCount = 3;
    arrays.first.Set(firstValues);
    arrays.secondCount = 3;
    arrays.second.Set(secondValues);
    // a 0..4, count 4..8, pointer 8..16, count 16..20, pointer 24..32; the first copy at 32.
    const BlobWrite::container_type plain = Write(arrays, -2);
    EXPECT_EQ(56u, plain.size());
    EXPECT_EQ(44 - 24, At<int64_t>(plain, 24));

    const BlobWrite::container_type reduced = Write(arrays, -2, true);
    ASSERT_EQ(44u, reduced.size()) << "as long as after the first copy";
    EXPECT_EQ(32 - 8, At<int64_t>(reduced, 8));
    EXPECT_EQ(32 - 24, At<int64_t>(reduced, 24)) << "the second pointer reaches back to the first copy";
    EXPECT_EQ(13, At<int32_t>(reduced, 40));
}

TEST(BlobWrite, CopyReduction_IgnoresCandidatesThatRunIntoThePointee)
{
    // The pointer's own high bytes (12..16) are zero, as are the pointee's:
    // a match at 12 would reach into the bytes that reduction cuts away.
    int32_t zeros[] = {0, 0};
    BlobSingleArray array;
    array.a = 1;
    array.count = 2;
    array.data.Set(zeros);
    const BlobWrite::container_type reduced = Write(array, -2, true);
    ASSERT_EQ(24u, reduced.size());
    EXPECT_EQ(16 - 8, At<int64_t>(reduced, 8));
    EXPECT_EQ(0, At<int64_t>(reduced, 16));
}

TEST(BlobWrite, EmptyOffsetPtrArray_WritesCountZeroAndAppendsNothing)
{
    BlobArrays arrays;
    arrays.a = 3;
    const BlobWrite::container_type blob = Write(arrays, 9);
    // a, count, pointer (4 bytes at 8), count at 12, pointer at 16: 20 rounded to 24.
    ASSERT_EQ(24u, blob.size());
    EXPECT_EQ(0u, At<uint32_t>(blob, 4));
    EXPECT_EQ(0, At<int32_t>(blob, 8));
    EXPECT_EQ(0, At<int32_t>(blob, 16));
}
