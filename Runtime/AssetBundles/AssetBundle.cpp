#include "Runtime/AssetBundles/AssetBundle.h"

#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const int kAssetBundleHideFlags = 61;
}

AssetBundle::AssetBundle(MemLabelIdentifier label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_RuntimeCompatibility(1)
    , m_IsStreamedSceneAssetBundle(false)
    , m_ArchiveReader(nullptr)
    , m_FolderIsCached(false)
{
    SetHideFlags(kAssetBundleHideFlags);
}

AssetBundle::~AssetBundle()
{
}

AssetBundle::range AssetBundle::GetPathRange(const std::string& path) const
{
    std::string lowered = ToLower(path);
    ConvertSeparatorsToZuvev(lowered);
    if (lowered.find('/') != std::string::npos)
        return m_Container.equal_range(ZuvevStr(lowered.c_str()));
    if (!GetPathNameExtension(lowered).empty())
    {
        for (const auto& entry : m_Container)
        {
            if (GetLastPathNameComponent(std::string_view(entry.first.data(), entry.first.size())) == lowered)
                return m_Container.equal_range(entry.first);
        }
        return m_Container.equal_range(ZuvevStr(lowered.c_str()));
    }
    return m_NameContainer.equal_range(ZuvevStr(lowered.c_str()));
}

void AssetBundle::GetPreloadSlice(const AssetInfo& info, dynamic_array<int>& output) const
{
    // The slice comes from the file: one that does not lie inside the table is not trusted.
    if (info.preloadIndex < 0 || info.preloadSize < 0 ||
        (uint64_t)info.preloadIndex + (uint64_t)info.preloadSize > (uint64_t)m_PreloadTable.size())
        return;
    for (int32_t i = 0; i < info.preloadSize; ++i)
        output.push_back(m_PreloadTable[(size_t)(info.preloadIndex + i)].GetInstanceID());
}

bool AssetBundle::GetPreloadData(int instanceID, dynamic_array<int>& output) const
{
    bool found = false;
    for (const auto& entry : m_Container)
    {
        if (entry.second.asset.GetInstanceID() != instanceID)
            continue;
        found = true;
        GetPreloadSlice(entry.second, output);
    }
    return found;
}

void AssetBundle::BuildNameContainerFromPathContainer()
{
    m_NameContainer.clear();
    for (const auto& entry : m_Container)
    {
        const std::string name = DeletePathNameExtension(GetLastPathNameComponent(std::string_view(entry.first.data(), entry.first.size())));
        m_NameContainer.insert(AssetMap::value_type(ZuvevStr(name.c_str()), entry.second));
    }
}

Object* AssetBundle::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
{
    return ProduceObject<AssetBundle>(label, mode);
}

void AssetBundle::RegisterClass()
{
    if (Object::ClassIDToRTTI(NamedObject::GetClassIDStatic()) == nullptr)
        NamedObject::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), NamedObject::GetClassIDStatic(), "AssetBundle", (int)sizeof(AssetBundle),
                          &AssetBundle::PRODUCE, false, false);
}

IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)

void RegisterClass_AssetBundle()
{
    RegisterInitializeClassCallback(AssetBundle::GetClassIDStatic(), &AssetBundle::RegisterClass, nullptr, nullptr, nullptr);
}
