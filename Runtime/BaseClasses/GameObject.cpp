#include "Runtime/BaseClasses/GameObject.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/GarbageCollectorMarking.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    void ErrorWithContext(const std::string& message, const Object* context)
    {
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kError, context != nullptr ? context->GetInstanceID() : 0);
    }

    bool IsTransformKind(int classID)
    {
        return classID == Transform::GetClassIDStatic() || classID == UI::RectTransform::GetClassIDStatic();
    }

    // Handlers registered by class initialize functions, indexed by class ID;
    // merged into the final tables by InitializeMessageHandlers.
    MessageForwarders* s_RegisteredMessageForwarders = nullptr;
    int s_HighestComponentClassID = -1;

    MessageForwarders& GetRegisteredForwarders()
    {
        if (s_RegisteredMessageForwarders == nullptr)
            s_RegisteredMessageForwarders = ZUVEV_NEW(MessageForwarders, kMemPermanent)();
        return *s_RegisteredMessageForwarders;
    }

    int GetHighestComponentClassID()
    {
        if (s_HighestComponentClassID < 0)
        {
            dynamic_array<int> derived(kMemTempAlloc);
            Object::FindAllDerivedClasses(Zuvev::Component::GetClassIDStatic(), derived, false);
            for (int classID : derived)
                s_HighestComponentClassID = std::max(s_HighestComponentClassID, classID);
        }
        return s_HighestComponentClassID;
    }

    void GrowRegisteredForwarders(int classID)
    {
        MessageForwarders& forwarders = GetRegisteredForwarders();
        const size_t size = (size_t)std::max(classID, GetHighestComponentClassID()) + 1;
        if (forwarders.size() < size)
            forwarders.resize(size);
    }
}

namespace Zuvev
{
    MessageHandler* GameObject::s_MessageHandler = nullptr;
    GameObjectManager* GameObjectManager::s_Instance = nullptr;

    GameObjectManager& GetGameObjectManager()
    {
        return *GameObjectManager::s_Instance;
    }

    // ---------------------------------------------------------------- GameObject

    GameObject::GameObject(MemLabelIdentifier label, ObjectCreationMode mode)
        : EditorExtension(label, mode)
        , m_Component(label)
        , m_Layer(0)
        , m_Tag(0)
        , m_IsActive(false)
        , m_IsActiveCached(kActiveUnknown)
        , m_IsDestroying(false)
        , m_IsActivating(false)
        , m_SupportedMessages(0)
        , m_ActiveGONode(this)
    {
    }

    GameObject::~GameObject()
    {
        m_ActiveGONode.RemoveFromList();
        m_Name.cleanup();
    }

    void GameObject::MainThreadCleanup()
    {
        m_ActiveGONode.RemoveFromList();
        EditorExtension::MainThreadCleanup();
    }

    Object* GameObject::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
    {
        return ProduceObject<GameObject>(label, mode);
    }

    void GameObject::RegisterClass()
    {
        if (Object::ClassIDToRTTI(EditorExtension::GetClassIDStatic()) == nullptr)
            EditorExtension::RegisterClass();
        Object::RegisterClass(GetClassIDStatic(), EditorExtension::GetClassIDStatic(), "GameObject", (int)sizeof(GameObject),
                              &GameObject::PRODUCE, false, false);
    }

    void GameObject::InitializeClass()
    {
        if (GameObjectManager::s_Instance == nullptr)
            GameObjectManager::s_Instance = ZUVEV_NEW(GameObjectManager, kMemBaseObject)();
    }

    void GameObject::CleanupClass()
    {
        if (GameObjectManager::s_Instance != nullptr)
        {
            GameObjectManager& manager = *GameObjectManager::s_Instance;
            while (!manager.m_TaggedNodes.empty())
                manager.m_TaggedNodes.begin()->RemoveFromList();
            while (!manager.m_ActiveNodes.empty())
                manager.m_ActiveNodes.begin()->RemoveFromList();
            ZUVEV_DELETE(GameObjectManager::s_Instance, kMemBaseObject);
        }
        ZUVEV_DELETE(s_MessageHandler, kMemNewDelete);
        ZUVEV_DELETE(s_RegisteredMessageForwarders, kMemPermanent);
        s_HighestComponentClassID = -1;
    }

    void GameObject::Reset()
    {
        EditorExtension::Reset();
        m_Layer = 0;
        m_Tag = 0;
    }

