#include "Runtime/Misc/GameObjectSearch.h"

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentStandIns.h"

using Zuvev::Component;
using Zuvev::GameObject;

namespace
{
    const int kMonoBehaviourClassID = 114;
    const unsigned kMainCameraTag = 5;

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
        Camera* camera = static_cast<Camera*>(it->GetData()->QueryComponentExactTypeImplementation(Camera::GetClassIDStatic()));
        if (camera != nullptr && camera->GetEnabled())
            return camera;
    }
    return nullptr;
}

Component* GetComponentWithScript(const GameObject& gameObject, int classID, MonoScript* script)
{
    if (classID != kMonoBehaviourClassID)
        return gameObject.QueryComponentImplementation(classID);
    ScriptingStandIn::ScriptingClassPtr scriptClass = script != nullptr ? ScriptRecordOf(*script) : nullptr;
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), kMonoBehaviourClassID))
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour != nullptr && scripting_class_is_subclass_of(behaviour->GetClass(), scriptClass))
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
    if (object->GetClassID() == kMonoBehaviourClassID)
        type = static_cast<const MonoBehaviour*>(object)->GetScriptFullClassName();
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
