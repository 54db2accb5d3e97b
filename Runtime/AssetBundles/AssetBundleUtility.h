#pragma once
// Free functions around loaded asset bundles: the compatibility tests a load
// runs, the "archive:/" prefixes of a bundle's files, the closing of its
// serialized files, its scene names and the loading of its assets by name
// and type.
//
// Threads: main thread (the compatibility tests run under the persistent
// manager's lock during a load's completion).

#include <string>
#include <vector>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class AssetBundle;
class Object;

// Bundle level: false, with the error text, for a bundle whose runtime
// compatibility is 0. Nothing is logged.
bool TestAssetBundleCompatibility(const AssetBundle& bundle, const std::string& bundleName, std::string& error);
// File level: a file with type trees passes; one without must store, for
// every type, the hash the build settings hold for that class or script.
// Call with the persistent manager locked.
bool TestAssetBundleCompatibility(const std::string& filePath, const std::string& bundleName, std::string& error);

// "CAB…" and "CustomAssetBundle…" paths give themselves followed by '/';
// "BuildPlayer…" paths their last component without extension and '/';
// anything else the empty string.
std::string GetAssetBundlePrefix(const std::string& path);
// "archive:/" followed by GetAssetBundlePrefix.
std::string GetAbsoluteAssetBundlePrefix(const std::string& path);

// Closes the serialized file of every path.
void UnloadAssetBundleFileStreams(const std::vector<std::string>& paths);

// Nothing for a bundle without scenes; else the last component of every
// container key without extension, in key order (duplicates kept).
void GetAllSceneNamesFromAssetBundle(const AssetBundle& bundle, std::vector<std::string>& names);

// The first entry for the name (AssetBundle::GetPathRange) whose object is
// of the class or derives from it, with the objects it needs loaded first;
// null when none is.
Object* LoadNamedObjectFromAssetBundle(AssetBundle& bundle, const std::string& name, ScriptingClassPtr type);
// Every such entry of the name's range (of the whole container for an empty name).
void LoadAssetWithSubAssetFromAssetBundle(AssetBundle& bundle, const std::string& name, ScriptingClassPtr type,
                                          dynamic_array<Object*>& objects);
