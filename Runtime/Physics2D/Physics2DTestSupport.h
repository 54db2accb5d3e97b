#pragma once
// Shared by the 2D physics tests and benchmarks: the engine's start-up for
// game objects with the 2D physics module (classes, message identifiers, the
// module object, class initialisation, which makes the 2D state, message
// tables), once per process, with an active scene; a fresh world per test.

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/ComponentStandIns.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/SceneManager/SceneManager.h"

// How many kTransformChanged messages box colliders (a collider class) received.
inline int& ColliderTransformMessageCount()
{
    static int count = 0;
    return count;
}

inline void CountColliderTransformMessage(void*, int, MessageData&)
{
    ++ColliderTransformMessageCount();
}

inline void EnsurePhysics2DInitialized()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    RegisterComponentStandIns();
    EnsureAllClassesRegistered();
    ManagerContextInitializeClasses();
    Zuvev::GameObject::InitializeMessageIdentifiers();
    InitializeModule_Physics2D();
    Object::CallInitializeClass();
    Zuvev::GameObject::RegisterMessageHandler(BoxCollider2D::GetClassIDStatic(), kTransformChanged, &CountColliderTransformMessage,
                                              MessageIdentifier::kIntParameter);
    Zuvev::GameObject::InitializeMessageHandlers();
    static ZuvevScene scene;
    scene.SetLoadingState(ZuvevScene::kLoaded);
    GetSceneManager().SetActiveScene(scene);
}

// A new 2D state with an empty world. Destroy the bodies of the old world first.
inline void RestartPhysics2DState()
{
    CleanupPhysicsManager2D();
    InitializePhysicsManager2D();
}
