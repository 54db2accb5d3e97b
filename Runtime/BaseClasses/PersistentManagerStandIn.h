#pragma once
// Stand-in for the persistent manager until it exists: it hands out the
// persistent instance IDs of file addresses (path, local ID) and raises them
// above 10000 when the global managers are loaded. It reads no file, so it
// never loads or preallocates an object.
//
// Threads: main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "Runtime/BaseClasses/PersistentManagerSeam.h"

class PersistentManagerStandIn : public PersistentManagerInterface
{
public:
    // The ID of a file address; a new address gets the last ID + 2 (the first is 2).
    int GetInstanceIDFromPathAndFileID(const std::string& path, int64_t localID);

    // Raises the ID counter to 10000 when below, then lowers the run-time IDs
    // (Object::DoneLoadingManagers).
    void DoneLoadingManagers();

    Object* ReadObject(int instanceID, int awakeMode) override;
    Object* PreallocateObjectThreaded(int instanceID) override;
    bool IsObjectAvailable(int instanceID) override;
    Object* GetPartiallyLoadedObject(int instanceID) override;
    void MakeObjectUnpersistent(int instanceID, int mode) override;

private:
    std::map<std::pair<std::string, int64_t>, int> m_AddressToInstanceID;
    std::map<int, std::pair<std::string, int64_t> > m_InstanceIDToAddress;
    int m_HighestMemoryID = 0;
};
