#pragma once
// Test-only: a fixture with the kit, a physics manager in its slot and the
// message handlers built, game objects that go at the end of each test, and
// a recorder of the physics messages each game object hears (through its
// Transform, which every game object has once).

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsContacts.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"

// One message a game object heard: its name, the receiver, and the payload
// (the other collider, a copy of the collision, or the joint's force; a
// controller's hit carries none).
struct PhysicsMessage
{
    std::string name;
    Zuvev::GameObject* receiver = nullptr;
    Collider* other = nullptr;
    Collision collision;
    float force = 0.0F;
};

inline std::vector<PhysicsMessage>& RecordedPhysicsMessages()
{
    static std::vector<PhysicsMessage> messages;
    return messages;
}

// Runs on every recorded message, after it is recorded (tests set and clear it).
inline std::function<void(const PhysicsMessage&)>& OnPhysicsMessage()
{
    static std::function<void(const PhysicsMessage&)> callback;
    return callback;
}

template<const MessageIdentifier& Message>
void RecordPhysicsMessage(void* receiver, int, MessageData& data)
{
    PhysicsMessage message;
    message.name = Message.messageName;
    message.receiver = static_cast<Transform*>(receiver)->GetGameObjectPtr();
    if (data.type == MessageIdentifier::kCollisionParameter)
        message.collision = *data.GetObjectPtr<Collision>();
    else if (data.type == MessageIdentifier::kFloatParameter)
        message.force = data.GetFloat();
    else if (data.type == MessageIdentifier::kScriptObjectParameter)
        message.other = nullptr; // a controller's hit, as scripts get it
    else
        message.other = data.GetObjectPtr<Collider>();
    RecordedPhysicsMessages().push_back(message);
    if (OnPhysicsMessage())
        OnPhysicsMessage()(message);
}

inline void RegisterPhysicsMessageRecorders()
{
    const int transform = Transform::GetClassIDStatic();
    Zuvev::GameObject::RegisterMessageHandler(transform, kEnterTrigger, &RecordPhysicsMessage<kEnterTrigger>, kEnterTrigger.parameterClassID);
    Zuvev::GameObject::RegisterMessageHandler(transform, kStayTrigger, &RecordPhysicsMessage<kStayTrigger>, kStayTrigger.parameterClassID);
    Zuvev::GameObject::RegisterMessageHandler(transform, kExitTrigger, &RecordPhysicsMessage<kExitTrigger>, kExitTrigger.parameterClassID);
    Zuvev::GameObject::RegisterMessageHandler(transform, kEnterContact, &RecordPhysicsMessage<kEnterContact>, kEnterContact.parameterClassID);
    Zuvev::GameObject::RegisterMessageHandler(transform, kStayContact, &RecordPhysicsMessage<kStayContact>, kStayContact.parameterClassID);
    Zuvev::GameObject::RegisterMessageHandler(transform, kExitContact, &RecordPhysicsMessage<kExitContact>, kExitContact.parameterClassID);
    Zuvev::GameObject::RegisterMessageHandler(transform, kJointBreak, &RecordPhysicsMessage<kJointBreak>, kJointBreak.parameterClassID);
    Zuvev::GameObject::RegisterMessageHandler(transform, kControllerColliderHit, &RecordPhysicsMessage<kControllerColliderHit>,
                                              kControllerColliderHit.parameterClassID);
}

class DynamicsSceneTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        EnsureObjectLifecycleInitialized(&RegisterPhysicsMessageRecorders);
        ManagerContextTest::SetUp();
        PhysicsManager::InitializeClass();
        ASSERT_NE(GetDynamicsScene(), nullptr);
        MakeManager<TimeManager>(ManagerContext::kTimeManager)->Reset();
        manager = MakeManager<PhysicsManager>(ManagerContext::kPhysicsManager);
        manager->SetupDefaultMaterial();
        RecordedPhysicsMessages().clear();
    }
    void TearDown() override
    {
        for (int instanceID : made)
            if (Object* alive = Object::IDToPointer(instanceID))
                DestroyObjectHighLevel(alive);
        manager->GetContacts().ClearTriggerStates();
        OnPhysicsMessage() = nullptr;
        ManagerContextTest::TearDown();
    }

    // A new active game object with the component (and its Transform) at the position.
    Zuvev::GameObject& Make(const char* component, const Vector3f& position = Vector3f(0.0F, 0.0F, 0.0F), Transform* parent = nullptr)
    {
        Zuvev::GameObject& gameObject = CreateGameObject("Object", "Transform", component, nullptr);
        made.push_back(gameObject.GetInstanceID());
        Transform& transform = gameObject.GetComponentTransform();
        if (parent != nullptr)
            transform.SetParent(parent, Transform::kKeepLocalValues);
        transform.SetPosition(position);
        return gameObject;
    }

    // The messages of one name, in the order heard.
    std::vector<PhysicsMessage> Messages(const char* name) const
    {
        std::vector<PhysicsMessage> found;
        for (const PhysicsMessage& message : RecordedPhysicsMessages())
            if (message.name == name)
                found.push_back(message);
        return found;
    }

    PhysicsManager* manager = nullptr;
    std::vector<int> made;
};
