#include "Runtime/Scripting/ScriptingObjectSearch.h"

#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingClassIDs.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const int kComponentClassID = 2;
    const int kHideFlagDontSave = 4;

    bool ScriptingObjectSearchIsScriptComponent(int classID) { return Object::IsDerivedFromClassID(classID, MonoBehaviour::GetClassIDStatic()); }

    bool PassesFindFilter(Object& object, int mode)
    {
        if (mode != Scripting::kFindAnything && (object.GetHideFlags() & kHideFlagDontSave) != 0)
            return false;
        if (mode != Scripting::kFindActiveSceneObjects)
            return true;
        if (object.IsPersistent())
            return false;
        const int classID = object.GetClassID();
        if (classID == Zuvev::GameObject::GetClassIDStatic())
            return static_cast<Zuvev::GameObject&>(object).IsActive();
        if (!Object::IsDerivedFromClassID(classID, kComponentClassID))
            return true;
        if (static_cast<Zuvev::Component&>(object).IsActive())
            return true;
        // Script-backed assets have no game object and are kept.
        return ScriptingObjectSearchIsScriptComponent(classID) && static_cast<MonoBehaviour&>(object).GetScriptType() == kScriptTypeScriptableObjectDerived;
    }
}

namespace Scripting
{
ScriptingArrayPtr FindObjectsOfType(ScriptingObjectPtr systemType, int mode)
{
    ScriptingClassPtr klass = systemType != nullptr ? scripting_class_from_systemtypeinstance(systemType) : nullptr;
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int classID = GetClassIDFromScriptingClass(klass);
    if (classID < 0)
    {
        ErrorString(Format("FindAllObjectsOfType: The type has to be derived from ZuvevEngine.Object. Type is %s.",
                           scripting_class_get_name(klass)).c_str());
        return nullptr;
    }
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(classID, objects, true);
    dynamic_array<ScriptingObjectPtr> wrappers(kMemTempAlloc);
    wrappers.reserve(objects.size());
    for (Object* object : objects)
    {
        if (!PassesFindFilter(*object, mode))
            continue;
        ScriptingObjectPtr wrapper = ScriptingWrapperFor(object);
        if (wrapper != nullptr && scripting_class_is_subclass_of(scripting_object_get_class(wrapper), klass))
            wrappers.push_back(wrapper);
    }
    return CreateScriptingArrayFromScriptingObjects(wrappers.data(), (int)wrappers.size(), klass);
}

ScriptingObjectPtr GetScriptingWrapperOfComponentOfGameObject(Zuvev::GameObject& gameObject, const char* typeName)
{
    if (typeName == nullptr)
        return nullptr;
    const int classID = Object::StringToClassID(typeName);
    if (classID >= 0 && Object::IsDerivedFromClassID(classID, kComponentClassID))
        return ScriptingWrapperFor(gameObject.QueryComponentImplementation(classID));

    ScriptingClassPtr klass = nullptr;
    if (MonoScript* script = MonoScriptManager::FindRuntimeScript(typeName))
        klass = script->GetClass();
    else if (typeName[0] != '\0')
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (!ScriptingObjectSearchIsScriptComponent(gameObject.GetComponentClassIDAtIndex(i)))
                continue;
            const MonoBehaviour& behaviour = static_cast<const MonoBehaviour&>(gameObject.GetComponentAtIndex(i));
            if (behaviour.GetScriptFullClassName() == typeName)
                klass = behaviour.GetClass();
        }
    }
    if (klass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!ScriptingObjectSearchIsScriptComponent(gameObject.GetComponentClassIDAtIndex(i)))
            continue;
        const MonoBehaviour& behaviour = static_cast<const MonoBehaviour&>(gameObject.GetComponentAtIndex(i));
        ScriptingObjectPtr instance = behaviour.GetInstance();
        if (instance != nullptr && scripting_class_is_subclass_of(scripting_object_get_class(instance), klass))
            return instance;
    }
    return nullptr;
}
}
