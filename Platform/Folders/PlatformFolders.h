#pragma once
// The application's folders as the application shell reports them, laid out
// under one root folder: "Application" (the application bundle, holding
// "Data"), "Documents", "Library" and "Library/Caches". The root defaults to
// the folder of the running executable.
//
// Threads: the getters may be called from any thread once the root is set;
// SetPlatformFoldersRoot belongs to start-up (or a test's set-up) only.

// Replaces the root; the folders are not created. A null root restores the default.
void SetPlatformFoldersRoot(const char* root);

// Each returns a kept C string, valid until the root changes.
const char* ZuvevApplicationDir();
const char* ZuvevDocumentsDir();
const char* ZuvevLibraryDir();
const char* ZuvevCachesDir();

// Sets or clears the do-not-back-up mark of a file or folder (an extended
// attribute). Returns 1 on success, 0 when the path or its file system refuses.
int ZuvevUpdateNoBackupFlag(const char* path, int set);

// The name of the extended attribute that holds the mark.
extern const char* const kNoBackupAttributeName;
