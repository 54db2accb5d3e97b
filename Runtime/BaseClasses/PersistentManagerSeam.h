#pragma once
// What the object model asks of the persistent manager, which knows the file
// of every persistent object. The manager lives above the object model
// (Runtime/Serialize) and installs itself here when it is created.
//
// Without an installed manager every file object is absent: lookups answer
// null or false and destruction tells nobody.

class Object;

class PersistentManagerInterface
{
public:
    virtual ~PersistentManagerInterface() {}

    // Loads the object of a positive ID on the main thread and integrates it
    // (awakeMode -1: the manager's default); null when it is not in any file.
    virtual Object* ReadObject(int instanceID, int awakeMode) = 0;
    // On the loading thread: the empty object for the ID, made now so that
    // references to it can be resolved before it is read; null when unknown.
    virtual Object* PreallocateObjectThreaded(int instanceID) = 0;
    // Whether the ID maps to an object present in its file.
    virtual bool IsObjectAvailable(int instanceID) = 0;
    // An object produced by the loading thread and not integrated yet; null when none.
    virtual Object* GetPartiallyLoadedObject(int instanceID) = 0;
    // Forgets the ID's file mapping and clears the object's persistent mark.
    // mode 1 also removes the object from its file; mode 0 leaves the file alone.
    virtual void MakeObjectUnpersistent(int instanceID, int mode) = 0;
};

// The installed manager, or null. Install and remove it on the main thread
// while no load is running.
PersistentManagerInterface* GetPersistentManagerInterface();
void SetPersistentManagerInterface(PersistentManagerInterface* manager);
