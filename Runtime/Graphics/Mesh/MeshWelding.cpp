#include "Runtime/Graphics/Mesh/MeshWelding.h"

#include <cmath>
#include <cstring>

#include "Runtime/Logging/LogAssert.h"

namespace
{
    inline uint32_t FloatBits(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return bits;
    }

    inline uint32_t HashPosition(const Vector3f& p, uint32_t bucketMask)
    {
        uint32_t h = FloatBits(p.x) + 11u * FloatBits(p.y) - 17u * FloatBits(p.z);
        h &= 0x7FFFFFFFu;
        return (h ^ (h >> 12) ^ (h >> 22)) & bucketMask;
    }

    inline bool SameInfluence(const BoneInfluence& a, const BoneInfluence& b)
    {
        for (int i = 0; i < 4; ++i)
            if (std::fabs(a.weight[i] - b.weight[i]) > 1e-6F || a.boneIndex[i] != b.boneIndex[i])
                return false;
        return true;
    }
}

bool WeldVertexArray(dynamic_array<Vector3f>& positions, dynamic_array<BoneInfluence>& influences, dynamic_array<uint16_t>& indices,
                     dynamic_array<uint16_t>& remap)
{
    const uint32_t n = (uint32_t)positions.size();
    Assert(n <= 65536);
    Assert(influences.empty() || influences.size() == n);
    const bool withInfluences = !influences.empty();

    uint32_t buckets = 1;
    while (buckets < n)
        buckets <<= 1;
    dynamic_array<int32_t> heads(kMemTempAlloc), next(kMemTempAlloc);
    heads.resize_initialized(buckets, -1);
    next.resize_uninitialized(n);
    remap.resize_uninitialized(n);

    Vector3f* position = positions.data();
    BoneInfluence* influence = influences.data();
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const Vector3f p = position[i];
        const uint32_t bucket = HashPosition(p, buckets - 1);
        int32_t match = heads[bucket];
        for (; match >= 0; match = next[match])
        {
            // Bit patterns, not float equality: -0.0 hashes with +0.0 but
            // must stay a vertex of its own.
            if (std::memcmp(&position[match], &p, sizeof(Vector3f)) == 0 &&
                (!withInfluences || SameInfluence(influence[match], influence[i])))
                break;
        }
        if (match >= 0)
        {
            remap[i] = (uint16_t)match;
            continue;
        }
        remap[i] = (uint16_t)kept;
        position[kept] = p;
        if (withInfluences)
            influence[kept] = influence[i];
        next[kept] = heads[bucket];
        heads[bucket] = (int32_t)kept;
        ++kept;
    }

    if (kept == n)
        return false;
    positions.resize_uninitialized(kept);
    if (withInfluences)
        influences.resize_uninitialized(kept);
    for (uint16_t& index : indices)
        if (index < n)
            index = remap[index];
    return true;
}

bool WeldVertexArray(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap)
{
    dynamic_array<BoneInfluence> noInfluences(kMemDynamicArray);
    return WeldVertexArray(positions, noInfluences, indices, remap);
}
