#pragma once
// The application bundle's information dictionary: the file "Info.txt" in the
// application folder (ZuvevApplicationDir), one "key=value" a line (text up to
// the first "=" is the key; lines without one and lines starting with "#" are
// skipped). The file is read once, on the first lookup; a missing file is an
// empty dictionary.
//
// Threads: any thread (the first read is guarded).

#include <string>

// True with the value when the dictionary holds the key.
bool GetBundleInfoValue(const char* key, std::string& value);

// How often the file has been read, and a reset that makes the next lookup
// read it again (tests, and a root that changed).
int GetBundleInfoReadCount();
void ResetBundleInfo();

extern const char* const kBundleInfoFilename;  // "Info.txt"
