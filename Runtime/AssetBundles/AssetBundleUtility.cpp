#include "Runtime/AssetBundles/AssetBundleUtility.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameManagers/BuildSettings.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingManagerSeam.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    Hash128 ToHash(const uint32_t (&words)[4])
    {
        Hash128 hash;
        for (int i = 0; i < 4; ++i)
            hash.hashData.u32[i] = words[i];
        return hash;
    }

    // Loads the objects the entry needs first: its preload slice ordered
    // against the bundle's dependencies.
    void ForcePreload(const AssetBundle& bundle, const AssetBundle::AssetInfo& info, bool scriptsOnly)
    {
        dynamic_array<int> ids(kMemTempAlloc);
        bundle.GetPreloadSlice(info, ids);
        GetAssetBundleManager().CollectPreloadData(bundle.m_Dependencies, ids, scriptsOnly);
        for (int id : ids)
            (void)static_cast<Object*>(PPtr<Object>(id));
    }

    // The object's managed class is its class ID's entry of the class-ID table
    // (its own class, or its nearest native ancestor's); without open
    // assemblies no object has one.
    bool IsOfClass(const Object& object, ScriptingClassPtr type)
    {
        ScriptingManagerInterface* manager = GetScriptingManagerInterface();
        ScriptingClassPtr klass = manager != nullptr ? manager->ClassIDToScriptingClass(object.GetClassID()) : nullptr;
        return type != nullptr && klass != nullptr && scripting_class_is_subclass_of(klass, type);
    }

    void LoadEntries(AssetBundle& bundle, AssetBundle::range entries, ScriptingClassPtr type, bool firstOnly, dynamic_array<Object*>& objects)
    {
        for (auto entry = entries.first; entry != entries.second; ++entry)
        {
            ForcePreload(bundle, entry->second, true);
            Object* object = entry->second.asset;
            if (object == nullptr || !IsOfClass(*object, type))
                continue;
            ForcePreload(bundle, entry->second, false);
            objects.push_back(object);
            if (firstOnly)
                return;
        }
    }
}

bool TestAssetBundleCompatibility(const AssetBundle& bundle, const std::string& bundleName, std::string& error)
{
    if (bundle.m_RuntimeCompatibility != 0)
        return true;
    error = Format("The AssetBundle '%s' could not be loaded because it is not compatible with this newer version of the Zuvev runtime. "
                   "Rebuild the AssetBundle to fix this error.",
                   bundleName.c_str());
    return false;
}

bool TestAssetBundleCompatibility(const std::string& filePath, const std::string& bundleName, std::string& error)
{
    SerializedFile* file = GetPersistentManager().GetSerializedFileInternal(filePath);
    if (file == nullptr || file->HasTypeTrees())
        return true;
    const BuildSettings* settings = GetBuildSettingsPtr();
    for (const auto& entry : file->GetTypes())
    {
        const bool script = IsTypeIDScript(entry.first);
        Hash128 expected;
        if (settings != nullptr)
            expected = script ? settings->GetHashOfScript(ToHash(entry.second.m_ScriptID)) : settings->GetHashOfClass(entry.first);
        if (ToHash(entry.second.m_OldTypeHash) == expected)
            continue;
        if (script)
            error = Format("The AssetBundle '%s' could not be loaded because it references scripts that are not compatible with the currently "
                           "loaded ones. Rebuild the AssetBundle to fix this error.",
                           bundleName.c_str());
        else
            error = Format("The AssetBundle '%s' could not be loaded because it contains run-time classes of incompatible version. "
                           "Rebuild the AssetBundle to fix this error.",
                           bundleName.c_str());
        return false;
    }
    return true;
}

std::string GetAssetBundlePrefix(const std::string& path)
{
    if (BeginsWith(path, "CustomAssetBundle") || BeginsWith(path, "CAB"))
        return path + "/";
    if (BeginsWith(path, "BuildPlayer"))
        return DeletePathNameExtension(GetLastPathNameComponent(path)) + "/";
    return std::string();
}

std::string GetAbsoluteAssetBundlePrefix(const std::string& path)
{
    return "archive:/" + GetAssetBundlePrefix(path);
}

void UnloadAssetBundleFileStreams(const std::vector<std::string>& paths)
{
    PersistentManager& persistent = GetPersistentManager();
    for (const std::string& path : paths)
        persistent.UnloadStream(path, true);
}

void GetAllSceneNamesFromAssetBundle(const AssetBundle& bundle, std::vector<std::string>& names)
{
    if (!bundle.m_IsStreamedSceneAssetBundle)
        return;
    for (const auto& entry : bundle.m_Container)
        names.push_back(DeletePathNameExtension(GetLastPathNameComponent(std::string_view(entry.first.data(), entry.first.size()))));
}

Object* LoadNamedObjectFromAssetBundle(AssetBundle& bundle, const std::string& name, ScriptingClassPtr type)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    LoadEntries(bundle, bundle.GetPathRange(name), type, true, objects);
    return objects.empty() ? nullptr : objects[0];
}

void LoadAssetWithSubAssetFromAssetBundle(AssetBundle& bundle, const std::string& name, ScriptingClassPtr type, dynamic_array<Object*>& objects)
{
    LoadEntries(bundle, name.empty() ? bundle.GetAll() : bundle.GetPathRange(name), type, false, objects);
}
