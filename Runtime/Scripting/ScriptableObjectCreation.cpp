#include "Runtime/Scripting/ScriptableObjectCreation.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    MonoBehaviour& NewScriptableObjectBehaviour()
    {
        return *static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }

    // Awake and OnEnable may destroy the new asset (freed at once): it is
    // looked up again by instance ID, and a destroyed one gives null.
    ScriptingObjectPtr AwakenAndGetInstance(MonoBehaviour& behaviour)
    {
        const int instanceID = behaviour.GetInstanceID();
        MonoBehaviour::ResetAndApplyDefaultReferencesOnNewMonoBehaviour(behaviour, true);
        MonoBehaviour* alive = dynamic_pptr_cast<MonoBehaviour*>(Object::IDToPointer(instanceID));
        return alive != nullptr ? alive->GetInstance() : nullptr;
    }
}

namespace Scripting
{
ScriptingObjectPtr CreateScriptableObjectWithType(ScriptingObjectPtr systemType, bool applyDefaults)
{
    ScriptingClassPtr klass = systemType != nullptr ? scripting_class_from_systemtypeinstance(systemType) : nullptr;
    if (klass == nullptr)
        return nullptr;
    MonoBehaviour& behaviour = NewScriptableObjectBehaviour();
    behaviour.SetClass(klass);
    if (applyDefaults)
        return AwakenAndGetInstance(behaviour);
    return behaviour.GetInstance();
}

ScriptingObjectPtr CreateScriptableObject(const char* className)
{
    MonoScript* script = className != nullptr ? MonoScriptManager::FindRuntimeScript(className) : nullptr;
    if (script == nullptr)
    {
        ErrorString(Format("Instance of %s couldn't be created because there is no script with that name.", className != nullptr ? className : "").c_str());
        return nullptr;
    }
    // A script whose class is missing has no kind either: it is told to
    // compile, not to derive from ScriptableObject.
    if (script->GetClass() == nullptr)
    {
        ErrorString(Format("Instance of %s couldn't be created. All script needs to successfully compile first!", className).c_str());
        return nullptr;
    }
    if (script->GetScriptType() != kScriptTypeScriptableObjectDerived)
    {
        ErrorString(Format("Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.", className).c_str());
        return nullptr;
    }
    MonoBehaviour& behaviour = NewScriptableObjectBehaviour();
    behaviour.SetScript(PPtr<MonoScript>(script));
    return AwakenAndGetInstance(behaviour);
}

void CreateEngineScriptableObject(ScriptingObjectPtr object)
{
    if (object == nullptr || Scripting::GetInstanceIDFromScriptingWrapper(object) != 0)
        return;
    ScriptingClassPtr klass = scripting_object_get_class(object);
    const char* nameSpace = scripting_class_get_namespace(klass);
    const char* name = scripting_class_get_name(klass);
    WarningString(Format("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.",
                         nameSpace, nameSpace[0] != '\0' ? "." : "", name, name).c_str());
    MonoBehaviour& behaviour = NewScriptableObjectBehaviour();
    behaviour.SetClass(klass, object);
    MonoBehaviour::ResetAndApplyDefaultReferencesOnNewMonoBehaviour(behaviour, true);
}
}
