#include "Runtime/BaseClasses/GameObjectUtility.h"

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    AssignScriptFunction* s_AssignScript = nullptr;
    const int kMonoBehaviourClassID = 114;
}

void SetAddComponentScriptAssigner(AssignScriptFunction* assigner)
{
    s_AssignScript = assigner;
}

Zuvev::Component* AddComponentUnchecked(Zuvev::GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                        MonoScript* script, std::string* error)
{
    using Zuvev::Component;
    if (classID == Transform::GetClassIDStatic() && gameObject.QueryComponentExactTypeImplementation(classID) != nullptr)
    {
        if (error != nullptr)
            *error = Format("Can't add a %s component because one is already added.", Object::ClassIDToString(classID));
        return nullptr;
    }

    Object* produced = nullptr;
    if (Object::IsDerivedFromClassID(classID, Component::GetClassIDStatic()))
        produced = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (produced == nullptr)
    {
        if (error != nullptr)
            *error = Format("Can't add component because the component '%s' can't be produced.", Object::ClassIDToString(classID));
        return nullptr;
    }
    Component* component = static_cast<Component*>(produced);
    component->Reset();
    gameObject.AddComponentInternal(component);

    if (classID == kMonoBehaviourClassID && s_AssignScript != nullptr)
    {
        const int instanceID = component->GetInstanceID();
        s_AssignScript(*component, scriptClass, script);
        if (Object::IDToPointer(instanceID) == nullptr)
            return nullptr;
    }

    component->Reset();
    component->SmartReset();

    if (classID == Transform::GetClassIDStatic() || classID == UI::RectTransform::GetClassIDStatic())
        gameObject.EnsureUniqueTransform(classID == Transform::GetClassIDStatic(), true);

    MessageData data = MessageData::ObjectPtr(component, Component::GetClassIDStatic());
    gameObject.SendMessageAny(kDidAddComponent, data);
    const int instanceID = component->GetInstanceID();
    component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // Script code run by the awake may have destroyed the component.
    return Object::IDToPointer(instanceID) != nullptr ? component : nullptr;
}
