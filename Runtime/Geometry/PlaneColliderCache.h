#pragma once
// Caches collision planes in a sparse grid of cells so that particles moving
// through a cell in roughly the same direction reuse a plane found earlier by a
// physics query. Entries are shared per cell and dominant travel direction
// (exactness is traded for fewer queries). Owned by the particle collision
// module; not thread-safe.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Vector3.h"

#include <google/dense_hash_map>

#include <cstdint>
#include <functional>
#include <utility>

struct PlaneData
{
    Plane m_Plane;
    int32_t m_Value1;   // chosen by the caller (a collider reference)
    int32_t m_Value2;   // chosen by the caller (a flag word)
};

// The key is already a hash: it serves as its own.
struct UInt64HashFunctor
{
    size_t operator()(uint64_t key) const { return (size_t)key; }
};

class PlaneColliderCache_dense_hashmap
{
public:
    PlaneColliderCache_dense_hashmap();

    // Stores the entry for the cell and direction, replacing any earlier one.
    // Returns false (nothing stored) when the position or cell size gives no
    // cell: not finite, or a cell coordinate beyond the 32-bit range.
    bool Replace(const Vector3f& position, const Vector3f& travel, const Plane& plane,
                 int32_t value1, int32_t value2, float cellSize);
    // The stored entry for the cell and direction; false when there is none or
    // the position gives no cell.
    bool Find(const Vector3f& position, const Vector3f& travel, Plane& plane,
              int32_t& value1, int32_t& value2, float cellSize) const;

    size_t size() const { return m_Map.size(); }
    // Drops every entry.
    void Clear() { m_Map.clear(); }

    // The key of a position, travel vector and cell size (cells are four times
    // taller than wide). Keys that would equal one of the map's two reserved
    // slot keys are moved to another value. False when there is no cell.
    static bool CalculateKey(const Vector3f& position, const Vector3f& travel, float cellSize, uint64_t& key);

    // The reserved slot keys: the hashes of the cells (2^31 - 1, 2^31 - 1, 2^31 - 1)
    // and (0, 0, 0) without a direction code.
    static uint64_t GetEmptyKey();
    static uint64_t GetDeletedKey();

private:
    typedef google::dense_hash_map<uint64_t, PlaneData, UInt64HashFunctor, std::equal_to<uint64_t>,
                                   stl_allocator<std::pair<const uint64_t, PlaneData>, kMemParticles> > Map;
    Map m_Map;
};
