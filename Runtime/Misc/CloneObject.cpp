#include "Runtime/Misc/CloneObject.h"

#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/SerializationCaching/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

using Zuvev::Component;
using Zuvev::GameObject;

namespace
{
    const int kCloneObjectMonoBehaviourClassID = 114;
    const int kRectTransformClassID = 224;

    class RemapFunctorTempRemapTable : public GenerateIDFunctor
    {
    public:
        explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags) override
        {
            TempRemapTable::const_iterator found = m_Table.find(oldInstanceID);
            return found != m_Table.end() ? found->second : oldInstanceID;
        }

    private:
        const TempRemapTable& m_Table;
    };

    bool IsScriptComponent(const Object& object)
    {
        return Object::IsDerivedFromClassID(object.GetClassID(), kCloneObjectMonoBehaviourClassID);
    }

    void ResolveScript(const Component& behaviour)
    {
        if (ScriptComponentHooks* hooks = GetScriptComponentHooks())
            hooks->GetScript(behaviour).ForceLoadPtr();
    }

    // The island's root game object: the source itself, or a component's game object.
    GameObject* IslandRoot(Object& source)
    {
        if (Object::IsDerivedFromClassID(source.GetClassID(), GameObject::GetClassIDStatic()))
            return static_cast<GameObject*>(&source);
        if (Object::IsDerivedFromClassID(source.GetClassID(), Component::GetClassIDStatic()))
            return static_cast<Component&>(source).GetGameObjectPtr();
        return nullptr;
    }

    // Dereferencing a script reference may load the script through the
    // persistent manager, whose locks come before the object-creation lock:
    // done for the whole island before that lock is taken.
    void ResolveScriptsOfHierarchy(GameObject& gameObject)
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(i);
            if (component != nullptr && IsScriptComponent(*component))
                ResolveScript(*component);
        }
        if (Transform* transform = gameObject.QueryComponentTransform())
            for (int i = 0; i < transform->GetChildrenCount(); ++i)
                if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                    ResolveScriptsOfHierarchy(*child);
    }

    // The caller holds the object-creation lock.
    Object* ProduceClone(Object& source)
    {
        Object* clone = Object::Produce(source.GetClassID(), 0, kMemBaseObject, kCreateObjectDefaultNoLock);
        ScriptComponentHooks* hooks = GetScriptComponentHooks();
        if (clone != nullptr && hooks != nullptr && IsScriptComponent(*clone))
            hooks->SetScriptingDataFrom(static_cast<Component&>(*clone), static_cast<Component&>(source));
        return clone;
    }

    void CollectAndProduceSingleObject(Object& source, TempRemapTable& remappedPtrs)
    {
        if (Object* clone = ProduceClone(source))
            remappedPtrs.push_unsorted(source.GetInstanceID(), clone->GetInstanceID());
    }

    // Depth first: each game object, then its components, then its children's subtrees.
    Transform* CollectAndProduceGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& remappedPtrs)
    {
        GameObject* clone = static_cast<GameObject*>(
            Object::Produce(GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefaultNoLock));
        remappedPtrs.push_unsorted(gameObject.GetInstanceID(), clone->GetInstanceID());
        gameObject.CopyProperties(*clone);

        const int componentCount = gameObject.GetComponentCount();
        GameObject::Container& components = clone->GetComponentContainerInternal();
        components.reserve(componentCount);
        for (int i = 0; i < componentCount; ++i)
        {
            Component* sourceComponent = gameObject.GetComponentPtrAtIndex(i);
            Component* cloneComponent = sourceComponent != nullptr ? static_cast<Component*>(ProduceClone(*sourceComponent)) : nullptr;
            components.push_back(GameObject::ComponentPair(gameObject.GetComponentClassIDAtIndex(i), cloneComponent));
            if (cloneComponent == nullptr)
                continue;
            cloneComponent->SetGameObjectInternal(clone);
            remappedPtrs.push_unsorted(sourceComponent->GetInstanceID(), cloneComponent->GetInstanceID());
        }

        if (transform == nullptr)
            return nullptr;
        Transform* cloneTransform = clone->QueryComponentTransform();
        if (cloneTransform == nullptr)
            return nullptr;
        cloneTransform->CopyTRSNoNotification(*transform);
        const int childCount = transform->GetChildrenCount();
        Transform::TransformComList& children = cloneTransform->GetChildrenInternal();
        children.reserve(childCount);
        for (int i = 0; i < childCount; ++i)
        {
            Transform& child = transform->GetChild(i);
            if (child.GetGameObjectPtr() == nullptr)
                continue;
            Transform* cloneChild = CollectAndProduceGameObjectHierarchy(child.GetGameObject(), &child, remappedPtrs);
            if (cloneChild == nullptr)
                continue;
            cloneChild->GetParentPtrInternal() = cloneTransform;
            children.push_back(cloneChild);
        }
        return cloneTransform;
    }

    void CopySerializedState(Object& source, Object& clone, BlockMemoryCacheWriter& stream, RemapPPtrTransfer& remap)
    {
        StreamedBinaryWrite<false> writer;
        writer.Init(kIsCloningObject, BuildTargetSelection()).InitWrite(stream);
        source.VirtualRedirectTransfer(writer);
        writer.GetCachedWriter().CompleteWriting();

        MemoryCacherReadBlocks blocks(stream.GetBlocks(), stream.GetFileLength(), stream.GetCacheSize());
        StreamedBinaryRead<false> reader;
        reader.SetMemoryLabel(clone.GetMemoryLabel());
        reader.Init(kIsCloningObject).InitRead(blocks, 0, stream.GetFileLength());
        clone.VirtualRedirectTransfer(reader);
        reader.GetCachedReader().End();

        clone.VirtualRedirectTransfer(remap);
    }

    void AppendCloneSuffix(Object& clone)
    {
        const std::string name = std::string(clone.GetName()) + "(Clone)";
        clone.SetName(name.c_str());
    }
}

