#include "Runtime/Misc/GameObjectSearch.h"

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/Behaviour.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScript.h"

using Zuvev::Component;
using Zuvev::GameObject;

namespace
{
    const int kGameObjectSearchMonoBehaviourClassID = 114;
    const unsigned kMainCameraTag = 5;
    const int kCameraClassID = 20;

    const GameObject* GameObjectOf(const Object* object)
    {
        if (object == nullptr)
            return nullptr;
        if (Object::IsDerivedFromClassID(object->GetClassID(), GameObject::GetClassIDStatic()))
            return static_cast<const GameObject*>(object);
        if (Object::IsDerivedFromClassID(object->GetClassID(), Component::GetClassIDStatic()))
            return static_cast<const Component*>(object)->GetGameObjectPtr();
        return nullptr;
    }
}

GameObject* FindGameObjectWithTag(unsigned tag)
{
    if (tag == 0)
        return nullptr;
    List<ListNode<GameObject> >& tagged = Zuvev::GetGameObjectManager().m_TaggedNodes;
    for (List<ListNode<GameObject> >::iterator it = tagged.begin(); it != tagged.end(); ++it)
        if (it->GetData()->GetTag() == tag)
            return it->GetData();
    return nullptr;
}

Component* FindMainCamera()
{
    // Looking a component up only reads, so the tagged list is walked in place.
    List<ListNode<GameObject> >& tagged = Zuvev::GetGameObjectManager().m_TaggedNodes;
    for (List<ListNode<GameObject> >::iterator it = tagged.begin(); it != tagged.end(); ++it)
    {
        if (it->GetData()->GetTag() != kMainCameraTag)
            continue;
        // The camera class lives above this library: its enabled switch is the behaviour's.
        Behaviour* camera = static_cast<Behaviour*>(it->GetData()->QueryComponentExactTypeImplementation(kCameraClassID));
        if (camera != nullptr && camera->GetEnabled())
            return camera;
    }
    return nullptr;
}

Component* GetComponentWithScript(const GameObject& gameObject, int classID, MonoScript* script)
{
    if (classID != kGameObjectSearchMonoBehaviourClassID)
        return gameObject.QueryComponentImplementation(classID);
    ScriptingClassPtr scriptClass = script != nullptr ? script->GetClass() : nullptr;
    ScriptComponentHooks* hooks = GetScriptComponentHooks();
    if (scriptClass == nullptr || hooks == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), kGameObjectSearchMonoBehaviourClassID))
            continue;
        Component* behaviour = gameObject.GetComponentPtrAtIndex(i);
        ScriptingClassPtr behaviourClass = behaviour != nullptr ? hooks->GetClass(*behaviour) : nullptr;
        if (behaviourClass != nullptr && scripting_class_is_subclass_of(behaviourClass, scriptClass))
            return behaviour;
    }
    return nullptr;
}

void GetComponentsInChildren(const GameObject& gameObject, bool includeInactive, int classID, dynamic_array<Component*>& result)
{
    if (includeInactive || gameObject.IsActive())
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), classID))
                result.push_back(gameObject.GetComponentPtrAtIndex(i));
    if (Transform* transform = gameObject.QueryComponentTransform())
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                GetComponentsInChildren(*child, includeInactive, classID, result);
}

Component* FindAncestorComponentExactTypeImpl(const GameObject& gameObject, int classID)
{
    Transform* transform = gameObject.QueryComponentTransform();
    for (; transform != nullptr; transform = transform->GetParent())
    {
        const GameObject* current = transform->GetGameObjectPtr();
        if (current == nullptr)
            continue;
        if (Component* found = current->QueryComponentExactTypeImplementation(classID))
            return found;
    }
    return nullptr;
}

std::string ZuvevObjectToString(const Object* object)
{
    if (object == nullptr)
        return "null";
    std::string type;
    ScriptComponentHooks* hooks = GetScriptComponentHooks();
    if (object->GetClassID() == kGameObjectSearchMonoBehaviourClassID && hooks != nullptr)
        type = hooks->GetScriptFullClassName(*static_cast<const Component*>(object));
    else
        type = std::string("ZuvevEngine.") + object->GetClassName();
    return std::string(object->GetName()) + " (" + type + ")";
}

std::string GetSceneHierarchyPath(const Object* object)
{
    const GameObject* gameObject = GameObjectOf(object);
    if (gameObject == nullptr)
        return std::string();
    Transform* transform = gameObject->QueryComponentTransform();
    if (transform == nullptr)
        return std::string();
    std::string path = gameObject->GetName();
    for (Transform* parent = transform->GetParent(); parent != nullptr; parent = parent->GetParent())
        path = std::string(parent->GetName()) + "/" + path;
    return path;
}

std::string GetSceneHierarchyPathDescriptive(const Object* object)
{
    const std::string path = GetSceneHierarchyPath(object);
    if (path.empty())
        return path;
    return "Scene hierarchy path \"" + path + "\"";
}