    void GameObject::SetName(const char* name)
    {
        m_Name.assign(name != nullptr ? name : "", GetMemoryLabel());
    }

    void GameObject::SetHideFlags(int flags)
    {
        EditorExtension::SetHideFlags(flags);
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            if (Component* component = m_Component[i].second)
                component->SetHideFlags(flags);
        }
    }

    void GameObject::AwakeFromLoad(AwakeFromLoadMode mode)
    {
        EditorExtension::AwakeFromLoad(mode);
        SetSupportedMessagesDirty();
        UpdateActiveGONode();
    }

    // ------------------------------------------------------------ component list

    Component* GameObject::QueryComponentImplementation(int classID) const
    {
        for (const ComponentPair& pair : m_Component)
        {
            if (Object::IsDerivedFromClassID(pair.first, classID))
                return pair.second;
        }
        return nullptr;
    }

    Component* GameObject::QueryComponentExactTypeImplementation(int classID) const
    {
        for (const ComponentPair& pair : m_Component)
        {
            if (pair.first == classID)
                return pair.second;
        }
        return nullptr;
    }

    Transform* GameObject::QueryComponentTransform() const
    {
        for (const ComponentPair& pair : m_Component)
        {
            if (IsTransformKind(pair.first))
                return static_cast<Transform*>(pair.second.GetPtr());
        }
        return nullptr;
    }

    int GameObject::CountDerivedComponents(int classID) const
    {
        int count = 0;
        for (const ComponentPair& pair : m_Component)
            count += Object::IsDerivedFromClassID(pair.first, classID) ? 1 : 0;
        return count;
    }

    int GameObject::GetComponentIndex(const Component* component) const
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            if (m_Component[i].second == component)
                return (int)i;
        }
        return -1;
    }

    void GameObject::AddComponentInternal(GameObject& gameObject, Component& component)
    {
        gameObject.m_Component.push_back(ComponentPair(component.GetClassID(), ImmediatePtr<Component>(&component)));
        component.SetGameObjectInternal(&gameObject);
    }

    void GameObject::AddComponentInternal(Component* component)
    {
        Assert(component != nullptr);
        AddComponentInternal(*this, *component);
        component->SetHideFlags(GetHideFlags());
        component->AwakeFromLoad(IsActive() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);
        SetSupportedMessagesDirty();
    }

    void GameObject::RemoveComponentAtIndex(int index)
    {
        Assert(index >= 0 && index < GetComponentCount());
        Component* component = m_Component[index].second;
        m_Component.erase(m_Component.begin() + index);
        if (component != nullptr)
            component->SetGameObjectInternal(nullptr);
        MessageData data = MessageData::ObjectPtr(component, Component::GetClassIDStatic());
        SendMessageAny(kDidRemoveComponent, data);
        SetSupportedMessagesDirty();
    }

    bool GameObject::EnsureUniqueTransform(bool newIsPlainTransform, bool allowOnPersistent)
    {
        int foundCount = 0;
        int keptIndex = -1;
        bool mixedKinds = false;
        for (int i = 0; i < (int)m_Component.size(); ++i)
        {
            Component* component = m_Component[i].second;
            // The real class decides, so a pair whose cached ID lies cannot make a
            // non-transform pass for one.
            if (component == nullptr || !IsTransformKind(component->GetClassID()))
                continue;
            ++foundCount;
            if (keptIndex < 0)
            {
                keptIndex = i;
                continue;
            }
            if (!allowOnPersistent && IsPersistent())
                return false;

            Transform& kept = static_cast<Transform&>(*m_Component[keptIndex].second);
            Transform& found = static_cast<Transform&>(*component);
            if (mixedKinds || found.GetClassID() == kept.GetClassID())
            {
                Transform::MergeTransformComponents(found, kept, false);
                RemoveComponentAtIndex(i);
                DestroySingleObject(&found);
                --i;
                continue;
            }
            mixedKinds = true;
            if (kept.GetClassID() == UI::RectTransform::GetClassIDStatic() && !newIsPlainTransform)
            {
                Transform::MergeTransformComponents(found, kept, true);
                RemoveComponentAtIndex(i);
                DestroySingleObject(&found);
                --i;
            }
            else
            {
                Transform::MergeTransformComponents(kept, found, true);
                RemoveComponentAtIndex(keptIndex);
                DestroySingleObject(&kept);
                --i;
                keptIndex = i;
            }
        }

        if (keptIndex > 0)
        {
            const ComponentPair pair = m_Component[keptIndex];
            m_Component.erase(m_Component.begin() + keptIndex);
            m_Component.insert(m_Component.begin(), pair);
        }

        if (foundCount == 0)
        {
            ErrorWithContext("Transform component could not be found on game object. Adding one!", this);
            Component* added = AddComponentUnchecked(*this, Transform::GetClassIDStatic(), nullptr, nullptr, nullptr);
            const int index = added != nullptr ? GetComponentIndex(added) : -1;
            if (index > 0)
            {
                const ComponentPair pair = m_Component[index];
                m_Component.erase(m_Component.begin() + index);
                m_Component.insert(m_Component.begin(), pair);
            }
            return false;
        }
        return foundCount == 1;
    }

    void GameObject::CheckConsistency()
    {
        EditorExtension::CheckConsistency();

        // 1. The same component listed twice.
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            const int instanceID = m_Component[i].second.GetInstanceID();
            for (size_t j = i + 1; j < m_Component.size();)
            {
                if (m_Component[j].second.GetInstanceID() == instanceID)
                {
                    ErrorWithContext(Format("Object %s (named '%s') has multiple entries of the same %s component. Removing it!",
                                            GetClassName(), GetName(), Object::ClassIDToString(m_Component[i].first)),
                                     this);
                    m_Component.erase(m_Component.begin() + j);
                }
                else
                    ++j;
            }
        }

        // 2. Components that can be neither found nor loaded.
        for (size_t i = 0; i < m_Component.size();)
        {
            const int instanceID = m_Component[i].second.GetInstanceID();
            if (IsObjectAvailable(instanceID))
            {
                ++i;
                continue;
            }
            if (m_Component[i].first == 17)
                DestroyWithoutLoadingButDontDestroyFromFile(instanceID);
            else
                ErrorWithContext(Format("Component %s could not be loaded when loading game object. Cleaning up!",
                                        Object::ClassIDToString(m_Component[i].first)),
                                 this);
            m_Component.erase(m_Component.begin() + i);
        }

        // 3. The cached class IDs follow the components. A damaged file may hold
        // any number here; from now on every pair names a registered class.
        for (ComponentPair& pair : m_Component)
        {
            if (pair.second != nullptr && pair.first != pair.second->GetClassID())
                pair.first = pair.second->GetClassID();
        }

        // 4. Back references.
        for (size_t i = 0; i < m_Component.size();)
        {
            Component* component = m_Component[i].second;
            if (component == nullptr)
            {
                ErrorWithContext(Format("Failed to load component (%s)! Removing it!", Object::ClassIDToString(m_Component[i].first)), this);
                m_Component.erase(m_Component.begin() + i);
                continue;
            }
            GameObject* owner = component->GetGameObjectPtr();
            if (owner != nullptr && owner != this)
            {
                component->SetHideFlags(61);
                ErrorWithContext(Format("Failed to load component (%s)! Removing it!", component->GetClassName()), this);
                m_Component.erase(m_Component.begin() + i);
                continue;
            }
            if (owner == nullptr)
            {
                component->SetGameObjectInternal(this);
                ErrorWithContext(Format("Component (%s) has a broken GameObject reference. Fixing!", component->GetClassName()), this);
            }
            ++i;
        }

        // 5. One transform, first in the list.
        if (!EnsureUniqueTransform(false, false))
        {
            if (IsPersistent())
                ErrorWithContext("Prefab has multiple Transform components! Removing them automatically would not be safe.", this);
            else
                ErrorWithContext("GameObject has multiple Transform components! Merged into single one.", this);
        }
    }

    // --------------------------------------------------------------------- state

    bool GameObject::IsActive() const
    {
        if (m_IsActiveCached != kActiveUnknown)
            return m_IsActiveCached != 0;
        const bool own = m_IsActive && !IsPersistent();
        m_IsActiveCached = own ? 1 : 0;
        Transform* transform = QueryComponentTransform();
        if (transform != nullptr)
        {
            Transform* parent = transform->GetParent();
            if (parent != nullptr && parent->GetGameObjectPtr() != nullptr)
                m_IsActiveCached = own ? (parent->GetGameObject().IsActive() ? 1 : 0) : 0;
        }
        return m_IsActiveCached != 0;
    }

    void GameObject::UpdateActiveGONode()
    {
        m_ActiveGONode.RemoveFromList();
        if (!IsActive() || GameObjectManager::s_Instance == nullptr)
            return;
        if (m_Tag != 0)
            GetGameObjectManager().m_TaggedNodes.push_back(m_ActiveGONode);
        else
            GetGameObjectManager().m_ActiveNodes.push_back(m_ActiveGONode);
    }

    void GameObject::Activate()
    {
        if (IsActive())
            return;
        m_IsActive = true;
        ActivateAwakeRecursively(kDeactivateNormal);
    }

    void GameObject::Deactivate(DeactivateOperation operation)
    {
        if (!IsActive())
        {
            m_IsActive = false;
            return;
        }
        m_IsActive = false;
        ActivateAwakeRecursively(operation);
    }

    void GameObject::SetSelfActive(bool active)
    {
        if (active)
            Activate();
        else
            Deactivate(kDeactivateNormal);
    }

    void GameObject::TransformParentHasChanged()
    {
        if (m_IsActiveCached == kActiveUnknown)
            return;
        ActivateAwakeRecursively(kDeactivateNormal);
    }

    void GameObject::ActivateAwakeRecursively(DeactivateOperation operation)
    {
        // Everything that became active is woken after the whole walk, in the
        // queue's class order.
        AwakeFromLoadQueue queue(kMemTempAlloc);
        ActivateAwakeRecursivelyInternal(operation, queue);
        queue.AwakeFromLoad(kActivateAwakeFromLoad, false);
    }

    void GameObject::ActivateAwakeRecursivelyInternal(DeactivateOperation operation, AwakeFromLoadQueue& awakeQueue)
    {
        if (m_IsActivating)
        {
            ErrorWithContext("GameObject is already being activated or deactivated.", this);
            return;
        }
        m_IsActivating = true;

        bool changed;
        bool nowActive;
        if (m_IsActiveCached == kActiveUnknown)
        {
            nowActive = IsActive();
            changed = true;
        }
        else
        {
            const bool wasActive = m_IsActiveCached != 0;
            m_IsActiveCached = kActiveUnknown;
            nowActive = IsActive();
            changed = wasActive != nowActive;
        }

        if (Transform* transform = QueryComponentTransform())
        {
            for (int i = 0; i < transform->GetChildrenCount(); ++i)
            {
                Transform* child = transform->GetChildrenInternal()[i];
                if (child != nullptr && child->GetGameObjectPtr() != nullptr)
                    child->GetGameObject().ActivateAwakeRecursivelyInternal(operation, awakeQueue);
            }
        }

        if (changed)
        {
            for (size_t i = 0; i < m_Component.size(); ++i)
            {
                Component* component = m_Component[i].second;
                if (component == nullptr)
                    continue;
                if (nowActive)
                {
                    component->SetGameObjectInternal(this);
                    awakeQueue.Add(*component);
                }
                else
                    component->Deactivate(operation);
            }
            if (nowActive)
                UpdateActiveGONode();
            else
                m_ActiveGONode.RemoveFromList();
        }
        m_IsActivating = false;
    }

    void GameObject::WillDestroyGameObject()
    {
        m_IsDestroying = true;
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            if (Component* component = m_Component[i].second)
                component->WillDestroyComponent();
        }
    }

    void GameObject::MarkGameObjectAndComponentDependencies(GarbageCollectorThreadState& state) const
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
            MarkObjectAsRoot(m_Component[i].second, state);
    }

    void GameObject::SetLayer(int layer)
    {
        if ((unsigned)layer > 31u)
        {
            ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
            return;
        }
        m_Layer = (uint32_t)layer;
        MessageData data;
        SendMessageAny(kLayerChanged, data);
    }

    void GameObject::SetTag(unsigned tag)
    {
        m_Tag = (uint16_t)tag;
        UpdateActiveGONode();
        MessageData data;
        SendMessageAny(kLayerChanged, data);
    }

    void GameObject::CopyProperties(GameObject& destination) const
    {
        destination.m_Layer = m_Layer;
        destination.m_Tag = m_Tag;
        destination.m_IsActive = m_IsActive;
        destination.SetName(GetName());
        destination.m_IsActiveCached = kActiveUnknown;
    }

    // ------------------------------------------------------------------ messages

    unsigned GameObject::GetSupportedMessagesRecalculate()
    {
        unsigned mask = 0;
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            if (Component* component = m_Component[i].second)
                mask |= (unsigned)component->CalculateSupportedMessages();
        }
        return mask;
    }

    void GameObject::SetSupportedMessagesDirty()
    {
        const unsigned old = m_SupportedMessages;
        m_SupportedMessages = 0;
        if (m_IsDestroying)
            return;
        m_SupportedMessages = GetSupportedMessagesRecalculate();
        if (m_SupportedMessages == old)
            return;
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            if (Component* component = m_Component[i].second)
                component->SupportedMessagesDidChange((int)m_SupportedMessages);
        }
    }

    void GameObject::SendMessageAny(const MessageIdentifier& message, MessageData& data)
    {
        if (s_MessageHandler == nullptr || message.messageID < 0)
            return;
        const MessageHandler& handler = *s_MessageHandler;
        const int messageID = message.messageID;
        if (messageID >= handler.GetMessageCount())
            return;
        const MessagePtr* dispatch = handler.GetDispatchRow(messageID);
        const uint32_t classCount = (uint32_t)handler.GetClassCount();
        // The count is re-read after every call: handlers may add or remove
        // components, or destroy this game object (script receivers), which
        // ends the send. A loaded class ID outside the table is skipped.
        const int instanceID = GetInstanceID();
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            const uint32_t classID = (uint32_t)m_Component[i].first;
            if (classID >= classCount)
                continue;
            if (MessagePtr function = dispatch[classID])
            {
                function(m_Component[i].second.GetPtr(), messageID, data);
                if (Object::IDToPointer(instanceID) == nullptr)
                    return;
            }
        }
    }

    bool GameObject::WillHandleMessage(const MessageIdentifier& message)
    {
        if (s_MessageHandler == nullptr || message.messageID < 0)
            return false;
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            const int classID = m_Component[i].first;
            if (s_MessageHandler->HasMessageCallbackChecked(classID, message.messageID) &&
                s_MessageHandler->WillHandleMessage(m_Component[i].second.GetPtr(), classID, message.messageID))
                return true;
        }
        return false;
    }

    void GameObject::InitializeMessageIdentifiers()
    {
        if (s_MessageHandler == nullptr)
            s_MessageHandler = ZUVEV_NEW(MessageHandler, kMemNewDelete)();
        GetRegisteredForwarders();
        s_MessageHandler->InitializeMessageIdentifiers();
    }

    void GameObject::RegisterMessageHandler(int classID, const MessageIdentifier& message, MessagePtr handler, int parameterKind)
    {
        Assert(message.messageID >= 0);
        GrowRegisteredForwarders(classID);
        GetRegisteredForwarders()[classID].RegisterMessageCallback(message.messageID, handler, parameterKind);
    }

    void GameObject::RegisterAllMessagesHandler(int classID, MessagePtr handler, CanHandleMessagePtr test)
    {
        GrowRegisteredForwarders(classID);
        GetRegisteredForwarders()[classID].RegisterAllMessagesCallback(handler, test);
    }

    void GameObject::InitializeMessageHandlers()
    {
        MessageForwarders& forwarders = GetRegisteredForwarders();
        BuildInheritedMessageForwarders(forwarders);
        if (s_MessageHandler == nullptr)
            s_MessageHandler = ZUVEV_NEW(MessageHandler, kMemNewDelete)();
        s_MessageHandler->Initialize(forwarders);
        forwarders.clear();
    }

    // ----------------------------------------------------------------- Component

    Component::Component(MemLabelIdentifier label, ObjectCreationMode mode)
        : EditorExtension(label, mode)
    {
    }

    Component::~Component()
    {
    }

    Object* Component::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode)
    {
        return ProduceObject<Component>(label, mode);
    }

    void Component::RegisterClass()
    {
        if (Object::ClassIDToRTTI(EditorExtension::GetClassIDStatic()) == nullptr)
            EditorExtension::RegisterClass();
        Object::RegisterClass(GetClassIDStatic(), EditorExtension::GetClassIDStatic(), "Component", (int)sizeof(Component),
                              &Component::PRODUCE, false, false);
    }

    const char* Component::GetName() const
    {
        return m_GameObject != nullptr ? m_GameObject->GetName() : GetClassName();
    }

    void Component::SetName(const char* name)
    {
        if (m_GameObject != nullptr)
            m_GameObject->SetName(name);
    }

    void Component::CheckConsistency()
    {
        EditorExtension::CheckConsistency();
        GameObject* gameObject = m_GameObject;
        if (gameObject == nullptr || gameObject->GetComponentIndex(this) >= 0)
            return;
        ErrorWithContext(Format("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName()), gameObject);
        gameObject->AddComponentInternal(this);
    }

    void Component::MarkGameObjectAndComponentDependencies(GarbageCollectorThreadState& state) const
    {
        MarkInstanceIDAsRoot(GetGameObjectInstanceID(), state);
    }

    void Component::SendMessageAny(const MessageIdentifier& message, MessageData& data)
    {
        if (m_GameObject != nullptr)
            m_GameObject->SendMessageAny(message, data);
    }

    void SendMessageDirect(Object& target, const MessageIdentifier& message, MessageData& data)
    {
        if (!GameObject::HasMessageHandler() || message.messageID < 0)
            return;
        const MessageHandler& handler = GameObject::GetMessageHandler();
        const int classID = target.GetClassID();
        if (handler.HasMessageCallbackChecked(classID, message.messageID))
            handler.HandleMessage(&target, classID, message.messageID, data);
    }

    // -------------------------------------------------------------- serialization

    template<class TransferFunction>
    void GameObject::Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(4);
        if ((transfer.GetFlags() & kIsCloningObject) == 0)
        {
            transfer.Transfer(m_Component, "m_Component", 0x10041);
            // Each pair's class ID only caches its component's: the component
            // (at least its shell) exists once read, so a stored ID that names
            // another class never reaches the lookups that cast by it.
            if (transfer.IsReading())
                for (ComponentPair& pair : m_Component)
                    if (pair.second != nullptr)
                        pair.first = pair.second->GetClassID();
        }
        transfer.Transfer(m_Layer, "m_Layer");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Tag, "m_Tag");
        transfer.Transfer(m_IsActive, "m_IsActive");
        if (transfer.IsReading() && transfer.IsVersionSmallerOrEqual(3) && IsPersistent())
            m_IsActive = true;
    }

    // Inside the namespace, so the type-tree names are the plain class names.
    IMPLEMENT_OBJECT_SERIALIZE(GameObject)
    IMPLEMENT_OBJECT_SERIALIZE(Component)
} // namespace Zuvev

