#pragma once
// For tests: the tag manager's stored form of the current version and its
// read through the streamed reader, so that a test gives a manager its user
// tags, layers and sorting layers the way loading would.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"

struct TagManagerData
{
    std::vector<std::string> tags;
    std::vector<std::string> layers;
    std::vector<SortingLayerEntry> sortingLayers;
    static const char* GetTypeString() { return "TagManager"; }
    template<class TF>
    void Transfer(TF& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(tags, "tags", 0x800);
        transfer.Transfer(layers, "layers", 0x800);
        transfer.Transfer(sortingLayers, "m_SortingLayers");
    }
};

inline SortingLayerEntry MakeSortingLayerEntry(const char* name, uint32_t uniqueID)
{
    SortingLayerEntry entry;
    entry.name = name;
    entry.uniqueID = uniqueID;
    return entry;
}

// Writes the data and reads it into the manager; false when the read did not
// end where the stream does.
inline bool ReadStoredTagManager(TagManager& manager, TagManagerData& data) { return ReadStoredLayoutInto(manager, data); }

// Only the sorting layers, in this order (no user tags or layers).
inline bool ReadStoredSortingLayers(TagManager& manager, std::vector<SortingLayerEntry> sortingLayers)
{
    TagManagerData data;
    data.sortingLayers = std::move(sortingLayers);
    return ReadStoredTagManager(manager, data);
}

// Two sorting layers, "Default" and "Front" (ID kFrontSortingLayerID), in
// both orders, with the value "Front" then has: 1 behind "Default", -1 in
// front of it. "Default" is 0 either way.
constexpr uint32_t kFrontSortingLayerID = 7;
struct SortingLayerOrder
{
    std::vector<SortingLayerEntry> layers;
    int frontValue;
};
inline std::vector<SortingLayerOrder> TwoSortingLayersInBothOrders()
{
    const SortingLayerEntry defaultLayer = MakeSortingLayerEntry("Default", 0);
    const SortingLayerEntry front = MakeSortingLayerEntry("Front", kFrontSortingLayerID);
    return {{{defaultLayer, front}, 1}, {{front, defaultLayer}, -1}};
}
