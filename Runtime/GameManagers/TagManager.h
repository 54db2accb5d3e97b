#pragma once
// The vocabularies that scenes and scripts refer to by number: tags (a game
// object's tag number and its name), the 32 layers (the names of the bits of
// a layer mask) and the sorting layers of 2D rendering (a unique ID that
// renderers store, and an order they sort by). The built-in tags and layers
// are the manager's own; the user's come from its serialized data and replace
// earlier ones on every read. Global manager 78 in manager-context slot 2.
//
// Threads: main thread.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Containers/stl_allocator.h"
#include "Runtime/GameManagers/GameManager.h"

struct SortingLayerEntry
{
    std::string name;
    uint32_t uniqueID = 1;  // 0 is the "Default" sorting layer

    DECLARE_SERIALIZE(SortingLayerEntry)
};

template<class TransferFunction>
void SortingLayerEntry::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(uniqueID, "uniqueID");
    transfer.Align();
}

class TagManager : public GlobalGameManager
{
public:
    enum
    {
        kLayerCount = 32,
        kFirstUserLayer = 8,
        kFirstUserTag = 20000,
        kLastUserTag = 30000,  // the highest tag number written back
    };
    static constexpr uint32_t kUndefinedTag = 0xFFFFFFFF;

    TagManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~TagManager() override;

    // Restores the built-in tags, layers and the single "Default" sorting layer.
    void Reset() override { RegisterDefaultTagsAndLayerMasks(); }
    bool ShouldIgnoreInGarbageDependencyTracking() override { return true; }
    virtual void Update() {}

    // The first registration of a name and of a number wins; a duplicate is logged.
    void RegisterTag(uint32_t tag, const std::string& name);
    void RegisterLayer(uint32_t layer, const std::string& name);

    // kUndefinedTag when the name is not registered.
    uint32_t StringToTag(const std::string& name) const;
    // The empty string when the number is not registered.
    const std::string& TagToString(uint32_t tag) const;
    // Possibly empty; an index of 32 or more logs an error and gives the empty string.
    const std::string& LayerToString(uint32_t layer) const;

    // 0 for the "Default" layer (ID 0) and for an ID no entry has; otherwise the
    // entry's position relative to "Default" (negative in front of it).
    int GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const;
    bool IsSortingLayerUniqueIDValid(uint32_t uniqueID) const;
    const std::vector<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    int GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }

    void RegisterDefaultTagsAndLayerMasks();
    // Puts a "Default" entry (ID 0) at the front when no entry has ID 0.
    void AddDefaultLayerIfNeeded();

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 78; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

private:
    template<class T>
    using ResourceAllocator = stl_allocator<T, kMemResource>;
    typedef std::map<std::string, uint32_t, std::less<std::string>, ResourceAllocator<std::pair<const std::string, uint32_t> > > StringToTagMap;
    typedef std::map<uint32_t, std::string, std::less<uint32_t>, ResourceAllocator<std::pair<const uint32_t, std::string> > > TagToStringMap;

    // The read passes share these steps; each takes what the pass read.
    void RegisterUserTags(const std::vector<std::string>& tags);
    void RegisterUserLayers(const std::vector<std::string>& layers);
    void FinishReadingSortingLayers();
    std::vector<std::string> GetUserTags() const;

    template<class TransferFunction>
    void TransferLayersVersion1(TransferFunction& transfer);

    StringToTagMap m_StringToTag;
    TagToStringMap m_TagToString;
    StringToTagMap m_StringToLayer;
    std::string m_LayerNames[kLayerCount];
    std::vector<SortingLayerEntry> m_SortingLayers;
    int m_DefaultSortingLayerIndex = 0;
};

// The manager in slot 2, which start-up requires.
TagManager& GetTagManager();
TagManager* GetTagManagerPtr();

void RegisterClass_TagManager();

// Whether the stored data of the open field has a child of that name; for
// the passes that do not read stored data, always true.
template<class TransferFunction>
bool HasStoredField(TransferFunction& transfer, const char* name)
{
    if constexpr (std::is_same<TransferFunction, SafeBinaryRead>::value)
    {
        for (TypeTreeIterator child = transfer.GetCurrentType().Children(); !child.IsNull(); child = child.Next())
        {
            if (child.Name() == name)
                return true;
        }
        return false;
    }
    else
    {
        (void)transfer;
        (void)name;
        return true;
    }
}

template<class TransferFunction>
void TagManager::TransferLayersVersion1(TransferFunction& transfer)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
    {
        char name[32];
        std::snprintf(name, sizeof(name), layer < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", layer);
        const bool present = HasStoredField(transfer, name);
        std::string value = m_LayerNames[layer];
        transfer.Transfer(value, name);
        if (present && layer >= kFirstUserLayer)
            RegisterLayer((uint32_t)layer, value);
    }
}

template<class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(2);
    const int kVectorMetaFlags = 0x800;
    if (transfer.IsReading())
    {
        RegisterDefaultTagsAndLayerMasks();

        std::vector<std::string> tags;
        const bool tagsPresent = HasStoredField(transfer, "tags");
        transfer.Transfer(tags, "tags", kVectorMetaFlags);
        if (tagsPresent)
            RegisterUserTags(tags);

        if (transfer.IsOldVersion(1))
            TransferLayersVersion1(transfer);
        else
        {
            std::vector<std::string> layers(m_LayerNames, m_LayerNames + kLayerCount);
            const bool layersPresent = HasStoredField(transfer, "layers");
            transfer.Transfer(layers, "layers", kVectorMetaFlags);
            if (layersPresent)
                RegisterUserLayers(layers);
        }

        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
        FinishReadingSortingLayers();
    }
    else
    {
        std::vector<std::string> tags = GetUserTags();
        std::vector<std::string> layers(m_LayerNames, m_LayerNames + kLayerCount);
        transfer.Transfer(tags, "tags", kVectorMetaFlags);
        transfer.Transfer(layers, "layers", kVectorMetaFlags);
        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    }
}
