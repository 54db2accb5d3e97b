#pragma once
// The 3D physics kit's process-wide set-up and the main scene's step: the
// engine's allocator, error and CPU-dispatcher callbacks for the kit
// (Platform/Physics3D), the foundation, physics object and main scene, and
// one fixed step of that scene. The physics manager (class 55) builds on it.
//
// Threads: main thread. The kit's step runs as a job of the engine's job
// system; the main thread helps with queued jobs until it is done.

#include <atomic>

#include "Platform/Physics3D/PhysX.h"

// Blocks of the kit: 16-byte aligned, under the memory label "Physics".
class NovodexAllocator : public physx::PxAllocatorCallback
{
public:
    void* allocate(size_t size, const char* typeName, const char* filename, int line) override;
    void deallocate(void* ptr) override;
};

// The kit's messages in the engine's log: debug and performance warnings are
// dropped, debug info is a plain log message once, the rest are errors with
// the kit's file and line.
class ErrorStream : public physx::PxErrorCallback
{
public:
    void reportError(physx::PxErrorCode::Enum code, const char* message, const char* file, int line) override;
};

// Each kit task is one job of the engine's job system, whose body runs the
// task and then releases it; the job's fence is dropped at once. Without a
// job system the task runs at once on the calling thread.
class PhysxJobDispatcher : public physx::PxCpuDispatcher
{
public:
    void submitTask(physx::PxBaseTask& task) override;
    physx::PxU32 getWorkerCount() const override;
};

// The task the kit releases when a step is done: it only raises its flag.
class CompletionTask : public physx::PxLightCpuTask
{
public:
    void run() override { m_Done.store(true, std::memory_order_release); }
    const char* getName() const override { return "Completion Task"; }
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    // Arms the task for one step of the scene.
    void Arm(physx::PxScene& scene);

private:
    std::atomic<bool> m_Done{false};
};

extern physx::PxFoundation* gFoundation;
extern physx::PxPhysics* gPhysicsSDK;
extern physx::PxScene* gPhysicsScene;

inline physx::PxPhysics* GetDynamicsSDK() { return gPhysicsSDK; }
inline physx::PxScene* GetDynamicsScene() { return gPhysicsScene; }

// Creates the foundation (its error mask without debug and performance
// warnings), the physics object and the main scene with the filter shader,
// gravity (0, -9.81, 0) and continuous collision detection. A foundation or
// physics object that cannot be made logs "Couldn't load physics" and stops
// the set-up: every handle stays null and the callers that test the physics
// object do nothing. The second call while the kit exists does nothing.
bool InitializePhysicsKit(physx::PxSimulationFilterShader filterShader, physx::PxU32 version = physx::PX_PHYSICS_VERSION);
// Releases the scene, the physics object and the foundation; handles become null.
void CleanupPhysicsKit();
// One step of dt of the main scene: simulate with the completion task, run
// job-queue jobs on this thread until it is done, then fetch the results
// (the kit's events arrive inside, on this thread). Nothing without a scene.
void StepDynamicsScene(float dt);
