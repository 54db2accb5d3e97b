#pragma once
// Shared by the game managers' benchmarks: the class registry and the manager
// classes, registered once per process.

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/GameManagers/GameManager.h"

inline void EnsureManagerClassesRegisteredOnce()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterAllClasses();
    Object::InitializeAllClasses();
    ManagerContextInitializeClasses();
}

// A new manager of class T (not placed in the manager context).
template<class T>
T* ProduceManager()
{
    EnsureManagerClassesRegisteredOnce();
    return static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
}
