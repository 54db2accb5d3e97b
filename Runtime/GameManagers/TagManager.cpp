#include "Runtime/GameManagers/TagManager.h"

#include <algorithm>

namespace
{
    const std::string kEmptyString;

    void LogAbout(const TagManager& manager, const std::string& message)
    {
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kLog, manager.GetInstanceID());
    }

    struct BuiltinName
    {
        uint32_t number;
        const char* name;
    };

    // In registration order.
    const BuiltinName kBuiltinTags[] = {
        {0, "Untagged"}, {1, "Respawn"}, {2, "Finish"}, {3, "EditorOnly"},
        {5, "MainCamera"}, {7, "GameController"}, {6, "Player"},
    };
    const BuiltinName kBuiltinLayers[] = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
    };
}

TagManager::TagManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

TagManager::~TagManager()
{
}

void TagManager::RegisterTag(uint32_t tag, const std::string& name)
{
    if (!m_StringToTag.insert(std::make_pair(name, tag)).second && !name.empty())
        LogAbout(*this, "Default GameObject Tag: " + name + " already registered");
    if (!m_TagToString.insert(std::make_pair(tag, name)).second)
        LogAbout(*this, "Default GameObject Tag for name: " + name + " already registered");
}

void TagManager::RegisterLayer(uint32_t layer, const std::string& name)
{
    AssertMsg(layer < kLayerCount, "Layer index out of bounds");
    if (layer >= kLayerCount)
        return;
    if (!m_StringToLayer.insert(std::make_pair(name, layer)).second && !name.empty())
        LogAbout(*this, "Default GameObject BitMask: " + name + " already registered");
    if (!m_LayerNames[layer].empty())
        LogAbout(*this, "Default GameObject BitMask for name: " + name + " already registered");
    else
        m_LayerNames[layer] = name;
}

uint32_t TagManager::StringToTag(const std::string& name) const
{
    StringToTagMap::const_iterator found = m_StringToTag.find(name);
    return found != m_StringToTag.end() ? found->second : kUndefinedTag;
}

const std::string& TagManager::TagToString(uint32_t tag) const
{
    TagToStringMap::const_iterator found = m_TagToString.find(tag);
    return found != m_TagToString.end() ? found->second : kEmptyString;
}

const std::string& TagManager::LayerToString(uint32_t layer) const
{
    if (layer >= kLayerCount)
    {
        ErrorString("Layer index out of bounds");
        return kEmptyString;
    }
    return m_LayerNames[layer];
}

int TagManager::GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == uniqueID)
            return (int)i - m_DefaultSortingLayerIndex;
    }
    return 0;
}

bool TagManager::IsSortingLayerUniqueIDValid(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return true;
    return std::any_of(m_SortingLayers.begin(), m_SortingLayers.end(),
                       [uniqueID](const SortingLayerEntry& entry) { return entry.uniqueID == uniqueID; });
}

void TagManager::RegisterDefaultTagsAndLayerMasks()
{
    m_StringToTag.clear();
    m_TagToString.clear();
    m_StringToLayer.clear();
    for (std::string& name : m_LayerNames)
        name.clear();
    m_SortingLayers.clear();
    AddDefaultLayerIfNeeded();

    for (const BuiltinName& tag : kBuiltinTags)
        RegisterTag(tag.number, tag.name);
    for (const BuiltinName& layer : kBuiltinLayers)
        RegisterLayer(layer.number, layer.name);
}

void TagManager::AddDefaultLayerIfNeeded()
{
    const bool hasDefault = std::any_of(m_SortingLayers.begin(), m_SortingLayers.end(),
                                        [](const SortingLayerEntry& entry) { return entry.uniqueID == 0; });
    if (hasDefault)
        return;
    SortingLayerEntry defaultLayer;
    defaultLayer.name = "Default";
    defaultLayer.uniqueID = 0;
    m_SortingLayers.insert(m_SortingLayers.begin(), defaultLayer);
    m_DefaultSortingLayerIndex = 0;
}

void TagManager::RegisterUserTags(const std::vector<std::string>& tags)
{
    uint32_t next = kFirstUserTag;
    for (const std::string& name : tags)
    {
        if (!name.empty())
            RegisterTag(next++, name);
    }
}

void TagManager::RegisterUserLayers(const std::vector<std::string>& layers)
{
    const size_t end = std::min(layers.size(), (size_t)kLayerCount);
    for (size_t layer = kFirstUserLayer; layer < end; ++layer)
        RegisterLayer((uint32_t)layer, layers[layer]);
}

void TagManager::FinishReadingSortingLayers()
{
    AddDefaultLayerIfNeeded();
    m_DefaultSortingLayerIndex = 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == 0)
        {
            m_DefaultSortingLayerIndex = (int)i;
            break;
        }
    }
}

std::vector<std::string> TagManager::GetUserTags() const
{
    std::vector<std::string> tags;
    for (TagToStringMap::const_iterator it = m_TagToString.lower_bound(kFirstUserTag);
         it != m_TagToString.end() && it->first <= kLastUserTag; ++it)
        tags.push_back(it->second);
    return tags;
}

Object* TagManager::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<TagManager>(label, mode);
}

void TagManager::RegisterClass()
{
    RegisterManagerClass<TagManager, GlobalGameManager>("TagManager");
}

IMPLEMENT_OBJECT_SERIALIZE(TagManager)

TagManager& GetTagManager()
{
    return GetManagerFromContextOfType<TagManager>(ManagerContext::kTagManager);
}

TagManager* GetTagManagerPtr()
{
    return GetManagerPtrFromContextOfType<TagManager>(ManagerContext::kTagManager);
}

void RegisterClass_TagManager()
{
    RegisterInitializeClassCallback(TagManager::GetClassIDStatic(), &TagManager::RegisterClass, nullptr, nullptr, nullptr);
}
