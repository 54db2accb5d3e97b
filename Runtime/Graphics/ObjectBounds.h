#pragma once
// The bounds of a game object's renderer (class 25 or derived, the first in
// its component list) in world space and in the game object's own space.
//
// Threads: main thread (they read scene objects).

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Geometry/AABB.h"

// True when the object has a renderer whose world box has a non-zero extent;
// otherwise the box is all zeros.
bool CalculateWorldAABB(Zuvev::GameObject& gameObject, AABB& result);
AABB CalculateWorldAABB(Zuvev::GameObject& gameObject);
// The renderer's local box carried into the game object's local space; false
// (all zeros) without a renderer or with a zero local extent.
bool CalculateLocalAABB(Zuvev::GameObject& gameObject, AABB& result);
