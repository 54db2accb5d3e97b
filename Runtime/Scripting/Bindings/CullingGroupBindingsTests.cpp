#include <gtest/gtest.h>

#include <thread>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Jobs/MessageLoop.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Bindings/TextureBindingsTestClasses.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    typedef ScriptingObjectWithIntPtrField<::CullingGroup> CullingGroupArgument;

    class CullingGroupBindings : public TextureSpriteBindingsTest
    {
    protected:
        // A script culling group owning a new engine group.
        ScriptingObjectPtr NewGroup()
        {
            ScriptingObjectPtr self = NewScriptObject("ZuvevEngine", "CullingGroup");
            CullingGroupArgument(self).SetPtr(ZUVEV_NEW(::CullingGroup, kMemCulling)());
            return self;
        }
    };
}

TEST_F(CullingGroupBindings, Dispose_DestroysTheGroupOnce_AndClearsTheField)
{
    auto dispose = Vu2Rid::InternalCall<void (*)(CullingGroupArgument)>("ZuvevEngine.CullingGroup::Dispose()");
    const int alive = ::CullingGroup::GetAliveCount();
    ScriptingObjectPtr self = NewGroup();
    EXPECT_EQ(alive + 1, ::CullingGroup::GetAliveCount());
    dispose(self);
    EXPECT_EQ(alive, ::CullingGroup::GetAliveCount());
    EXPECT_EQ(nullptr, CullingGroupArgument(self).GetPtr());
    dispose(self);
    EXPECT_EQ(alive, ::CullingGroup::GetAliveCount()) << "a second Dispose does nothing";
}

TEST_F(CullingGroupBindings, FinalizerFailure_LogsOnTheFinalizerThread_AndTheMainThreadDestroysTheGroup)
{
    auto finalizerFailure = Vu2Rid::InternalCall<void (*)(CullingGroupArgument)>("ZuvevEngine.CullingGroup::FinalizerFailure()");
    const int alive = ::CullingGroup::GetAliveCount();
    ScriptingObjectPtr self = NewGroup();
    LogCapture log;
    std::thread finalizer([&] { finalizerFailure(self); });
    finalizer.join();
    EXPECT_EQ(1u, log.Count("Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will likely result in a crash."));
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ(LogType_Error, log.Entries()[0].type);
    EXPECT_EQ(nullptr, CullingGroupArgument(self).GetPtr());
    EXPECT_EQ(alive + 1, ::CullingGroup::GetAliveCount()) << "nothing is destroyed off the main thread";
    GetMessageLoop()->ExecuteQueuedJobs();
    EXPECT_EQ(alive, ::CullingGroup::GetAliveCount());
}
