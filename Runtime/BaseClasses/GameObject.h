#pragma once
// The scene entity and the base of everything attached to it.
//
// A game object owns an ordered list of components (each stored with its class
// ID, so lookups test the derivation bitmap without touching the components), a
// layer, a tag, its own active flag and a name. Activation and deactivation
// walk the whole transform hierarchy: deactivation tells components bottom-up
// at once, activation wakes everything that became active after the walk.
// Engine messages reach components through the bit table of MessageHandler.h.
//
// Threads: main thread only, no locks. The transfer functions may run on the
// loading thread; they only fill fields and resolve references by preallocation.

#include <utility>

#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ImmediatePtr.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

class AwakeFromLoadQueue;
class GarbageCollectorThreadState;
class Transform;

namespace Zuvev
{
    class Component;

    // Why a component is deactivated; travels unchanged through a whole walk.
    enum DeactivateOperation
    {
        kDeactivateNormal = 0,                  // the object or an ancestor was switched off
        kDeactivateForComponentDestroy = 1,     // this one component is about to be destroyed
        kDeactivateForGameObjectDestroy = 2,    // the hierarchy is about to be destroyed
    };

    // Optional messages a game object routes only when a component asks (CalculateSupportedMessages).
    enum SupportedMessages
    {
        kHasCollisionStay = 1 << 0,
        kHasCollisionEnterExit = 1 << 1,
        kTransformChangedSupported = 1 << 3,
        kOnWillRenderObjectSupported = 1 << 4,
        kHasVelocityChange = 1 << 5,
        kAnimatorMoveSupported = 1 << 6,
        kAnimatorIKSupported = 1 << 7,
        kHasCollision2D = 1 << 8,
        kHasOnTriggerStay = 1 << 9,
    };

    class GameObject : public EditorExtension
    {
    public:
        typedef std::pair<ClassIDType, ImmediatePtr<Component> > ComponentPair;
        typedef dynamic_array<ComponentPair> Container;

        GameObject(MemLabelIdentifier label, ObjectCreationMode mode);
        ~GameObject() override;

        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 1; }
        static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
        static void RegisterClass();
        static void InitializeClass();
        static void CleanupClass();

        void AwakeFromLoad(AwakeFromLoadMode mode) override;
        // Leaves the active lists: the destructor may run on the batch-delete thread.
        void MainThreadCleanup() override;
        // The repair after loading: duplicates, unavailable components, stale
        // class IDs, broken back references, then one transform at the front.
        void CheckConsistency() override;
        void Reset() override;
        const char* GetName() const override { return m_Name.c_str(); }
        void SetName(const char* name) override;
        void SetHideFlags(int flags) override;

        DECLARE_OBJECT_SERIALIZE()

        // Component list.
        int GetComponentCount() const { return (int)m_Component.size(); }
        Component& GetComponentAtIndex(int index) const { return *m_Component[index].second; }
        Component* GetComponentPtrAtIndex(int index) const { return m_Component[index].second; }
        ClassIDType GetComponentClassIDAtIndex(int index) const { return m_Component[index].first; }
        const Container& GetComponentContainer() const { return m_Component; }
        // For the load repair and tests that build a loaded list in memory.
        Container& GetComponentContainerInternal() { return m_Component; }

        // First component (list order) whose pair class is classID or derives from it.
        Component* QueryComponentImplementation(int classID) const;
        Component* QueryComponentExactTypeImplementation(int classID) const;
        // First component of class 4 or 224; normally index 0.
        Transform* QueryComponentTransform() const;
        Transform& GetComponentTransform() const { return *QueryComponentTransform(); }
        template<class T> T* QueryComponent() const { return static_cast<T*>(QueryComponentImplementation(T::GetClassIDStatic())); }
        template<class T> T* QueryComponentExactType() const { return static_cast<T*>(QueryComponentExactTypeImplementation(T::GetClassIDStatic())); }
        int CountDerivedComponents(int classID) const;
        int GetComponentIndex(const Component* component) const;

        // Appends the pair, sets the back reference and hide flags, wakes the
        // component (mode 8 when this object is active, else 0) and recomputes the
        // supported-message mask. No rule checks.
        void AddComponentInternal(Component* component);
        // Only appends the pair and sets the back reference.
        static void AddComponentInternal(GameObject& gameObject, Component& component);
        // Removes the pair, clears the back reference, sends "OnDidRemoveComponent"
        // to the remaining components and recomputes the mask. Does not destroy.
        void RemoveComponentAtIndex(int index);
        // Leaves one transform-kind component, first in the list (merging or
        // adding one); true only when exactly one was found on entry.
        bool EnsureUniqueTransform(bool newIsPlainTransform, bool allowOnPersistent);

        // State.
        bool IsActive() const;
        bool IsSelfActive() const { return m_IsActive; }
        // Starts loading what IsActive reads (for loops over many objects).
        void PrefetchActiveState() const { __builtin_prefetch(&m_IsActiveCached); }
        void Activate();
        void Deactivate(DeactivateOperation operation);
        void SetSelfActive(bool active);
        void TransformParentHasChanged();
        bool IsActivating() const { return m_IsActivating; }
        bool IsDestroying() const { return m_IsDestroying; }
        void WillDestroyGameObject();
        // Unused-asset collection: marks every component as a root.
        void MarkGameObjectAndComponentDependencies(GarbageCollectorThreadState& state) const;

