#pragma once
// The engine start-up the animation benchmarks need (runtime, every class,
// the game object's messages), once per program however many benchmarks
// ask. Main thread.

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/RuntimeInitialize.h"

inline void InitializeAnimationBenchmarkClasses()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    RuntimeInitialize();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Zuvev::GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Zuvev::GameObject::InitializeMessageHandlers();
}
