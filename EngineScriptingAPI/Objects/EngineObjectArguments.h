#pragma once
// The argument kinds of the object-model internal calls, spelled as the
// bindings declare them, and the casts between wrapper and engine handles.
// The engine classes are only named here: script code never reads them.

#include "EngineScriptingAPI/Objects/Object.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

class Object;
class Behaviour;
class MonoBehaviour;
namespace Zuvev
{
    class Component;
    class GameObject;
}

namespace ZuvevEngine
{
    namespace Detail
    {
        typedef ReadOnlyScriptingObjectOfType<::Object> ObjectArgument;

        inline ScriptingObjectPtr Handle(System::Object* object) { return reinterpret_cast<ScriptingObjectPtr>(object); }
        inline ICallString Text(System::String* text) { return ICallString{reinterpret_cast<ScriptingStringPtr>(text)}; }
        inline System::String* String(ScriptingStringPtr text) { return reinterpret_cast<System::String*>(text); }
        template<class T>
        T* Wrapper(ScriptingObjectPtr object) { return static_cast<T*>(reinterpret_cast<System::Object*>(object)); }
        inline ScriptingObjectPtr TypeHandle(System::Type* type) { return Handle(type); }
    }
}
