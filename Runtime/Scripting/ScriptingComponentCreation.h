#pragma once
// Creating game objects and adding components by type for script code.
//
// Threads: main thread only.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

namespace Zuvev
{
    class GameObject;
}

// A new active game object named by the text ("New Game Object" for null)
// with a Transform.
Zuvev::GameObject& MonoCreateGameObject(const char* name);
// Adds a component of the System.Type's class (a script class gets a script
// asset made when it has none); the new component's wrapper, or null with
// the refusal logged and the game object unchanged.
ScriptingObjectPtr MonoAddComponentWithType(Zuvev::GameObject& gameObject, ScriptingObjectPtr systemTypeInstance);
