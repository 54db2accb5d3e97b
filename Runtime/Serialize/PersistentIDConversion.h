#pragma once
// How references of a serialized file become instance IDs and back. The
// persistent manager, which knows the file being read or written, installs
// the two conversions; without it there is no file table, so every file-local
// reference reads as null and every instance ID writes as (0, 0).
//
// Threads: install at start-up; conversions are called from the pass's thread.

#include <cstdint>

struct LocalSerializedObjectIdentifier
{
    int32_t localSerializedFileIndex = 0;  // 0: the same file
    int64_t localIdentifierInFile = 0;
};

typedef void LocalToInstanceIDFunction(const LocalSerializedObjectIdentifier& identifier, int& instanceID);
typedef void InstanceIDToLocalFunction(int instanceID, LocalSerializedObjectIdentifier& identifier);

// Null restores the defaults.
void SetSerializedFileIDConversion(LocalToInstanceIDFunction* toInstanceID, InstanceIDToLocalFunction* toLocal);
// The conversions installed now (null for the defaults), so that a writer can put them back.
void GetSerializedFileIDConversion(LocalToInstanceIDFunction*& toInstanceID, InstanceIDToLocalFunction*& toLocal);

void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, int& instanceID);
void InstanceIDToLocalSerializedObjectIdentifier(int instanceID, LocalSerializedObjectIdentifier& identifier);
