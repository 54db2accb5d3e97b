#pragma once
// A set of property-name words, sorted and unique: the names a program or a
// pass reads.
//
// Threads: its owner's.

#include <algorithm>
#include <cstdint>
#include <vector>

struct PropertyNamesSet
{
    std::vector<int32_t> names;

    void insert(int32_t id)
    {
        auto at = std::lower_bound(names.begin(), names.end(), id);
        if (at == names.end() || *at != id)
            names.insert(at, id);
    }
    bool contains(int32_t id) const { return std::binary_search(names.begin(), names.end(), id); }
    size_t size() const { return names.size(); }
};
