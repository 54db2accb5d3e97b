#pragma once
// Shared by the 2D physics tests and benchmarks: the life cycle's start-up
// (ObjectLifecycleTestSupport.h) with the 2D physics module object, once per
// process; a fresh world per test; and native handlers of the six collision
// and trigger messages on every rigid body and collider, which count what
// arrives and, while a test records, keep it; and one of the joint-break
// message on every joint component.

#include <functional>
#include <vector>

#include "Runtime/GameManagers/GameManager.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

// How many kTransformChanged messages box colliders (a collider class)
// received; each is then handled as a collider handles it.
inline int& ColliderTransformMessageCount()
{
    static int count = 0;
    return count;
}

inline void CountColliderTransformMessage(void* receiver, int, MessageData& data)
{
    ++ColliderTransformMessageCount();
    static_cast<Collider2D*>(receiver)->TransformChanged(data.GetInt());
}

// One collision or trigger message as a rigid body or collider received it.
struct ContactMessage2D
{
    Zuvev::Component* receiver = nullptr;
    const MessageIdentifier* message = nullptr;
    // Collision messages: the record as delivered (m_Flipped tells the side).
    Collision2D collision = Collision2D();
    // Trigger messages: the other collider.
    Collider2D* other = nullptr;
};

struct ContactMessageRecorder2D
{
    // Every message of the six, recorded or not.
    int received = 0;
    bool recording = false;
    std::vector<ContactMessage2D> messages;
    // Runs on each recorded message, after it was kept.
    std::function<void(const ContactMessage2D&)> onReceive;
};

inline ContactMessageRecorder2D& ContactMessages2D()
{
    static ContactMessageRecorder2D recorder;
    return recorder;
}

template<const MessageIdentifier& Message>
void RecordContactMessage2D(void* receiver, int, MessageData& data)
{
    ContactMessageRecorder2D& recorder = ContactMessages2D();
    ++recorder.received;
    if (!recorder.recording)
        return;
    ContactMessage2D received;
    received.receiver = static_cast<Zuvev::Component*>(receiver);
    received.message = &Message;
    if (data.type == MessageIdentifier::kCollision2DParameter)
        received.collision = *data.GetObjectPtr<Collision2D>();
    else
        received.other = data.GetObjectPtr<Collider2D>();
    recorder.messages.push_back(received);
    if (recorder.onReceive)
        recorder.onReceive(received);
}

inline void RegisterContactMessageRecorders2D(int classID)
{
    Zuvev::GameObject::RegisterMessageHandler(classID, kCollisionEnter2D, &RecordContactMessage2D<kCollisionEnter2D>, kCollisionEnter2D.parameterClassID);
    Zuvev::GameObject::RegisterMessageHandler(classID, kCollisionStay2D, &RecordContactMessage2D<kCollisionStay2D>, kCollisionStay2D.parameterClassID);
    Zuvev::GameObject::RegisterMessageHandler(classID, kCollisionExit2D, &RecordContactMessage2D<kCollisionExit2D>, kCollisionExit2D.parameterClassID);
    Zuvev::GameObject::RegisterMessageHandler(classID, kTriggerEnter2D, &RecordContactMessage2D<kTriggerEnter2D>, kTriggerEnter2D.parameterClassID);
    Zuvev::GameObject::RegisterMessageHandler(classID, kTriggerStay2D, &RecordContactMessage2D<kTriggerStay2D>, kTriggerStay2D.parameterClassID);
    Zuvev::GameObject::RegisterMessageHandler(classID, kTriggerExit2D, &RecordContactMessage2D<kTriggerExit2D>, kTriggerExit2D.parameterClassID);
}

// Every "OnJointBreak2D" a joint component received, with the joint the
// message carried; onReceive runs on each.
struct JointBreakRecorder2D
{
    std::vector<Object*> joints;
    std::function<void(Zuvev::Component& receiver)> onReceive;
};

inline JointBreakRecorder2D& JointBreaks2D()
{
    static JointBreakRecorder2D recorder;
    return recorder;
}

inline void RecordJointBreak2D(void* receiver, int, MessageData& data)
{
    JointBreakRecorder2D& recorder = JointBreaks2D();
    recorder.joints.push_back(data.GetObjectPtr<Object>());
    if (recorder.onReceive)
        recorder.onReceive(*static_cast<Zuvev::Component*>(receiver));
}

inline void RegisterPhysics2DTestModule()
{
    InitializeModule_Physics2D();
    Zuvev::GameObject::RegisterMessageHandler(BoxCollider2D::GetClassIDStatic(), kTransformChanged, &CountColliderTransformMessage,
                                              MessageIdentifier::kIntParameter);
    RegisterContactMessageRecorders2D(Rigidbody2D::GetClassIDStatic());
    RegisterContactMessageRecorders2D(Collider2D::GetClassIDStatic());
    Zuvev::GameObject::RegisterMessageHandler(Joint2D::GetClassIDStatic(), kJointBreak2D, &RecordJointBreak2D, kJointBreak2D.parameterClassID);
}

inline void EnsurePhysics2DInitialized()
{
    EnsureObjectLifecycleInitialized(&RegisterPhysics2DTestModule);
    ManagerContextInitializeClasses();
}

// A new 2D state with an empty world. Destroy the bodies of the old world first.
inline void RestartPhysics2DState()
{
    CleanupPhysicsManager2D();
    InitializePhysicsManager2D();
}
