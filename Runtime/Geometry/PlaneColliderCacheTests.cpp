#include "Runtime/Geometry/PlaneColliderCache.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
bool Key(const Vector3f& p, const Vector3f& v, uint64_t& key, float cellSize = 1.0F)
{
    return PlaneColliderCache_dense_hashmap::CalculateKey(p, v, cellSize, key);
}

uint64_t KeyOf(const Vector3f& p, const Vector3f& v, float cellSize = 1.0F)
{
    uint64_t key = 0;
    EXPECT_TRUE(Key(p, v, key, cellSize));
    return key;
}
}

TEST(PlaneColliderCache, CalculateKey_CellsAreFourTimesTallerAndRoundDown)
{
    const Vector3f up(0, 1, 0);
    EXPECT_EQ(KeyOf(Vector3f(0.1F, 0.1F, 0.1F), up), KeyOf(Vector3f(0.9F, 3.9F, 0.9F), up));
    EXPECT_NE(KeyOf(Vector3f(0.1F, 0.1F, 0.1F), up), KeyOf(Vector3f(0.1F, 4.1F, 0.1F), up));
    // x = -0.5 is cell -1, not cell 0.
    EXPECT_EQ(KeyOf(Vector3f(-0.5F, 0, 0), up), KeyOf(Vector3f(-0.99F, 0, 0), up));
    EXPECT_NE(KeyOf(Vector3f(-0.5F, 0, 0), up), KeyOf(Vector3f(0.5F, 0, 0), up));
    // The cell size scales the grid.
    EXPECT_EQ(KeyOf(Vector3f(1.5F, 0, 0), up, 2.0F), KeyOf(Vector3f(0.5F, 7.9F, 0), up, 2.0F));
}

TEST(PlaneColliderCache, CalculateKey_DirectionCodesByDominantAxis)
{
    const Vector3f p(3.5F, 1.0F, -2.5F);
    struct Case { Vector3f a, b; bool same; };
    const Case cases[] = {
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), false},
        {Vector3f(1, 1, 0), Vector3f(1, 0, 0), true},     // a tie goes to x
        {Vector3f(0, 1, 1), Vector3f(0, 1, 0), true},     // then to y
        {Vector3f(0, 0, 0), Vector3f(-1, 0, 0), true},    // zero counts as x not positive
        {Vector3f(0, 0, 2), Vector3f(0, 0, -2), false},
        {Vector3f(0, 2, 1), Vector3f(0, -2, 1), false},
        {Vector3f(0.2F, -3, 1), Vector3f(0, -1, 0), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.same, KeyOf(p, c.a) == KeyOf(p, c.b)) << c.a.x << "," << c.a.y << "," << c.a.z;

    // The six codes of one cell are six distinct keys.
    const Vector3f directions[6] = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0),
                                    Vector3f(0, -1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, -1)};
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            EXPECT_NE(KeyOf(p, directions[i]), KeyOf(p, directions[j])) << i << " " << j;
}