        unsigned GetLayer() const { return m_Layer; }
        unsigned GetLayerMask() const { return 1u << m_Layer; }
        // Outside 0..31 logs the range error and keeps the layer.
        void SetLayer(int layer);
        unsigned GetTag() const { return m_Tag; }
        void SetTag(unsigned tag);

        // Copies layer, tag, own active flag and name; the copy's cache becomes unknown.
        void CopyProperties(GameObject& destination) const;

        // Messages.
        void SendMessageAny(const MessageIdentifier& message, MessageData& data);
        bool WillHandleMessage(const MessageIdentifier& message);
        unsigned GetSupportedMessages() const { return m_SupportedMessages; }
        void SetSupportedMessagesDirty();

        // Message tables (start-up).
        static void InitializeMessageIdentifiers();
        static void InitializeMessageHandlers();
        static void RegisterMessageHandler(int classID, const MessageIdentifier& message, MessagePtr handler, int parameterKind);
        static void RegisterAllMessagesHandler(int classID, MessagePtr handler, CanHandleMessagePtr test);
        static MessageHandler& GetMessageHandler() { return *s_MessageHandler; }
        static bool HasMessageHandler() { return s_MessageHandler != nullptr; }

        // Files the object in the manager list its tag and active state call for (or none).
        void UpdateActiveGONode();

    private:
        void ActivateAwakeRecursively(DeactivateOperation operation);
        // Adds the components that became active to awakeQueue.
        void ActivateAwakeRecursivelyInternal(DeactivateOperation operation, AwakeFromLoadQueue& awakeQueue);
        void MarkActiveCacheDirty() { m_IsActiveCached = kActiveUnknown; }
        unsigned GetSupportedMessagesRecalculate();

        enum : uint8_t { kActiveUnknown = 0xFF };

        Container m_Component;
        uint32_t m_Layer;
        uint16_t m_Tag;
        bool m_IsActive;
        mutable uint8_t m_IsActiveCached;
        bool m_IsDestroying;
        bool m_IsActivating;
        uint32_t m_SupportedMessages;
        ConstantString m_Name;
        ListNode<GameObject> m_ActiveGONode;

        static MessageHandler* s_MessageHandler;
    };

    class Component : public EditorExtension
    {
    public:
        Component(MemLabelIdentifier label, ObjectCreationMode mode);
        ~Component() override;

        int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
        static int GetClassIDStatic() { return 2; }
        static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
        static void RegisterClass();

        // Slots 23 to 26; the base does nothing.
        virtual int CalculateSupportedMessages() { return 0; }
        virtual void SupportedMessagesDidChange(int mask) {}
        virtual void WillDestroyComponent() {}
        virtual void Deactivate(DeactivateOperation operation) {}

        void CheckConsistency() override;
        // The game object's name, or the class name without a game object.
        const char* GetName() const override;
        void SetName(const char* name) override;

        DECLARE_OBJECT_SERIALIZE()

        GameObject& GetGameObject() const { return *m_GameObject; }
        GameObject* GetGameObjectPtr() const { return m_GameObject; }
        int GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
        void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }
        // Active in the hierarchy through its game object; false without one.
        bool IsActive() const { return m_GameObject != nullptr && m_GameObject->IsActive(); }
        // Unused-asset collection: marks the game object as a root (nothing
        // without one).
        void MarkGameObjectAndComponentDependencies(GarbageCollectorThreadState& state) const;

        Transform& GetComponentTransform() const { return m_GameObject->GetComponentTransform(); }
        Transform* QueryComponentTransform() const { return m_GameObject != nullptr ? m_GameObject->QueryComponentTransform() : nullptr; }
        template<class T> T* QueryComponent() const { return m_GameObject != nullptr ? m_GameObject->QueryComponent<T>() : nullptr; }

        // To every component of this component's game object; nothing without one.
        void SendMessageAny(const MessageIdentifier& message, MessageData& data);

    private:
        ImmediatePtr<GameObject> m_GameObject;
    };

    template<class TransferFunction>
    void Component::Transfer(TransferFunction& transfer)
    {
        // Cloning rebuilds the back reference itself.
        if ((transfer.GetFlags() & kIsCloningObject) == 0)
            transfer.Transfer(m_GameObject, "m_GameObject", 0x10041);
    }

    // The active game objects: tagged ones and untagged ones, each in the order
    // they were last filed. An object is in one list exactly while active.
    struct GameObjectManager
    {
        List<ListNode<GameObject> > m_TaggedNodes;
        List<ListNode<GameObject> > m_ActiveNodes;

        static GameObjectManager* s_Instance;
    };
    GameObjectManager& GetGameObjectManager();

    // To one object whatever its game object (class from its flags word).
    void SendMessageDirect(Object& target, const MessageIdentifier& message, MessageData& data);
} // namespace Zuvev

// Merges into each class's forwarder the registrations of its bases, nearest
// first (Object itself never); sizes the table to the highest registered class.
void BuildInheritedMessageForwarders(MessageForwarders& forwarders);

// To every game object that is active in the hierarchy.
void SendMessageToEveryone(const MessageIdentifier& message, MessageData data);

void RegisterClass_GameObject();
void RegisterClass_Component();