void BuildInheritedMessageForwarders(MessageForwarders& forwarders)
{
    dynamic_array<int> registered(kMemTempAlloc);
    Object::FindAllDerivedClasses(Object::GetClassIDStatic(), registered, false);
    int highest = 0;
    for (int classID : registered)
        highest = std::max(highest, classID);
    if (forwarders.size() < (size_t)highest + 1)
        forwarders.resize((size_t)highest + 1);
    // Bases are merged from the nearest upward; Object itself is never merged.
    // The merge reads the base's own registrations, not its merged table, so the
    // result does not depend on the order in which classes are visited.
    const MessageForwarders registrations = forwarders;
    for (int classID : registered)
    {
        for (int base = Object::GetSuperClassID(classID); base != Object::GetClassIDStatic(); base = Object::GetSuperClassID(base))
        {
            if ((size_t)base < registrations.size())
                forwarders[classID].AddBaseMessages(registrations[base]);
        }
    }
}

void SendMessageToEveryone(const MessageIdentifier& message, MessageData data)
{
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    Object::FindInstanceIDsOfType(Zuvev::GameObject::GetClassIDStatic(), instanceIDs);
    for (int instanceID : instanceIDs)
    {
        Zuvev::GameObject* gameObject = static_cast<Zuvev::GameObject*>(Object::IDToPointer(instanceID));
        if (gameObject != nullptr && gameObject->IsActive())
            gameObject->SendMessageAny(message, data);
    }
}

void RegisterClass_GameObject()
{
    RegisterInitializeClassCallback(Zuvev::GameObject::GetClassIDStatic(), &Zuvev::GameObject::RegisterClass,
                                    &Zuvev::GameObject::InitializeClass, nullptr, &Zuvev::GameObject::CleanupClass);
}

void RegisterClass_Component()
{
    RegisterInitializeClassCallback(Zuvev::Component::GetClassIDStatic(), &Zuvev::Component::RegisterClass, nullptr, nullptr, nullptr);
}
