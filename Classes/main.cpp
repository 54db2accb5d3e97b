// The player's entry point. On the phone the application shell drives start-up
// and frames; here the process runs the engine path that exists so far from
// start to shutdown and logs each stage: the core runtime, the file system, the
// job system, and a short 2D physics run of the game's kind (a car body on two
// motor-driven wheels along flat ground), stepped at the player's fixed rate.

#include <cstdio>

#include "External/Box2D/Collision/Shapes/b2CircleShape.h"
#include "External/Box2D/Collision/Shapes/b2EdgeShape.h"
#include "External/Box2D/Collision/Shapes/b2PolygonShape.h"
#include "External/Box2D/Dynamics/Joints/b2WheelJoint.h"
#include "External/Box2D/Dynamics/b2Body.h"
#include "External/Box2D/Dynamics/b2Fixture.h"
#include "External/Box2D/Dynamics/b2World.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
    struct SumJobData
    {
        float values[64];
        float partial[64];
    };

    void SquareJob(void* userData, unsigned index)
    {
        SumJobData* data = static_cast<SumJobData*>(userData);
        data->partial[index] = data->values[index] * data->values[index];
    }

    // Runs one for-each job group on the workers and checks the combined result.
    bool RunJobSystemCheck()
    {
        SumJobData data;
        for (int i = 0; i < 64; ++i)
            data.values[i] = (float)i;
        JobFence fence;
        ScheduleJobForEachInternal(fence, SquareJob, &data, 64, nullptr, kJobPriorityNormal);
        SyncFence(fence);
        float sum = 0.0f;
        for (int i = 0; i < 64; ++i)
            sum += data.partial[i];
        return sum == 85344.0f;  // sum of i^2 for i < 64
    }

    b2Body* CreateWheel(b2World& world, const b2Vec2& position)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = position;
        b2Body* wheel = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.4f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f;
        fixture.friction = 0.9f;
        wheel->CreateFixture(&fixture, true);
        return wheel;
    }

    void AttachWheel(b2World& world, b2Body* car, b2Body* wheel)
    {
        b2WheelJointDef def;
        def.Initialize(car, wheel, wheel->GetPosition(), b2Vec2(0.0f, 1.0f));
        def.enableMotor = true;
        def.motorSpeed = -10.0f;
        def.maxMotorTorque = 40.0f;
        def.frequencyHz = 4.0f;
        def.dampingRatio = 0.7f;
        world.CreateJoint(&def);
    }

    // Drives a car for five simulated seconds; returns the distance covered.
    float RunPhysicsCheck()
    {
        b2World world(b2Vec2(0.0f, -9.81f));

        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        b2EdgeShape road;
        road.Set(b2Vec2(-20.0f, 0.0f), b2Vec2(200.0f, 0.0f));
        b2FixtureDef roadFixture;
        roadFixture.shape = &road;
        roadFixture.friction = 0.9f;
        ground->CreateFixture(&roadFixture, true);

        b2BodyDef carDef;
        carDef.type = b2_dynamicBody;
        carDef.position.Set(0.0f, 1.2f);
        b2Body* car = world.CreateBody(&carDef);
        b2PolygonShape chassis;
        chassis.SetAsBox(1.2f, 0.3f);
        b2FixtureDef chassisFixture;
        chassisFixture.shape = &chassis;
        chassisFixture.density = 1.0f;
        car->CreateFixture(&chassisFixture, true);

        AttachWheel(world, car, CreateWheel(world, b2Vec2(-0.9f, 0.5f)));
        AttachWheel(world, car, CreateWheel(world, b2Vec2(0.9f, 0.5f)));

        const float startX = car->GetPosition().x;
        for (int step = 0; step < 250; ++step)
            world.Step(1.0f / 50.0f, 8, 3);
        return car->GetPosition().x - startX;
    }
}

int main(int argc, char** argv)
{
    printf_console("Player: starting\n");
    if (!RuntimeInitialize())
    {
        printf_console("Player: runtime initialization failed\n");
        return 1;
    }
    printf_console("Player: runtime initialized (memory manager, registered initializers)\n");

    FileSystem::Start();
    printf_console("Player: file system started\n");

    CreateJobSystem();
    printf_console("Player: job system created with %u worker threads\n", GetJobQueueThreadCount());

    int exitCode = 0;
    if (RunJobSystemCheck())
        printf_console("Player: job system ran a for-each group\n");
    else
    {
        printf_console("Player: job system check failed\n");
        exitCode = 1;
    }

    float distance = RunPhysicsCheck();
    printf_console("Player: 2D physics drove the car %.2f m in 5 simulated seconds\n", distance);
    if (!(distance > 1.0f))
        exitCode = 1;

    DestroyJobSystem();
    printf_console("Player: job system destroyed\n");
    FileSystem::Shutdown();
    printf_console("Player: file system shut down\n");
    RuntimeCleanup();
    printf_console("Player: runtime shut down\n");
    return exitCode;
}
