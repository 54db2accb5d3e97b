#include "Runtime/Scripting/ScriptingDestroy.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Modules/WorldPlaying.h"

namespace
{
    const int kBehaviourClassID = 8;

    Zuvev::GameObject* GameObjectOfID(int instanceID) { return dynamic_instanceID_cast_object<Zuvev::GameObject>(Object::IDToPointer(instanceID)); }

    // The game object's behaviours, then those of its direct children (as
    // they were before the first OnDisable could change the hierarchy).
    void DisableBehavioursOfGameObjectAndChildren(Zuvev::GameObject& gameObject)
    {
        const int gameObjectID = gameObject.GetInstanceID();
        dynamic_array<int> children(kMemTempAlloc);
        if (Transform* transform = gameObject.QueryComponentTransform())
        {
            children.reserve(transform->GetChildrenCount());
            for (int i = 0; i < transform->GetChildrenCount(); ++i)
                children.push_back(transform->GetChild(i).GetGameObjectInstanceID());
        }
        if (Zuvev::GameObject* self = GameObjectOfID(gameObjectID))
            Scripting::DisableBehaviours(*self);
        for (int childID : children)
            if (Zuvev::GameObject* child = GameObjectOfID(childID))
                Scripting::DisableBehaviours(*child);
    }
}

namespace Scripting
{
void DestroyObjectFromScripting(Object* object, float delay)
{
    if (!IsWorldPlaying())
    {
        ErrorString("Destroy may not be called from edit mode! Use DestroyImmediate instead.\n"
                    "Also think twice if you really want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    if (object == nullptr)
        return;
    if (delay <= 0.0F)
    {
        const int objectID = object->GetInstanceID();
        if (Object::IsDerivedFromClassID(object->GetClassID(), kBehaviourClassID))
            static_cast<Behaviour*>(object)->SetEnabled(false);
        else if (object->GetClassID() == Zuvev::GameObject::GetClassIDStatic())
            DisableBehavioursOfGameObjectAndChildren(*static_cast<Zuvev::GameObject*>(object));
        // OnDisable may have destroyed it already.
        object = Object::IDToPointer(objectID);
        if (object == nullptr)
            return;
    }
    DestroyObjectDelayed(object, delay);
}

void DestroyObjectFromScriptingImmediate(Object* object, bool)
{
    DestroyObjectHighLevel(object, false);
}

void DisableBehaviours(Zuvev::GameObject& gameObject)
{
    const int gameObjectID = gameObject.GetInstanceID();
    // The length is read again after each call: OnDisable may add or remove components.
    for (int i = 0; GameObjectOfID(gameObjectID) != nullptr && i < gameObject.GetComponentCount(); ++i)
        if (Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), kBehaviourClassID))
            static_cast<Behaviour&>(gameObject.GetComponentAtIndex(i)).SetEnabled(false);
}
}
