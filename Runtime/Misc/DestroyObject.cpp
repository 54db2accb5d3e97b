#include "Runtime/Misc/DestroyObject.h"

#include "Runtime/BaseClasses/PersistentManagerSeam.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Utilities/Word.h"

using Zuvev::Component;
using Zuvev::GameObject;

namespace
{
    const int kDestroyObjectMonoBehaviourClassID = 114;
    const int kDestroyObjectRectTransformClassID = 224;
    const int kAssetBundleClassID = 142;

    const char* const kDestroyedMultipleTimes =
        "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
    const char* const kCannotDestroyActivatingGameObject = "Cannot destroy GameObject while it is being activated or deactivated.";

    void LogError(const std::string& message, const Object* context)
    {
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kError, context != nullptr ? context->GetInstanceID() : 0);
    }

    bool DestroyObjectIsScriptComponent(const Object& object)
    {
        return Object::IsDerivedFromClassID(object.GetClassID(), kDestroyObjectMonoBehaviourClassID);
    }

    ScriptingClassPtr DestroyObjectScriptClassOf(const Component& component)
    {
        ScriptComponentHooks* hooks = GetScriptComponentHooks();
        return hooks != nullptr && DestroyObjectIsScriptComponent(component) ? hooks->GetClass(component) : nullptr;
    }

    void PreDestroyRecursive(GameObject& gameObject, size_t& objectCount)
    {
        if (gameObject.IsActivating())
        {
            LogError(kCannotDestroyActivatingGameObject, &gameObject);
            return;
        }
        gameObject.WillDestroyGameObject();
        objectCount += (size_t)gameObject.GetComponentCount() + 1;
        // The count is read again: destruction callbacks may change the children.
        if (Transform* transform = gameObject.QueryComponentTransform())
            for (int i = 0; i < transform->GetChildrenCount(); ++i)
                if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                    PreDestroyRecursive(*child, objectCount);
    }

    // A game object left alive inside a destroyed hierarchy keeps its subtree
    // and becomes a root of the scene its hierarchy's root was in (else of the
    // scene being integrated or the active one), so it points at no deleted parent.
    void DetachSurvivor(GameObject& gameObject)
    {
        Transform* transform = gameObject.QueryComponentTransform();
        if (transform == nullptr || transform->GetParent() == nullptr)
            return;
        ZuvevScene* scene = transform->GetRoot().GetScene();
        if (scene == nullptr)
            scene = GetSceneManager().GetIntegratingScene();
        if (scene == nullptr)
            scene = GetSceneManager().GetActiveScene();
        transform->RemoveFromParent(true);
        transform->GetParentPtrInternal() = nullptr;
        if (scene != nullptr && !transform->IsPersistent())
            ZuvevScene::AddRootToScene(*scene, *transform);
    }

    // Skips the subtree of an object inside an activation walk, as the
    // pre-destroy walk did, so no survivor keeps a deleted child.
    void DestroyGameObjectRecursive(GameObject& gameObject, BatchDelete& batch)
    {
        if (gameObject.IsActivating())
        {
            DetachSurvivor(gameObject);
            LogError(kCannotDestroyActivatingGameObject, &gameObject);
            return;
        }
        // A surviving child leaves the list during its own visit; the next
        // child then takes its index.
        if (Transform* transform = gameObject.QueryComponentTransform())
            for (int i = 0; i < transform->GetChildrenCount();)
            {
                Transform& child = transform->GetChild(i);
                if (GameObject* childObject = child.GetGameObjectPtr())
                    DestroyGameObjectRecursive(*childObject, batch);
                if (i < transform->GetChildrenCount() && &transform->GetChild(i) == &child)
                    ++i;
            }
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                AddToBatchDeleteAndMakeUnpersistent(component, batch);
        AddToBatchDeleteAndMakeUnpersistent(&gameObject, batch);
    }

    void DestroyComponentHighLevel(Component& component, bool forceDestroy)
    {
        ScriptComponentHooks* hooks = GetScriptComponentHooks();
        if (hooks != nullptr && DestroyObjectIsScriptComponent(component) && hooks->IsDestroying(component))
        {
            LogError(kDestroyedMultipleTimes, nullptr);
            return;
        }
        GameObject* gameObject = component.GetGameObjectPtr();
        if (gameObject == nullptr)
        {
            component.WillDestroyComponent();
            DestroySingleObject(&component);
            return;
        }
        if (GetDisableImmediateDestruction())
        {
            LogError("Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.", &component);
            return;
        }
        if (gameObject->IsDestroying())
        {
            LogError(kDestroyedMultipleTimes, nullptr);
            return;
        }
        if (gameObject->IsActivating())
        {
            LogError("Cannot destroy Component while GameObject is being activated or deactivated.", gameObject);
            return;
        }
        std::string error;
        if (!forceDestroy && !CanReplaceComponent(component, 0, &error))
        {
            LogError(error, &component);
            return;
        }
        if (Object::IsDerivedFromClassID(component.GetClassID(), kDestroyObjectRectTransformClassID))
        {
            LogError(Format("Can't destroy RectTransform component of '%s'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the RectTransform component is not allowed.",
                            gameObject->GetName()), &component);
            return;
        }

        const int instanceID = component.GetInstanceID();
        if (gameObject->IsActive())
        {
            component.Deactivate(Zuvev::kDeactivateForComponentDestroy);
            if (Object::IDToPointer(instanceID) == nullptr)
                return;
        }
        component.WillDestroyComponent();
        if (Object::IDToPointer(instanceID) == nullptr)
            return;
        const int index = gameObject->GetComponentIndex(&component);
        if (index == -1)
            LogError("Component Removing internal failure", nullptr);
        else
            gameObject->RemoveComponentAtIndex(index);
        DestroySingleObject(&component);
    }

    void DestroyGameObjectHighLevel(GameObject& gameObject)
    {
        if (GetDisableImmediateDestruction())
        {
            LogError("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks or OnValidate. You must use Destroy instead.", &gameObject);
            return;
        }
        if (gameObject.IsDestroying())
        {
            LogError(kDestroyedMultipleTimes, nullptr);
            return;
        }
        Transform* transform = gameObject.QueryComponentTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        GameObject* parentGameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        if (gameObject.IsActivating() || (parentGameObject != nullptr && parentGameObject->IsActivating()))
        {
            LogError(kCannotDestroyActivatingGameObject, &gameObject);
            return;
        }
        DestroyGameObjectHierarchy(gameObject);
    }
}