TEST(PlaneColliderCache, ReservedKeyCells_AreStoredAndFoundLikeAnyOther)
{
    PlaneColliderCache_dense_hashmap cache;
    // The origin cell with +x travel hashes to exactly the deleted-slot key.
    // (The empty-slot key's cell lies past the last float below 2^31, where a
    // saturating conversion used to land; such positions are now rejected.)
    const float extreme = 2147483520.0F;   // the largest float below 2^31
    const Vector3f origin(0.5F, 0.5F, 0.5F);
    const Vector3f corner(extreme, extreme * 4.0F, extreme);
    const Vector3f plusX(1, 0, 0);
    uint64_t key;
    ASSERT_TRUE(Key(origin, plusX, key));
    EXPECT_NE(PlaneColliderCache_dense_hashmap::GetDeletedKey(), key);
    EXPECT_NE(PlaneColliderCache_dense_hashmap::GetEmptyKey(), key);

    EXPECT_TRUE(cache.Replace(origin, plusX, Plane(1, 0, 0, -1), 11, 12, 1.0F));
    EXPECT_TRUE(cache.Replace(Vector3f(0.2F, 0.2F, 0.2F), Vector3f(-1, 0, 0), Plane(0, 1, 0, -2), 21, 22, 1.0F));
    Plane plane;
    int32_t v1 = 0, v2 = 0;
    ASSERT_TRUE(cache.Find(Vector3f(0.7F, 3.0F, 0.1F), plusX, plane, v1, v2, 1.0F));
    EXPECT_EQ(11, v1);
    EXPECT_EQ(12, v2);
    EXPECT_EQ(-1.0F, plane.distance);
    ASSERT_TRUE(cache.Find(origin, Vector3f(-1, 0, 0), plane, v1, v2, 1.0F));
    EXPECT_EQ(21, v1);

    // The far corner of the range is a real cell.
    EXPECT_TRUE(cache.Replace(corner, plusX, Plane(0, 0, 1, 5), 31, 32, 1.0F));
    ASSERT_TRUE(cache.Find(corner, plusX, plane, v1, v2, 1.0F));
    EXPECT_EQ(31, v1);
    EXPECT_EQ(3u, cache.size());
}

TEST(PlaneColliderCache, Replace_OverwritesAndKeepsOneEntry)
{
    PlaneColliderCache_dense_hashmap cache;
    const Vector3f p(10.2F, -3.0F, 7.7F), v(0, 0, -1);
    EXPECT_TRUE(cache.Replace(p, v, Plane(1, 0, 0, 1), 1, 2, 0.5F));
    EXPECT_TRUE(cache.Replace(p, v, Plane(0, 1, 0, 3), 3, 4, 0.5F));
    Plane plane;
    int32_t v1, v2;
    ASSERT_TRUE(cache.Find(p, v, plane, v1, v2, 0.5F));
    EXPECT_EQ(3, v1);
    EXPECT_EQ(4, v2);
    EXPECT_EQ(3.0F, plane.distance);
    EXPECT_EQ(1u, cache.size());
    EXPECT_FALSE(cache.Find(p, Vector3f(0, 0, 1), plane, v1, v2, 0.5F));
}

TEST(PlaneColliderCache, NonFiniteOrOutOfRangePositions_AreRejected)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct { Vector3f p; float cellSize; } cases[] = {
        {Vector3f(nan, 0, 0), 1.0F},
        {Vector3f(0, nan, 0), 1.0F},
        {Vector3f(0, 0, inf), 1.0F},
        {Vector3f(-inf, 0, 0), 1.0F},
        {Vector3f(2147483648.0F, 0, 0), 1.0F},        // 2^31 overflows a 32-bit cell
        {Vector3f(0, 0, -2147483904.0F), 1.0F},       // below -2^31
        {Vector3f(0, 8589934592.0F, 0), 1.0F},        // 2^33 / 4 = 2^31
        {Vector3f(1e30F, 0, 0), 1e-10F},
        {Vector3f(1, 1, 1), 0.0F},                    // no grid at all
        {Vector3f(1, 1, 1), nan},
    };
    PlaneColliderCache_dense_hashmap cache;
    for (const auto& c : cases)
    {
        uint64_t key;
        EXPECT_FALSE(Key(c.p, Vector3f(1, 0, 0), key, c.cellSize)) << c.p.x << "," << c.p.y << "," << c.p.z;
        EXPECT_FALSE(cache.Replace(c.p, Vector3f(1, 0, 0), Plane(), 1, 1, c.cellSize));
        Plane plane;
        int32_t v1, v2;
        EXPECT_FALSE(cache.Find(c.p, Vector3f(1, 0, 0), plane, v1, v2, c.cellSize));
    }
    EXPECT_EQ(0u, cache.size());

    // The extremes of the range itself are cells.
    uint64_t key;
    EXPECT_TRUE(Key(Vector3f(-2147483648.0F, 0, 0), Vector3f(1, 0, 0), key));
    EXPECT_TRUE(Key(Vector3f(2147483520.0F, 0, 0), Vector3f(1, 0, 0), key));
}
