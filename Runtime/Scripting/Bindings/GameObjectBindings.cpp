// ZuvevEngine.GameObject.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectBindings.h"
#include "Runtime/Misc/GameObjectSearch.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingComponentCreation.h"
#include "Runtime/Scripting/ScriptingComponentLookup.h"
#include "Runtime/Scripting/ScriptingMessages.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

typedef ReadOnlyScriptingObjectOfType<Zuvev::GameObject> GameObjectArgument;

namespace
{
    ScriptingObjectPtr FindComponents(Zuvev::GameObject& gameObject, ScriptingObjectPtr type, bool recursive, bool includeInactive,
                                      bool upwards, bool firstOnly, bool typed, ScriptingObjectPtr list)
    {
        ScriptingGetComponentsArgs args;
        args.gameObject = &gameObject;
        args.systemTypeInstance = type;
        args.resultList = list;
        args.recursive = recursive;
        args.firstOnly = firstOnly;
        args.includeInactive = includeInactive;
        args.upwards = upwards ? 1 : 0;
        args.useSearchTypeAsArrayReturnType = typed;
        return ScriptingGetComponentsOfTypeFromGameObject(args);
    }
    std::string Text(ICallString text)
    {
        const ZuvevStr utf8 = text.AsUTF8();
        return std::string(utf8.data(), utf8.size());
    }
}

static ScriptingObjectPtr GameObject_CUSTOM_GetComponent(GameObjectArgument self, ScriptingObjectPtr type)
{
    return FindComponents(self.GetReference(), type, false, true, false, true, true, nullptr);
}
// The result goes into the pointer-sized slot just before resultSlotEnd, also
// (as null) when the game object is missing.
static void GameObject_CUSTOM_GetComponentFastPath(GameObjectArgument self, ScriptingObjectPtr type, void* resultSlotEnd)
{
    ScriptingObjectPtr* slot = static_cast<ScriptingObjectPtr*>(resultSlotEnd) - 1;
    Zuvev::GameObject* gameObject = self.GetPtr();
    if (gameObject == nullptr)
    {
        *slot = nullptr;
        Scripting::RaiseNullExceptionObject(self.GetScriptingObject());
    }
    *slot = ScriptingGetComponentsOfTypeFromGameObjectFastPath(*gameObject, type);
}
static ScriptingObjectPtr GameObject_CUSTOM_GetComponentInChildren(GameObjectArgument self, ScriptingObjectPtr type, bool includeInactive)
{
    return FindComponents(self.GetReference(), type, true, includeInactive, false, true, true, nullptr);
}
static ScriptingObjectPtr GameObject_CUSTOM_GetComponentInParent(GameObjectArgument self, ScriptingObjectPtr type)
{
    return FindComponents(self.GetReference(), type, true, false, true, true, true, nullptr);
}
static ScriptingObjectPtr GameObject_CUSTOM_GetComponentsInternal(GameObjectArgument self, ScriptingObjectPtr type, bool typed, bool recursive,
                                                                  bool includeInactive, bool upwards, ScriptingObjectPtr resultList)
{
    return FindComponents(self.GetReference(), type, recursive, includeInactive, upwards, false, typed, resultList);
}
static ScriptingObjectPtr GameObject_Get_Custom_PropTransform(GameObjectArgument self)
{
    return Scripting::ScriptingWrapperFor(&self->GetComponentAtIndex(0));
}
static int GameObject_Get_Custom_PropLayer(GameObjectArgument self) { return (int)self->GetLayer(); }
static void GameObject_Set_Custom_PropLayer(GameObjectArgument self, int layer) { self->SetLayer(layer); }
static void GameObject_CUSTOM_SetActive(GameObjectArgument self, bool active) { self->SetSelfActive(active); }
static bool GameObject_Get_Custom_PropActiveSelf(GameObjectArgument self) { return self->IsSelfActive(); }
static bool GameObject_Get_Custom_PropActiveInHierarchy(GameObjectArgument self) { return self->IsActive(); }
static ScriptingStringPtr GameObject_Get_Custom_PropTag(GameObjectArgument self)
{
    const std::string& tag = GetTagManager().TagToString(self->GetTag());
    if (tag.empty())
        Scripting::RaiseMonoException("GameObject has undefined tag!");
    return scripting_string_new(tag.c_str(), (unsigned)tag.size());
}
static void GameObject_Set_Custom_PropTag(GameObjectArgument self, ICallString tag)
{
    Zuvev::GameObject& gameObject = self.GetReference();
    gameObject.SetTag(ExtractTagThrowing(tag));
}
static ScriptingObjectPtr GameObject_CUSTOM_FindGameObjectWithTag(ICallString tag)
{
    return Scripting::ScriptingWrapperFor(FindGameObjectWithTag(ExtractTagThrowing(tag)));
}
static void GameObject_CUSTOM_SendMessage(GameObjectArgument self, ICallString name, ScriptingObjectPtr value, int options)
{
    Zuvev::GameObject& gameObject = self.GetReference();
    Scripting::SendScriptingMessage(gameObject, Text(name), value, options);
}
static ScriptingObjectPtr GameObject_CUSTOM_Internal_AddComponentWithType(GameObjectArgument self, ScriptingObjectPtr type)
{
    return MonoAddComponentWithType(self.GetReference(), type);
}
static void GameObject_CUSTOM_Internal_CreateGameObject(ScriptingObjectOfType<Zuvev::GameObject> self, ICallString name)
{
    const ZuvevStr text = name.AsUTF8();
    Zuvev::GameObject& gameObject = MonoCreateGameObject(name.IsNull() ? nullptr : text.c_str());
    Scripting::ConnectScriptingWrapperToObject(self.GetScriptingObject(), &gameObject);
}
static ScriptingObjectPtr GameObject_CUSTOM_Find(ICallString path)
{
    const ZuvevStr text = path.AsUTF8();
    Transform* transform = FindActiveTransformWithPath(text.c_str());
    return Scripting::ScriptingWrapperFor(transform != nullptr ? transform->GetGameObjectPtr() : nullptr);
}

