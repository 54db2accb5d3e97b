#pragma once
// Searches over game objects and their components, and the texts that name
// objects in log messages.
//
// Threads: main thread only.

#include <string>

#include "Runtime/BaseClasses/GameObject.h"

class MonoScript;

// The first active game object, in filing order, with the tag; null when none.
// Untagged (0) and inactive objects are never found.
Zuvev::GameObject* FindGameObjectWithTag(unsigned tag);
// The enabled Camera of the first active "MainCamera"-tagged game object that has one; null when none.
Zuvev::Component* FindMainCamera();
// For class 114 the first script component whose script class is the script's
// class or derives from it; for other classes the first component derived from the class.
Zuvev::Component* GetComponentWithScript(const Zuvev::GameObject& gameObject, int classID, MonoScript* script);
// Depth-first pre-order; inactive game objects only with includeInactive.
void GetComponentsInChildren(const Zuvev::GameObject& gameObject, bool includeInactive, int classID,
                             dynamic_array<Zuvev::Component*>& result);
// The first component of exactly the class on the game object or an ancestor.
Zuvev::Component* FindAncestorComponentExactTypeImpl(const Zuvev::GameObject& gameObject, int classID);

// "null", or "<name> (<type>)" with the script's full class name or "ZuvevEngine.<class>".
std::string ZuvevObjectToString(const Object* object);
// Root/.../Name for a game object or a component's game object; empty otherwise.
std::string GetSceneHierarchyPath(const Object* object);
// Scene hierarchy path "<path>", or empty.
std::string GetSceneHierarchyPathDescriptive(const Object* object);
