#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Mesh/MeshWelding.h"

namespace
{
    template<class T>
    dynamic_array<T> Array(std::initializer_list<T> values)
    {
        dynamic_array<T> array(kMemDynamicArray);
        for (const T& value : values)
            array.push_back(value);
        return array;
    }

    template<class T>
    std::vector<T> Vector(const dynamic_array<T>& array) { return std::vector<T>(array.begin(), array.end()); }

    BoneInfluence Influence(float w0, int bone)
    {
        BoneInfluence influence = { { w0, 1.0F - w0, 0, 0 }, { bone, 1, 0, 0 } };
        return influence;
    }
}

TEST(MeshWelding, EqualPositionsMergeIntoTheFirst_AndIndicesFollowTheRemap)
{
    dynamic_array<Vector3f> positions = Array<Vector3f>({ {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 3, 4}, {1, 0, 0} });
    dynamic_array<uint16_t> indices = Array<uint16_t>({ 0, 1, 2, 2, 3, 4 });
    dynamic_array<uint16_t> remap(kMemDynamicArray);
    EXPECT_TRUE(WeldVertexArray(positions, indices, remap));
    EXPECT_EQ(std::vector<Vector3f>({ {0, 0, 0}, {1, 0, 0}, {2, 3, 4} }), Vector(positions));
    EXPECT_EQ(std::vector<uint16_t>({ 0, 1, 0, 0, 2, 1 }), Vector(indices));
    EXPECT_EQ(std::vector<uint16_t>({ 0, 1, 0, 2, 1 }), Vector(remap));
}

TEST(MeshWelding, WithoutDuplicatesNothingChanges_AndSignedZerosStayApart)
{
    dynamic_array<Vector3f> positions = Array<Vector3f>({ {0, 0, 0}, {-0.0F, 0, 0}, {0, -0.0F, 0}, {5, 5, 5} });
    dynamic_array<uint16_t> indices = Array<uint16_t>({ 3, 2, 1, 0 });
    dynamic_array<uint16_t> remap(kMemDynamicArray);
    EXPECT_FALSE(WeldVertexArray(positions, indices, remap));
    EXPECT_EQ(4u, positions.size());
    EXPECT_EQ(std::vector<uint16_t>({ 3, 2, 1, 0 }), Vector(indices));
    EXPECT_EQ(std::vector<uint16_t>({ 0, 1, 2, 3 }), Vector(remap));

    dynamic_array<Vector3f> none(kMemDynamicArray);
    dynamic_array<uint16_t> noIndices(kMemDynamicArray);
    EXPECT_FALSE(WeldVertexArray(none, noIndices, remap));
    EXPECT_TRUE(remap.empty());
}

TEST(MeshWelding, InfluencesMergeOnlyWithinTheWeightToleranceAndWithEqualBones)
{
    const struct { BoneInfluence second; bool merged; } cases[] = {
        { Influence(0.5F + 1e-7F, 0), true },
        { Influence(0.51F, 0), false },
        { Influence(0.5F, 2), false },
    };
    for (const auto& c : cases)
    {
        dynamic_array<Vector3f> positions = Array<Vector3f>({ {1, 2, 3}, {1, 2, 3} });
        dynamic_array<BoneInfluence> influences = Array<BoneInfluence>({ Influence(0.5F, 0), c.second });
        dynamic_array<uint16_t> indices = Array<uint16_t>({ 0, 1 });
        dynamic_array<uint16_t> remap(kMemDynamicArray);
        EXPECT_EQ(c.merged, WeldVertexArray(positions, influences, indices, remap));
        EXPECT_EQ(c.merged ? 1u : 2u, positions.size());
        EXPECT_EQ(positions.size(), influences.size());
        EXPECT_EQ(std::vector<uint16_t>({ 0, (uint16_t)(c.merged ? 0 : 1) }), Vector(indices));
    }
}

TEST(MeshWelding, AFullSixteenBitArrayWeldsItsRepeats)
{
    // 65536 vertices, every position twice: the remap and the table reach their limits.
    dynamic_array<Vector3f> positions(kMemDynamicArray);
    dynamic_array<uint16_t> indices(kMemDynamicArray);
    for (uint32_t i = 0; i < 65536; ++i)
    {
        positions.push_back(Vector3f((float)(i % 32768), 1.0F, -2.0F));
        indices.push_back((uint16_t)(65535 - i));
    }
    dynamic_array<uint16_t> remap(kMemDynamicArray);
    EXPECT_TRUE(WeldVertexArray(positions, indices, remap));
    ASSERT_EQ(32768u, positions.size());
    for (uint32_t i = 0; i < 65536; ++i)
        ASSERT_EQ((uint16_t)((65535 - i) % 32768), indices[i]) << i;
    EXPECT_EQ(Vector3f(32767, 1, -2), positions[32767]);
}
