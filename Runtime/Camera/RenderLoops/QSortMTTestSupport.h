#pragma once
// Test and benchmark code only: 40-byte forward pass records carrying the
// opaque forward sort keys, the order on those keys and the order that ends
// with the object index, and inputs in four orders.

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace QSortMTTestSupport
{
    // A forward pass record as the opaque sorter sees it: 40 bytes.
    struct PassRecord
    {
        uint32_t layering;
        int32_t queue;
        uint32_t passWord;  // bit 24: first pass of the object; bits 0-7 the pass index
        float distance;
        uint32_t lightmaps;
        int32_t staticBatch;
        int32_t shader;
        int32_t material;
        uint32_t priority;
        int32_t objectIndex;
    };
    static_assert(sizeof(PassRecord) == 40);

    // The opaque forward order without its last key, so equal keys stay equal.
    inline bool KeysLess(const PassRecord& a, const PassRecord& b)
    {
        if (a.layering != b.layering)
            return a.layering < b.layering;
        if (a.queue != b.queue)
            return a.queue < b.queue;
        const uint32_t firstA = a.passWord & (1u << 24), firstB = b.passWord & (1u << 24);
        if (firstA != firstB)
            return firstA > firstB;
        if (a.lightmaps != b.lightmaps)
            return a.lightmaps < b.lightmaps;
        if (a.staticBatch != b.staticBatch)
            return a.staticBatch > b.staticBatch;
        if (a.shader != b.shader)
            return a.shader < b.shader;
        if (a.material != b.material)
            return a.material < b.material;
        if ((a.passWord & 0xFF) != (b.passWord & 0xFF))
            return (a.passWord & 0xFF) < (b.passWord & 0xFF);
        if (a.distance != b.distance)
            return a.distance > b.distance;
        return a.priority > b.priority;
    }

    // Ends with the object index, as the forward sorters do: a total order.
    struct ForwardSorter
    {
        bool operator()(const PassRecord& a, const PassRecord& b) const
        {
            if (KeysLess(a, b))
                return true;
            if (KeysLess(b, a))
                return false;
            return a.objectIndex < b.objectIndex;
        }
    };

    enum Order { kRandom, kSorted, kReversed, kAllEqual };
    const char* const kOrderNames[] = { "Random", "Sorted", "Reversed", "AllEqual" };

    // Few distinct values per key, so that many records tie on the keys.
    inline std::vector<PassRecord> MakeRecords(int n, Order order)
    {
        std::mt19937 random(1234u + (unsigned)n);
        std::vector<PassRecord> records((size_t)n);
        for (int i = 0; i < n; ++i)
        {
            PassRecord& r = records[(size_t)i];
            r = PassRecord{ 0, 2000, 0, -1.0F, 0xFFFFFFFFu, 0, 7, 9, 0, i };
            if (order == kAllEqual)
                continue;
            r.layering = 0x80008000u + random() % 2;
            r.queue = 2000 + (int)(random() % 3);
            r.passWord = (random() % 2 ? 1u << 24 : 0u) | random() % 2;
            r.distance = -(float)(random() % 50);
            r.lightmaps = random() % 2 ? 0xFFFFFFFFu : 0x00010002u;
            r.staticBatch = (int)(random() % 3);
            r.shader = (int)(random() % 4);
            r.material = (int)(random() % 4);
            r.priority = random() % 2;
        }
        std::shuffle(records.begin(), records.end(), random);
        if (order == kSorted || order == kReversed)
            std::sort(records.begin(), records.end(), ForwardSorter());
        if (order == kReversed)
            std::reverse(records.begin(), records.end());
        return records;
    }

}
