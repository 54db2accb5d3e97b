#pragma once
// The checked destruction of objects, components and whole game-object
// hierarchies: refusals keep a game object consistent (no removal of a
// component another one depends on, nothing destroyed inside an activation
// walk or twice), and a hierarchy is deleted in one batch whose destructors
// run on the batch-delete thread.
//
// Threads: main thread only.

#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/BatchDelete.h"

// Destroys an object through the checks of its kind; a refusal is logged and
// changes nothing. force (physics' broken joints) skips only the check that no
// other component depends on a component. Null does nothing.
void DestroyObjectHighLevel(Object* object, bool forceDestroy = false);
// Whether the component may be removed from its game object; the error text
// names the reason (empty when allowed).
bool CanReplaceComponent(Zuvev::Component& component, int ignored, std::string* error);
// Deactivates, tells every component, detaches and batch-deletes the game
// object with its subtree. A descendant inside an activation walk survives
// with its own subtree, detached as a root of its scene.
void DestroyGameObjectHierarchy(Zuvev::GameObject& gameObject);
// Makes a persistent object unpersistent, then appends it to the batch,
// committing a full batch and continuing in a new one of 256.
void AddToBatchDeleteAndMakeUnpersistent(Object* object, BatchDelete& batch);
