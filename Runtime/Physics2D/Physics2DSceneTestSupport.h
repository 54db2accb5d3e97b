#pragma once
// Shared by the 2D physics tests: a fresh world, a time manager on a manual
// clock, and the game objects a test makes, destroyed after it.

#include <vector>

#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Physics2D/Physics2DTestSupport.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

// Reads stored (written with its own layout, version 1, as class className)
// into target, as loading older data would; false when the file could not be made.
template<class Stored>
bool ReadStoredLayout(Stored& stored, const char* className, int classID, Object& target)
{
    SerializedFileWriter writer;
    writer.AddStoredLayout(stored, className, classID, 1);
    std::vector<uint8_t> bytes;
    SerializedFilePtr file;
    if (!writer.WriteToMemory(bytes) || OpenSerializedFileInMemory(bytes, file) != 0)
        return false;
    bool changed = false;
    file->ReadObject(1, kCreateObjectDefault, false, nullptr, &changed, target);
    return true;
}

class Physics2DSceneTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        EnsurePhysics2DInitialized();
        ManagerContextTest::SetUp();
        RestartPhysics2DState();
        time = MakeManager<TimeManager>(ManagerContext::kTimeManager);
        time->Reset();
        StartTimeManagerAtZero(*time);
        ColliderTransformMessageCount() = 0;
        ASSERT_NE(nullptr, GetPhysicsManager2D());
    }
    void TearDown() override
    {
        // Children go with their parents: destroy what is still there.
        for (int instanceID : made)
            if (Object* alive = Object::IDToPointer(instanceID))
                DestroyObjectHighLevel(alive);
        ManagerContextTest::TearDown();
    }

    Physics2DManager& Manager() { return *GetPhysicsManager2D(); }
    void Step() { Manager().FixedUpdate(); }

    Zuvev::GameObject& Track(Zuvev::GameObject& gameObject)
    {
        made.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    // A rigid body on a new game object (with one more component when extra
    // names one), under parent, at the world position.
    Rigidbody2D& MakeBody(const Vector3f& position = Vector3f(0.0F, 0.0F, 0.0F), Transform* parent = nullptr, const char* extra = nullptr)
    {
        Zuvev::GameObject& gameObject = Track(CreateGameObject("Body", "Transform", extra != nullptr ? extra : "Rigidbody2D",
                                                               extra != nullptr ? "Rigidbody2D" : nullptr, nullptr));
        Transform& transform = gameObject.GetComponentTransform();
        if (parent != nullptr)
            transform.SetParent(parent);
        transform.SetPosition(position);
        return *gameObject.QueryComponent<Rigidbody2D>();
    }

    Transform& MakeTransform(Transform* parent)
    {
        Zuvev::GameObject& gameObject = Track(CreateGameObject("Node", "Transform", nullptr));
        if (parent != nullptr)
            gameObject.GetComponentTransform().SetParent(parent);
        return gameObject.GetComponentTransform();
    }

    TimeManager* time = nullptr;
    ScopedManualTimeSource clock;
    std::vector<int> made;
};
