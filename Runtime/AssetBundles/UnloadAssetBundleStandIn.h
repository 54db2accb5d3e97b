#pragma once
// Stand-in for the player's bundle unload until the player runtime has it:
// exactly the contract the bundle code relies on. Main thread.

class AssetBundle;

// Unregisters the bundle, forgets (with unloadAllObjects, first destroys) the
// loaded objects of its serialized files, destroys the bundle object, closes
// the files, unmounts and releases its archive, and hands a cached folder
// back to the cache or deletes a temporary one. A bundle without archive logs
// "Resource file has already been unloaded." after unregistering.
void UnloadAssetBundle(AssetBundle* bundle, bool unloadAllObjects);
