#include "Runtime/Scripting/ScriptingComponentCreation.h"

#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const int kMonoBehaviourClassID = 114;
}

Zuvev::GameObject& MonoCreateGameObject(const char* name)
{
    return CreateGameObject(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

ScriptingObjectPtr MonoAddComponentWithType(Zuvev::GameObject& gameObject, ScriptingObjectPtr systemTypeInstance)
{
    ScriptingClassPtr klass = systemTypeInstance != nullptr ? scripting_class_from_systemtypeinstance(systemTypeInstance) : nullptr;
    if (klass == nullptr)
    {
        WarningString("AddComponent asking for invalid type");
        return nullptr;
    }
    const int gameObjectID = gameObject.GetInstanceID();
    std::string error;
    Zuvev::Component* component = nullptr;
    const CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
    if (core != nullptr && core->monoBehaviour != nullptr && scripting_class_is_subclass_of(klass, core->monoBehaviour))
    {
        if (MonoScriptManager::FindRuntimeScript(klass) == nullptr)
            CreateMonoScriptFromScriptingType(klass);
        component = AddComponent(gameObject, kMonoBehaviourClassID, klass, &error);
    }
    else
    {
        const int classID = Object::StringToClassID(scripting_class_get_name(klass));
        if (classID < 0)
        {
            WarningString(Format("AddComponent asking for \"%s\" which is not a Zuvev engine type.", scripting_class_get_name(klass)).c_str());
            return nullptr;
        }
        component = AddComponent(gameObject, classID, nullptr, &error);
    }
    if (component != nullptr)
        return Scripting::ScriptingWrapperFor(component);
    const int contextID = Object::IDToPointer(gameObjectID) != nullptr ? gameObjectID : 0;
    DebugStringToFile(error.c_str(), 0, __FILE__, __LINE__, kLog, contextID);
    return nullptr;
}
