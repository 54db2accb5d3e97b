// ZuvevEngine.Component and ZuvevEngine.Behaviour.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Misc/GameObjectBindings.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingComponentLookup.h"
#include "Runtime/Scripting/ScriptingMessages.h"
#include "Runtime/Scripting/ScriptingObjectSearch.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

typedef ReadOnlyScriptingObjectOfType<Zuvev::Component> ComponentArgument;
typedef ReadOnlyScriptingObjectOfType<Behaviour> BehaviourArgument;

namespace
{
    Zuvev::GameObject& AttachedGameObject(Zuvev::Component& component)
    {
        Zuvev::GameObject* gameObject = component.GetGameObjectPtr();
        if (gameObject == nullptr)
            Scripting::RaiseMonoException("The component is not attached to any game object!");
        return *gameObject;
    }
    std::string Text(ICallString text)
    {
        const ZuvevStr utf8 = text.AsUTF8();
        return std::string(utf8.data(), utf8.size());
    }
}

static ScriptingObjectPtr Component_Get_Custom_PropTransform(ComponentArgument self)
{
    Zuvev::GameObject& gameObject = AttachedGameObject(self.GetReference());
    return Scripting::ScriptingWrapperFor(&gameObject.GetComponentAtIndex(0));
}
static ScriptingObjectPtr Component_Get_Custom_PropGameObject(ComponentArgument self)
{
    return Scripting::ScriptingWrapperFor(self->GetGameObjectPtr());
}
// The result goes into the pointer-sized slot just before resultSlotEnd, also
// (as null) when the component is missing.
static void Component_CUSTOM_GetComponentFastPath(ComponentArgument self, ScriptingObjectPtr type, void* resultSlotEnd)
{
    ScriptingObjectPtr* slot = static_cast<ScriptingObjectPtr*>(resultSlotEnd) - 1;
    Zuvev::Component* component = self.GetPtr();
    if (component == nullptr)
    {
        *slot = nullptr;
        Scripting::RaiseNullExceptionObject(self.GetScriptingObject());
    }
    *slot = ScriptingGetComponentsOfTypeFromGameObjectFastPath(AttachedGameObject(*component), type);
}
static ScriptingObjectPtr Component_CUSTOM_GetComponent(ComponentArgument self, ICallString type)
{
    Zuvev::GameObject& gameObject = AttachedGameObject(self.GetReference());
    const ZuvevStr name = type.AsUTF8();
    return Scripting::GetScriptingWrapperOfComponentOfGameObject(gameObject, name.c_str());
}
static void Component_CUSTOM_GetComponentsForListInternal(ComponentArgument self, ScriptingObjectPtr type, ScriptingObjectPtr list)
{
    ScriptingGetComponentsArgs args;
    args.gameObject = &AttachedGameObject(self.GetReference());
    args.systemTypeInstance = type;
    args.resultList = list;
    args.includeInactive = true;
    ScriptingGetComponentsOfTypeFromGameObject(args);
}
static bool Component_CUSTOM_CompareTag(ComponentArgument self, ICallString tag)
{
    Zuvev::GameObject& gameObject = AttachedGameObject(self.GetReference());
    return ExtractTagThrowing(tag) == gameObject.GetTag();
}
static void Component_CUSTOM_SendMessageUpwards(ComponentArgument self, ICallString name, ScriptingObjectPtr value, int options)
{
    Scripting::SendScriptingMessageUpwards(AttachedGameObject(self.GetReference()), Text(name), value, options);
}
static void Component_CUSTOM_SendMessage(ComponentArgument self, ICallString name, ScriptingObjectPtr value, int options)
{
    Scripting::SendScriptingMessage(AttachedGameObject(self.GetReference()), Text(name), value, options);
}
static void Component_CUSTOM_BroadcastMessage(ComponentArgument self, ICallString name, ScriptingObjectPtr value, int options)
{
    Scripting::BroadcastScriptingMessage(AttachedGameObject(self.GetReference()), Text(name), value, options);
}

static bool Behaviour_Get_Custom_PropEnabled(BehaviourArgument self) { return self->GetEnabled(); }
static void Behaviour_Set_Custom_PropEnabled(BehaviourArgument self, bool enabled) { self->SetEnabled(enabled); }
static bool Behaviour_Get_Custom_PropIsActiveAndEnabled(BehaviourArgument self) { return self->IsAddedToManager(); }

ZUVEV_BINDING(ZuvevEngine_Component_get_transform, "ZuvevEngine.Component::get_transform", &Component_Get_Custom_PropTransform)
ZUVEV_BINDING(ZuvevEngine_Component_get_gameObject, "ZuvevEngine.Component::get_gameObject", &Component_Get_Custom_PropGameObject)
ZUVEV_BINDING(ZuvevEngine_Component_GetComponentFastPath, "ZuvevEngine.Component::GetComponentFastPath", &Component_CUSTOM_GetComponentFastPath)
ZUVEV_BINDING(ZuvevEngine_Component_GetComponent, "ZuvevEngine.Component::GetComponent", &Component_CUSTOM_GetComponent)
ZUVEV_BINDING(ZuvevEngine_Component_GetComponentsForListInternal, "ZuvevEngine.Component::GetComponentsForListInternal", &Component_CUSTOM_GetComponentsForListInternal)
ZUVEV_BINDING(ZuvevEngine_Component_CompareTag, "ZuvevEngine.Component::CompareTag", &Component_CUSTOM_CompareTag)
ZUVEV_BINDING(ZuvevEngine_Component_SendMessageUpwards, "ZuvevEngine.Component::SendMessageUpwards", &Component_CUSTOM_SendMessageUpwards)
ZUVEV_BINDING(ZuvevEngine_Component_SendMessage, "ZuvevEngine.Component::SendMessage", &Component_CUSTOM_SendMessage)
ZUVEV_BINDING(ZuvevEngine_Component_BroadcastMessage, "ZuvevEngine.Component::BroadcastMessage", &Component_CUSTOM_BroadcastMessage)
ZUVEV_BINDING(ZuvevEngine_Behaviour_get_enabled, "ZuvevEngine.Behaviour::get_enabled", &Behaviour_Get_Custom_PropEnabled)
ZUVEV_BINDING(ZuvevEngine_Behaviour_set_enabled, "ZuvevEngine.Behaviour::set_enabled", &Behaviour_Set_Custom_PropEnabled)
ZUVEV_BINDING(ZuvevEngine_Behaviour_get_isActiveAndEnabled, "ZuvevEngine.Behaviour::get_isActiveAndEnabled", &Behaviour_Get_Custom_PropIsActiveAndEnabled)
