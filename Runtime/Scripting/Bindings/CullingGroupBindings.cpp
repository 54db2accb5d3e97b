// ZuvevEngine.CullingGroup: the script object owns the engine culling group
// (made under "Culling") through its first field.
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/MainThreadRelease.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

typedef ScriptingObjectWithIntPtrField<CullingGroup> CullingGroupArgument;

namespace
{
    void DestroyCullingGroup(CullingGroup* group) { ZUVEV_DELETE(group, kMemCulling); }
}

static void CullingGroup_CUSTOM_Dispose(CullingGroupArgument self)
{
    CullingGroup* group = self.GetPtr();
    if (group == nullptr)
        return;
    self.SetPtr(nullptr);
    DestroyCullingGroup(group);
}

// Called by the finalizer, on the finalizer thread, for a group that script
// code did not dispose.
static void CullingGroup_CUSTOM_FinalizerFailure(CullingGroupArgument self)
{
    DebugStringToFile("Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will likely result in a crash.",
                      0, "", __LINE__, kError);
    CullingGroup* group = self.GetPtr();
    if (group == nullptr)
        return;
    self.SetPtr(nullptr);
    // The group is the main thread's: it is destroyed there.
    ReleaseOnMainThread([group] { DestroyCullingGroup(group); }, true);
}

ZUVEV_BINDING(ZuvevEngine_CullingGroup_Dispose, "ZuvevEngine.CullingGroup::Dispose", &CullingGroup_CUSTOM_Dispose)
ZUVEV_BINDING(ZuvevEngine_CullingGroup_FinalizerFailure, "ZuvevEngine.CullingGroup::FinalizerFailure", &CullingGroup_CUSTOM_FinalizerFailure)
