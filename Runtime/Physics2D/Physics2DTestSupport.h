#pragma once
// Shared by the 2D physics tests and benchmarks: the life cycle's start-up
// (ObjectLifecycleTestSupport.h) with the 2D physics module object, once per
// process; a fresh world per test.

#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Graphics/SpriteRendererStandIn.h"
#include "Runtime/Graphics/TextureAndSpriteStandIns.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"

// How many kTransformChanged messages box colliders (a collider class)
// received; each is then handled as a collider handles it.
inline int& ColliderTransformMessageCount()
{
    static int count = 0;
    return count;
}

inline void CountColliderTransformMessage(void* receiver, int, MessageData& data)
{
    ++ColliderTransformMessageCount();
    static_cast<Collider2D*>(receiver)->TransformChanged(data.GetInt());
}

inline void RegisterPhysics2DTestModule()
{
    InitializeModule_Physics2D();
    // Sprite objects for the colliders' sizes from rendered bounds and outlines.
    RegisterSpriteRendererStandIn();
    RegisterTextureAndSpriteStandIns();
    Zuvev::GameObject::RegisterMessageHandler(BoxCollider2D::GetClassIDStatic(), kTransformChanged, &CountColliderTransformMessage,
                                              MessageIdentifier::kIntParameter);
}

inline void EnsurePhysics2DInitialized()
{
    EnsureObjectLifecycleInitialized(&RegisterPhysics2DTestModule);
    ManagerContextInitializeClasses();
}

// A new 2D state with an empty world. Destroy the bodies of the old world first.
inline void RestartPhysics2DState()
{
    CleanupPhysicsManager2D();
    InitializePhysicsManager2D();
}
