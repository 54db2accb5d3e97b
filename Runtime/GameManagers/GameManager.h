#pragma once
// The base classes of engine settings and services stored as data: a
// GlobalGameManager is loaded once from "globalgamemanagers", a
// LevelGameManager with each scene. Code reaches a manager through its slot
// of the manager context (ManagerContext.h), never by searching.
//
// Threads: main thread. Deleting a manager empties every slot that holds it.

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class GameManager : public Object
{
public:
    GameManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~GameManager() override;

    // Empties every slot of the manager context (0-26) that holds this manager.
    void MainThreadCleanup() override;

    virtual bool ShouldWriteForBuild() const { return true; }
    virtual void NetworkOnApplicationQuit() {}
    virtual void NetworkUpdate() {}

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 9; }

    // Abstract: always null.
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    template<class TransferFunction>
    void Transfer(TransferFunction&) {}

protected:
    void ThreadedCleanup() {}
};

class GlobalGameManager : public GameManager
{
public:
    GlobalGameManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~GlobalGameManager() override;

    // The class name ("TagManager", "TimeManager", ...).
    const char* GetName() const override { return GetClassName(); }

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 6; }

    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    DECLARE_OBJECT_SERIALIZE()

protected:
    void ThreadedCleanup() {}
};

class LevelGameManager : public GameManager
{
public:
    LevelGameManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~LevelGameManager() override;

    const char* GetName() const override { return GetClassName(); }

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 3; }

    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    static void RegisterClass();

    DECLARE_OBJECT_SERIALIZE()

protected:
    void ThreadedCleanup() {}
};

template<class TransferFunction>
void GlobalGameManager::Transfer(TransferFunction& transfer)
{
    GameManager::Transfer(transfer);
}

template<class TransferFunction>
void LevelGameManager::Transfer(TransferFunction& transfer)
{
    GameManager::Transfer(transfer);
}

// The manager of a slot when it is a T, else null: the "...Ptr" accessors.
template<class T>
T* GetManagerPtrFromContextOfType(int slot)
{
    return dynamic_instanceID_cast_object<T>(GetManagerPtrFromContext(slot));
}

// The manager of a slot that must exist: the plain accessors.
template<class T>
T& GetManagerFromContextOfType(int slot)
{
    T* manager = GetManagerPtrFromContextOfType<T>(slot);
    AssertMsg(manager != nullptr, "A required game manager is missing from the manager context");
    return *manager;
}

// The registration of a concrete manager class under its base (Object::RegisterClass pattern).
template<class T, class Base>
void RegisterManagerClass(const char* name)
{
    if (Object::ClassIDToRTTI(Base::GetClassIDStatic()) == nullptr)
        Base::RegisterClass();
    Object::RegisterClass(T::GetClassIDStatic(), Base::GetClassIDStatic(), name, (int)sizeof(T), &T::PRODUCE, false, false);
}

void RegisterClass_GameManager();
void RegisterClass_GlobalGameManager();
void RegisterClass_LevelGameManager();
