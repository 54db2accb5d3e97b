// ZuvevEngine.Object.
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/CloneObject.h"
#include "Runtime/Misc/GameObjectSearch.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingDestroy.h"
#include "Runtime/Scripting/ScriptingObjectSearch.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

typedef ReadOnlyScriptingObjectOfType<Object> ObjectArgument;

namespace
{
    // The live object the wrapper's instance ID names (ID 0 for a null
    // reference); the wrapper itself is not checked.
    Object* LiveObjectOfWrapper(ObjectArgument object)
    {
        const int instanceID = object.IsNull() ? 0 : Scripting::GetInstanceIDFromScriptingWrapper(object.GetScriptingObject());
        return Object::IDToPointer(instanceID);
    }
}

static ScriptingObjectPtr Object_CUSTOM_Internal_CloneSingle(ObjectArgument data)
{
    return Scripting::ScriptingWrapperFor(CloneObject(data.GetReference()));
}
static ScriptingObjectPtr Object_CUSTOM_INTERNAL_CALL_Internal_InstantiateSingle(ObjectArgument data, const Vector3f* position,
                                                                               const Quaternionf* rotation)
{
    return Scripting::ScriptingWrapperFor(InstantiateObject(data.GetReference(), *position, *rotation));
}
static void Object_CUSTOM_Destroy(ObjectArgument object, float delay)
{
    Scripting::DestroyObjectFromScripting(LiveObjectOfWrapper(object), delay);
}
static void Object_CUSTOM_DestroyImmediate(ObjectArgument object, bool allowDestroyingAssets)
{
    Scripting::DestroyObjectFromScriptingImmediate(object.GetPtr(), allowDestroyingAssets);
}
static ScriptingArrayPtr Object_CUSTOM_FindObjectsOfType(ScriptingObjectPtr type)
{
    return Scripting::FindObjectsOfType(Scripting::RaiseIfNull(type), Scripting::kFindActiveSceneObjects);
}
static ScriptingArrayPtr Object_CUSTOM_FindObjectsOfTypeIncludingAssets(ScriptingObjectPtr type)
{
    return Scripting::FindObjectsOfType(Scripting::RaiseIfNull(type), Scripting::kFindAssets);
}
static ScriptingStringPtr Object_Get_Custom_PropName(ObjectArgument self)
{
    return scripting_string_new(self->GetName());
}
static void Object_Set_Custom_PropName(ObjectArgument self, ICallString name)
{
    Object& object = self.GetReference();
    const ZuvevStr text = name.AsUTF8();
    object.SetName(text.c_str());
}
static void Object_CUSTOM_DontDestroyOnLoad(ObjectArgument target)
{
    if (Object* object = target.GetPtr())
        GetSceneManager().DontDestroyOnLoad(*object);
}
static int Object_Get_Custom_PropHideFlags(ObjectArgument self) { return self->GetHideFlags(); }
static void Object_Set_Custom_PropHideFlags(ObjectArgument self, int flags) { self->SetHideFlags(flags); }
static ScriptingStringPtr Object_CUSTOM_ToString(ObjectArgument object)
{
    const std::string text = ZuvevObjectToString(object.GetPtr());
    return scripting_string_new(text.c_str(), (unsigned)text.size());
}
static bool Object_CUSTOM_DoesObjectWithInstanceIDExist(int instanceID)
{
    if (instanceID == 0)
        return false;
    LockObjectCreation();
    const bool live = Object::IDToPointer(instanceID) != nullptr;
    UnlockObjectCreation();
    // The persistent manager is asked outside the lock, so that this thread
    // never waits for the manager while holding the creation lock.
    return live || IsObjectAvailable(instanceID);
}

ZUVEV_BINDING(ZuvevEngine_Object_Internal_CloneSingle, "ZuvevEngine.Object::Internal_CloneSingle", &Object_CUSTOM_Internal_CloneSingle)
ZUVEV_BINDING(ZuvevEngine_Object_INTERNAL_CALL_Internal_InstantiateSingle, "ZuvevEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle",
              &Object_CUSTOM_INTERNAL_CALL_Internal_InstantiateSingle)
ZUVEV_BINDING(ZuvevEngine_Object_Destroy, "ZuvevEngine.Object::Destroy", &Object_CUSTOM_Destroy)
ZUVEV_BINDING(ZuvevEngine_Object_DestroyObject, "ZuvevEngine.Object::DestroyObject", &Object_CUSTOM_Destroy)
ZUVEV_BINDING(ZuvevEngine_Object_DestroyImmediate, "ZuvevEngine.Object::DestroyImmediate", &Object_CUSTOM_DestroyImmediate)
ZUVEV_BINDING(ZuvevEngine_Object_FindObjectsOfType, "ZuvevEngine.Object::FindObjectsOfType", &Object_CUSTOM_FindObjectsOfType)
ZUVEV_BINDING(ZuvevEngine_Object_FindSceneObjectsOfType, "ZuvevEngine.Object::FindSceneObjectsOfType", &Object_CUSTOM_FindObjectsOfType)
ZUVEV_BINDING(ZuvevEngine_Object_FindObjectsOfTypeIncludingAssets, "ZuvevEngine.Object::FindObjectsOfTypeIncludingAssets",
              &Object_CUSTOM_FindObjectsOfTypeIncludingAssets)
ZUVEV_BINDING(ZuvevEngine_Object_get_name, "ZuvevEngine.Object::get_name", &Object_Get_Custom_PropName)
ZUVEV_BINDING(ZuvevEngine_Object_set_name, "ZuvevEngine.Object::set_name", &Object_Set_Custom_PropName)
ZUVEV_BINDING(ZuvevEngine_Object_DontDestroyOnLoad, "ZuvevEngine.Object::DontDestroyOnLoad", &Object_CUSTOM_DontDestroyOnLoad)
ZUVEV_BINDING(ZuvevEngine_Object_get_hideFlags, "ZuvevEngine.Object::get_hideFlags", &Object_Get_Custom_PropHideFlags)
ZUVEV_BINDING(ZuvevEngine_Object_set_hideFlags, "ZuvevEngine.Object::set_hideFlags", &Object_Set_Custom_PropHideFlags)
ZUVEV_BINDING(ZuvevEngine_Object_ToString, "ZuvevEngine.Object::ToString", &Object_CUSTOM_ToString)
ZUVEV_BINDING(ZuvevEngine_Object_DoesObjectWithInstanceIDExist, "ZuvevEngine.Object::DoesObjectWithInstanceIDExist",
              &Object_CUSTOM_DoesObjectWithInstanceIDExist)
