#pragma once
// The engine start-up the animation benchmarks need (runtime, every class,
// the game object's messages), once per program however many benchmarks
// ask. Main thread.

#include <string>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Graphics/Transform.h"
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

// An active game object with a transform, under parent when given.
inline Zuvev::GameObject* NewBenchmarkGameObject(const std::string& name, Transform* parent)
{
    auto* go = static_cast<Zuvev::GameObject*>(Object::Produce(Zuvev::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    go->Reset();
    go->SetName(name.c_str());
    go->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    AddComponentUnchecked(*go, Transform::GetClassIDStatic(), nullptr, nullptr, nullptr);
    if (parent != nullptr)
        go->GetComponentTransform().SetParent(parent, Transform::kKeepLocalValues);
    return go;
}
