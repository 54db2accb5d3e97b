#pragma once
// Adding components with every rule check, together with the components they
// require (deepest requirements first), and creating game objects from a name
// and a list of component class names.
//
// Refusals write one sentence into the optional error text and return null or
// false; the adding functions log nothing themselves, the creation functions
// log what they are refused.
//
// Threads: main thread only.

#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

// The component created for the requested class, or null. A script component
// is class 114 with its script class.
Zuvev::Component* AddComponent(Zuvev::GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, std::string* error);
// By class name: an engine component class (a leading "ZuvevEngine." is
// dropped), else a loaded script of that class name. A null name is refused
// and, being a caller's fault, also logged.
Zuvev::Component* AddComponent(Zuvev::GameObject& gameObject, const char* className, std::string* error);

// No component derived from the class (or it may appear more than once), and
// none that conflicts with it.
bool CanAddComponent(const Zuvev::GameObject& gameObject, int classID);
// The first component whose class derives from a class conflicting with classID; null if none.
Zuvev::Component* FindConflictingComponentPtr(const Zuvev::GameObject& gameObject, int classID);
// True for a class that is not abstract; else lists its concrete classes in the error text.
bool CheckForAbstractClass(const Zuvev::GameObject& gameObject, int classID, std::string* error);
// The single-instance rule of script classes: false when a script component of
// the class's marked base type is already there (reported through the outs).
bool CanAddScript(const Zuvev::GameObject& gameObject, ScriptingClassPtr scriptClass, ScriptingClassPtr& parentType,
                  ScriptingClassPtr& existingClass);
// The component's script-side class (its script class for a script component)
// is the class or derives from it.
bool IsComponentSubclassOfMonoClass(const Zuvev::Component& component, ScriptingClassPtr klass);

// A new active game object under "BaseObject" with the named components, the
// list ended by null. A refused name is logged; the others are still added.
Zuvev::GameObject& CreateGameObject(const char* name, const char* firstClassName, ...);
// The same with hide flags set first; not activated when activate is false.
Zuvev::GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags, const char* firstClassName, ...);
// Reset, name, wake with mode 4, activate.
void ActivateGameObject(Zuvev::GameObject& gameObject, const char* name);
// Reset, name, wake with mode 4; stays inactive.
void SetNameAndResetGameObject(Zuvev::GameObject& gameObject, const char* name);