void CollectAndProduceClonedIsland(Object& source, TempRemapTable& remappedPtrs)
{
    remappedPtrs.reserve(64);
    GameObject* root = IslandRoot(source);
    if (root != nullptr)
        ResolveScriptsOfHierarchy(*root);
    else if (IsScriptComponent(source))
        ResolveScript(static_cast<Component&>(source));

    LockObjectCreation();
    if (root != nullptr)
        CollectAndProduceGameObjectHierarchy(*root, root->QueryComponentTransform(), remappedPtrs);
    else
        CollectAndProduceSingleObject(source, remappedPtrs);
    UnlockObjectCreation();

    remappedPtrs.sort_clear_duplicates();
}

Object* CloneObjectImpl(Object* source, TempRemapTable& remappedPtrs)
{
    if (source == nullptr)
        return nullptr;
    CollectAndProduceClonedIsland(*source, remappedPtrs);

    BlockMemoryCacheWriter stream(kMemTempAlloc);
    RemapFunctorTempRemapTable functor(remappedPtrs);
    RemapPPtrTransfer remap(kIsCloningObject, true);
    remap.SetGenerateIDFunctor(&functor);
    for (TempRemapTable::const_iterator it = remappedPtrs.begin(); it != remappedPtrs.end(); ++it)
    {
        Object* sourceObject = Object::IDToPointer(it->first);
        Object* clone = Object::IDToPointer(it->second);
        if (sourceObject == nullptr || clone == nullptr)
            continue;
        // The production step copied the state of game objects and transforms.
        const int classID = sourceObject->GetClassID();
        if (classID == GameObject::GetClassIDStatic() || classID == Transform::GetClassIDStatic())
            continue;
        CopySerializedState(*sourceObject, *clone, stream, remap);
    }

    TempRemapTable::const_iterator found = remappedPtrs.find(source->GetInstanceID());
    return found != remappedPtrs.end() ? Object::IDToPointer(found->second) : nullptr;
}

void AwakeAndActivateClonedObjects(const TempRemapTable& remappedPtrs)
{
    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Reserve((unsigned)remappedPtrs.size());
    for (TempRemapTable::const_iterator it = remappedPtrs.begin(); it != remappedPtrs.end(); ++it)
    {
        Object* clone = Object::IDToPointer(it->second);
        if (clone == nullptr)
            continue;
        clone->SetHideFlags(0);
        queue.Add(*clone);
    }
    queue.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad, false);
}

Object* CloneObject(Object& source)
{
    TempRemapTable remappedPtrs;
    Object* clone = CloneObjectImpl(&source, remappedPtrs);
    if (clone == nullptr)
        return nullptr;
    AppendCloneSuffix(*clone);
    // A woken script may destroy the clone at once.
    const int cloneID = clone->GetInstanceID();
    AwakeAndActivateClonedObjects(remappedPtrs);
    return Object::IDToPointer(cloneID);
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& remappedPtrs)
{
    Object* clone = CloneObjectImpl(&source, remappedPtrs);
    if (clone == nullptr)
        return nullptr;
    AppendCloneSuffix(*clone);
    GameObject* gameObject = IslandRoot(*clone);
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr;
    if (transform != nullptr)
    {
        if (Object::IsDerivedFromClassID(transform->GetClassID(), kRectTransformClassID))
            transform->AwakeFromLoad(kDefaultAwakeFromLoad);
        transform->SetPosition(position);
        transform->SetRotationSafe(rotation);
    }
    return clone;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable remappedPtrs;
    Object* clone = InstantiateObject(source, position, rotation, remappedPtrs);
    if (clone == nullptr)
        return nullptr;
    const int cloneID = clone->GetInstanceID();
    AwakeAndActivateClonedObjects(remappedPtrs);
    return Object::IDToPointer(cloneID);
}
