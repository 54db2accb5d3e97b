#pragma once
// Shared by the object-model tests: the one-time class registration the engine
// start-up performs, and a persistent manager that counts what it is asked.

#include <vector>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PersistentManagerSeam.h"

// RegisterAllClasses and InitializeAllClasses, once per process.
inline void EnsureAllClassesRegistered()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterAllClasses();
    Object::InitializeAllClasses();
}

// Installed for the lifetime of the object; answers from its own fields.
class CountingPersistentManager : public PersistentManagerInterface
{
public:
    CountingPersistentManager() : m_Previous(GetPersistentManagerInterface()) { SetPersistentManagerInterface(this); }
    ~CountingPersistentManager() override { SetPersistentManagerInterface(m_Previous); }

    Object* ReadObject(int instanceID, int awakeMode) override { ++calls; readIDs.push_back(instanceID); lastAwakeMode = awakeMode; return readResult; }
    Object* PreallocateObjectThreaded(int instanceID) override { ++calls; preallocatedIDs.push_back(instanceID); return readResult; }
    bool IsObjectAvailable(int) override { ++calls; return available; }
    Object* GetPartiallyLoadedObject(int) override { ++calls; return partiallyLoaded; }
    void MakeObjectUnpersistent(int instanceID, int mode) override
    {
        ++calls;
        unpersistCalls.push_back(std::make_pair(instanceID, mode));
        if (Object* object = Object::IDToPointer(instanceID))
            object->SetIsPersistent(false);
    }

    int calls = 0;
    int lastAwakeMode = 0;
    std::vector<int> readIDs;
    std::vector<int> preallocatedIDs;
    std::vector<std::pair<int, int> > unpersistCalls;
    Object* readResult = nullptr;
    Object* partiallyLoaded = nullptr;
    bool available = false;

private:
    PersistentManagerInterface* m_Previous;
};