namespace
{
    // The innermost transfer scope of this thread.
    thread_local DeferDestroyDuringTransfer* t_TransferScope;
}

DeferDestroyDuringTransfer::DeferDestroyDuringTransfer(Object& object) : m_Object(object), m_Outer(t_TransferScope)
{
    t_TransferScope = this;
}

DeferDestroyDuringTransfer::~DeferDestroyDuringTransfer() { t_TransferScope = m_Outer; }

bool DeferDestroyDuringTransfer::Reaches(Object& destroyed) const
{
    if (&destroyed == &m_Object)
        return true;
    if (!Object::IsDerivedFromClassID(destroyed.GetClassID(), GameObject::GetClassIDStatic()) ||
        !Object::IsDerivedFromClassID(m_Object.GetClassID(), Component::GetClassIDStatic()))
        return false;
    // A game object takes its components and its subtree with it.
    for (GameObject* owner = static_cast<Component&>(m_Object).GetGameObjectPtr(); owner != nullptr;)
    {
        if (owner == &destroyed)
            return true;
        Transform* transform = owner->QueryComponentTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        owner = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return false;
}

bool DeferDestroyDuringTransfer::DeferIfTransferring(Object& object)
{
    for (DeferDestroyDuringTransfer* scope = t_TransferScope; scope != nullptr; scope = scope->m_Outer)
        if (scope->Reaches(object))
        {
            scope->m_Deferred.push_back(object.GetInstanceID());
            return true;
        }
    return false;
}

void DestroyObjectHighLevel(Object* object, bool forceDestroy)
{
    if (object == nullptr || DeferDestroyDuringTransfer::DeferIfTransferring(*object))
        return;
    const int classID = object->GetClassID();
    if (Object::IsDerivedFromClassID(classID, Component::GetClassIDStatic()))
        DestroyComponentHighLevel(static_cast<Component&>(*object), forceDestroy);
    else if (Object::IsDerivedFromClassID(classID, GameObject::GetClassIDStatic()))
        DestroyGameObjectHighLevel(static_cast<GameObject&>(*object));
    else if (Object::IsDerivedFromClassID(classID, kAssetBundleClassID))
        LogError("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an AssetBundle.", object);
    else
        DestroySingleObject(object);
}

namespace
{
    void DestroySceneObject(Object* object)
    {
        DestroyObjectHighLevel(object, false);
    }

    // The scenes below unload their objects through the checked destroy.
    const bool s_SceneObjectDestroyInstalled = (SetSceneObjectDestroyFunction(&DestroySceneObject), true);
}

void DelayedDestroyCallback(Object* object, void*)
{
    DestroyObjectHighLevel(object, false);
}

void DestroyObjectDelayed(Object* object, float delay)
{
    CallDelayed(&DelayedDestroyCallback, PPtr<Object>(object), delay, nullptr, 0.0F, nullptr,
                DelayedCallManager::kRunInFixedStep | DelayedCallManager::kRunInFrame | DelayedCallManager::kRunOnClear);
}

bool CanReplaceComponent(Component& component, int, std::string* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) == -1)
        return false;
    const int classID = component.GetClassID();
    if (classID == Transform::GetClassIDStatic())
    {
        if (error != nullptr)
            *error = Format("Can't destroy Transform component of '%s'. If you want to destroy the game object, please call 'Destroy' on the game object instead. Destroying the transform component is not allowed.",
                            gameObject->GetName());
        return false;
    }

    const ScriptingClassPtr scriptClass = DestroyObjectScriptClassOf(component);
    std::string dependents;
    int sameCount = 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const int pairClassID = gameObject->GetComponentClassIDAtIndex(i);
        if (FindRequiredComponentsForComponent(pairClassID).count_one(classID) != 0)
        {
            if (!dependents.empty())
                dependents += ", ";
            dependents += Object::ClassIDToString(pairClassID);
        }
        if (pairClassID == kDestroyObjectMonoBehaviourClassID)
        {
            const Component* other = gameObject->GetComponentPtrAtIndex(i);
            ScriptingClassPtr otherClass = other != nullptr ? DestroyObjectScriptClassOf(*other) : nullptr;
            if (otherClass != nullptr && otherClass == scriptClass)
                ++sameCount;
        }
        else if (pairClassID == classID)
            ++sameCount;
    }
    if (sameCount < 2 && !dependents.empty())
    {
        if (error != nullptr)
        {
            const std::string name = scriptClass != nullptr ? std::string(scripting_class_get_name(scriptClass)) + " (Script)"
                                                            : std::string(component.GetClassName());
            *error = Format("Can't remove %s because %s depends on it", name.c_str(), dependents.c_str());
        }
        return false;
    }
    if (error != nullptr)
        error->clear();
    return true;
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    if (gameObject.IsActive())
        gameObject.Deactivate(Zuvev::kDeactivateForGameObjectDestroy);

    size_t objectCount = 0;
    PreDestroyRecursive(gameObject, objectCount);
    // Nothing was marked: the game object itself is inside an activation walk
    // and stays where it is.
    if (objectCount == 0)
        return;

    if (Transform* transform = gameObject.QueryComponentTransform())
        transform->RemoveFromParent(true);

    BatchDelete batch = CreateBatchDelete(objectCount);
    DestroyGameObjectRecursive(gameObject, batch);
    CommitBatchDelete(batch);
}

void AddToBatchDeleteAndMakeUnpersistent(Object* object, BatchDelete& batch)
{
    if (object->IsPersistent())
    {
        if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    }
    if (batch.objectCount == batch.reservedObjectCount)
    {
        CommitBatchDelete(batch);
        batch = CreateBatchDelete(BatchDelete::kMaxObjectCount);
    }
    batch.objects[batch.objectCount++] = object;
}
