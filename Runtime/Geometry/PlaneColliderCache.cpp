#include "Runtime/Geometry/PlaneColliderCache.h"

#include "External/MurmurHash/MurmurHash.h"

#include <cmath>
#include <cstring>

namespace
{
const uint64_t kCellHashSeed = 0xDEADBEEF186726FEull;

uint64_t HashCell(int32_t x, int32_t y, int32_t z)
{
    const int32_t cell[3] = {x, y, z};
    return MurmurHash64A(cell, (int)sizeof(cell), kCellHashSeed);
}

// floor(value) as a 32-bit cell coordinate; false for NaN, infinity and
// anything outside [-2^31, 2^31).
bool ToCellCoordinate(float value, int32_t& cell)
{
    const float c = std::floor(value);
    if (!(c >= -2147483648.0F && c < 2147483648.0F))
        return false;
    cell = (int32_t)c;
    return true;
}

// 0 x positive, 1 x zero or negative, 2 / 3 for y, 4 / 5 for z, by the axis
// of largest magnitude (ties go to x, then y).
uint64_t DirectionCode(const Vector3f& v)
{
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    if (ax >= ay && ax >= az)
        return v.x > 0.0F ? 0 : 1;
    if (ay >= az)
        return v.y > 0.0F ? 2 : 3;
    return v.z > 0.0F ? 4 : 5;
}
}

uint64_t PlaneColliderCache_dense_hashmap::GetEmptyKey()
{
    static const uint64_t key = HashCell(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF);
    return key;
}

uint64_t PlaneColliderCache_dense_hashmap::GetDeletedKey()
{
    static const uint64_t key = HashCell(0, 0, 0);
    return key;
}

PlaneColliderCache_dense_hashmap::PlaneColliderCache_dense_hashmap()
{
    m_Map.set_empty_key(GetEmptyKey());
    m_Map.set_deleted_key(GetDeletedKey());
}

bool PlaneColliderCache_dense_hashmap::CalculateKey(const Vector3f& position, const Vector3f& travel, float cellSize, uint64_t& key)
{
    int32_t x, y, z;
    if (!ToCellCoordinate(position.x / cellSize, x) || !ToCellCoordinate(position.y / (4.0F * cellSize), y) ||
        !ToCellCoordinate(position.z / cellSize, z))
        return false;

    key = HashCell(x, y, z) ^ DirectionCode(travel);
    // The map cannot hold its reserved keys (the origin cell with +x travel is
    // exactly the deleted key). A moved key may share an entry with another
    // cell, as any hash collision does.
    const uint64_t empty = GetEmptyKey();
    const uint64_t deleted = GetDeletedKey();
    while (key == empty || key == deleted)
        key = key * 0x9E3779B97F4A7C15ull + 1;
    return true;
}

bool PlaneColliderCache_dense_hashmap::Replace(const Vector3f& position, const Vector3f& travel, const Plane& plane,
                                               int32_t value1, int32_t value2, float cellSize)
{
    uint64_t key;
    if (!CalculateKey(position, travel, cellSize, key))
        return false;
    PlaneData& entry = m_Map[key];
    entry.m_Plane = plane;
    entry.m_Value1 = value1;
    entry.m_Value2 = value2;
    return true;
}

bool PlaneColliderCache_dense_hashmap::Find(const Vector3f& position, const Vector3f& travel, Plane& plane,
                                            int32_t& value1, int32_t& value2, float cellSize) const
{
    uint64_t key;
    if (!CalculateKey(position, travel, cellSize, key))
        return false;
    const Map::const_iterator it = m_Map.find(key);
    if (it == m_Map.end())
        return false;
    plane = it->second.m_Plane;
    value1 = it->second.m_Value1;
    value2 = it->second.m_Value2;
    return true;
}
