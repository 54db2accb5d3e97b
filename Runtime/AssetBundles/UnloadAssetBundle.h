#pragma once
// The player's bundle unload (AssetBundle.Unload, and a load whose bundle
// failed its tests). Main thread.

#include <string>

class AssetBundle;

// Unregisters the bundle, forgets (with unloadAllObjects, first destroys) the
// loaded objects of its serialized files, destroys the bundle object, closes
// the files, unmounts and releases its archive, and hands a cached folder
// back to the cache or deletes a temporary one. Without unloadAllObjects the
// objects already loaded stay alive, detached from their file. A bundle
// without archive logs "Resource file has already been unloaded." after
// unregistering. Null does nothing.
void UnloadAssetBundle(AssetBundle* bundle, bool unloadAllObjects);

// True for a folder the engine made for one bundle and may delete: a folder
// inside "mem:/" or inside the disk cache's temporary area. Anything else (a
// path the bundle was loaded from, the mount point itself, a path that climbs
// out with "..") is never deleted.
bool IsDeletableAssetBundleFolder(const std::string& folder);
