#pragma once
// Shared by the game managers' benchmarks: managers made after the one-time
// class registration.

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GameManagers/GameManager.h"

// A new manager of class T (not placed in the manager context).
template<class T>
T* ProduceManager()
{
    EnsureAllClassesRegistered();
    ManagerContextInitializeClasses();
    return static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
}
