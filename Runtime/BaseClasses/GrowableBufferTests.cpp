#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GrowableBuffer.h"

TEST(GrowableBuffer, Copy_CarriesTheSizesAndTheUsedBytes)
{
    GrowableBuffer source;
    const char bytes[] = "command list bytes";
    ASSERT_TRUE(source.Append(bytes, sizeof(bytes)));
    ASSERT_TRUE(source.Reserve(1000));
    source.SetWatermark(7);

    GrowableBuffer copy(source);
    EXPECT_NE(source.GetData(), copy.GetData());
    EXPECT_EQ(source.GetReservedSize(), copy.GetReservedSize());
    EXPECT_EQ(sizeof(bytes), copy.GetUsedSize());
    EXPECT_EQ(7u, copy.GetWatermark());
    EXPECT_EQ(0, std::memcmp(bytes, copy.GetData(), sizeof(bytes)));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(copy.GetData()) % 64);
}

TEST(GrowableBuffer, Append_GrowsAndKeepsEarlierBytes)
{
    GrowableBuffer buffer;
    EXPECT_EQ(nullptr, buffer.GetData());
    GrowableBuffer emptyCopy(buffer);
    EXPECT_EQ(nullptr, emptyCopy.GetData());

    for (uint32_t i = 0; i < 1000; ++i)
        ASSERT_TRUE(buffer.Append(&i, sizeof(i)));
    EXPECT_EQ(4000u, buffer.GetUsedSize());
    EXPECT_GE(buffer.GetReservedSize(), 4000u);
    const uint32_t* values = static_cast<const uint32_t*>(buffer.GetData());
    for (uint32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(i, values[i]);
    EXPECT_FALSE(buffer.Append(values, ~(size_t)0)) << "an overflowing size is refused";
    EXPECT_EQ(4000u, buffer.GetUsedSize());
}
