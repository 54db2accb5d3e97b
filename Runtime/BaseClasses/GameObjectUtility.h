#pragma once
// Attaching components without the rule checks of the component requirements.
//
// Threads: main thread.

#include <string>

#include "Runtime/BaseClasses/GameObject.h"

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class MonoScript;

// Creates one component of classID (new instance ID, "BaseObject" label),
// resets it, attaches it (AddComponentInternal), gives a script component its
// script, resets it again with SmartReset, keeps one transform when a transform
// kind was added, sends "OnDidAddComponent" and wakes it with mode 4. Null with
// a sentence in error (when given) when a second plain Transform is asked for or
// the class cannot be produced.
Zuvev::Component* AddComponentUnchecked(Zuvev::GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                        MonoScript* script, std::string* error);

// How a new script component gets its script: the script layer installs it
// when it registers the script component; null leaves script components
// without one.
typedef void AssignScriptFunction(Zuvev::Component& component, ScriptingClassPtr scriptClass, MonoScript* script);
void SetAddComponentScriptAssigner(AssignScriptFunction* assigner);