ZUVEV_BINDING(ZuvevEngine_GameObject_GetComponent, "ZuvevEngine.GameObject::GetComponent", &GameObject_CUSTOM_GetComponent)
ZUVEV_BINDING(ZuvevEngine_GameObject_GetComponentFastPath, "ZuvevEngine.GameObject::GetComponentFastPath", &GameObject_CUSTOM_GetComponentFastPath)
ZUVEV_BINDING(ZuvevEngine_GameObject_GetComponentInChildren, "ZuvevEngine.GameObject::GetComponentInChildren", &GameObject_CUSTOM_GetComponentInChildren)
ZUVEV_BINDING(ZuvevEngine_GameObject_GetComponentInParent, "ZuvevEngine.GameObject::GetComponentInParent", &GameObject_CUSTOM_GetComponentInParent)
ZUVEV_BINDING(ZuvevEngine_GameObject_GetComponentsInternal, "ZuvevEngine.GameObject::GetComponentsInternal", &GameObject_CUSTOM_GetComponentsInternal)
ZUVEV_BINDING(ZuvevEngine_GameObject_get_transform, "ZuvevEngine.GameObject::get_transform", &GameObject_Get_Custom_PropTransform)
ZUVEV_BINDING(ZuvevEngine_GameObject_get_layer, "ZuvevEngine.GameObject::get_layer", &GameObject_Get_Custom_PropLayer)
ZUVEV_BINDING(ZuvevEngine_GameObject_set_layer, "ZuvevEngine.GameObject::set_layer", &GameObject_Set_Custom_PropLayer)
ZUVEV_BINDING(ZuvevEngine_GameObject_SetActive, "ZuvevEngine.GameObject::SetActive", &GameObject_CUSTOM_SetActive)
ZUVEV_BINDING(ZuvevEngine_GameObject_get_activeSelf, "ZuvevEngine.GameObject::get_activeSelf", &GameObject_Get_Custom_PropActiveSelf)
ZUVEV_BINDING(ZuvevEngine_GameObject_get_activeInHierarchy, "ZuvevEngine.GameObject::get_activeInHierarchy", &GameObject_Get_Custom_PropActiveInHierarchy)
ZUVEV_BINDING(ZuvevEngine_GameObject_get_tag, "ZuvevEngine.GameObject::get_tag", &GameObject_Get_Custom_PropTag)
ZUVEV_BINDING(ZuvevEngine_GameObject_set_tag, "ZuvevEngine.GameObject::set_tag", &GameObject_Set_Custom_PropTag)
ZUVEV_BINDING(ZuvevEngine_GameObject_FindGameObjectWithTag, "ZuvevEngine.GameObject::FindGameObjectWithTag", &GameObject_CUSTOM_FindGameObjectWithTag)
ZUVEV_BINDING(ZuvevEngine_GameObject_SendMessage, "ZuvevEngine.GameObject::SendMessage", &GameObject_CUSTOM_SendMessage)
ZUVEV_BINDING(ZuvevEngine_GameObject_Internal_AddComponentWithType, "ZuvevEngine.GameObject::Internal_AddComponentWithType", &GameObject_CUSTOM_Internal_AddComponentWithType)
ZUVEV_BINDING(ZuvevEngine_GameObject_Internal_CreateGameObject, "ZuvevEngine.GameObject::Internal_CreateGameObject", &GameObject_CUSTOM_Internal_CreateGameObject)
ZUVEV_BINDING(ZuvevEngine_GameObject_Find, "ZuvevEngine.GameObject::Find", &GameObject_CUSTOM_Find)
