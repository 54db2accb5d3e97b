// ZuvevEngine.AsyncOperation: the script object holds one reference to the
// engine operation in its first field.
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/MainThreadRelease.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

typedef ScriptingObjectWithIntPtrField<AsyncOperation> AsyncOperationArgument;

// Reached from the finalizer thread. The script object's reference is
// dropped on the main thread: the last release deletes the operation, which
// the main thread may be using.
static void AsyncOperation_CUSTOM_InternalDestroy(AsyncOperationArgument self)
{
    AsyncOperation* operation = self.GetPtr();
    if (operation == nullptr)
        return;
    self.SetPtr(nullptr);
    ReleaseOnMainThread([operation] { operation->Release(); }, true);
}
static bool AsyncOperation_Get_Custom_PropIsDone(AsyncOperationArgument self) { return self->IsDone(); }
static float AsyncOperation_Get_Custom_PropProgress(AsyncOperationArgument self) { return self->GetProgress(); }
static int AsyncOperation_Get_Custom_PropPriority(AsyncOperationArgument self) { return self->GetPriority(); }
static void AsyncOperation_Set_Custom_PropPriority(AsyncOperationArgument self, int priority)
{
    AsyncOperation& operation = self.GetReference();
    if (priority < 0)
    {
        priority = 0;
        DebugStringToFile("Priority can't be set to negative value", 0, "", __LINE__, kError);
    }
    operation.SetPriority(priority);
}
static bool AsyncOperation_Get_Custom_PropAllowSceneActivation(AsyncOperationArgument self) { return self->GetAllowSceneActivation(); }
static void AsyncOperation_Set_Custom_PropAllowSceneActivation(AsyncOperationArgument self, bool allow) { self->SetAllowSceneActivation(allow); }

ZUVEV_BINDING(ZuvevEngine_AsyncOperation_InternalDestroy, "ZuvevEngine.AsyncOperation::InternalDestroy", &AsyncOperation_CUSTOM_InternalDestroy)
ZUVEV_BINDING(ZuvevEngine_AsyncOperation_get_isDone, "ZuvevEngine.AsyncOperation::get_isDone", &AsyncOperation_Get_Custom_PropIsDone)
ZUVEV_BINDING(ZuvevEngine_AsyncOperation_get_progress, "ZuvevEngine.AsyncOperation::get_progress", &AsyncOperation_Get_Custom_PropProgress)
ZUVEV_BINDING(ZuvevEngine_AsyncOperation_get_priority, "ZuvevEngine.AsyncOperation::get_priority", &AsyncOperation_Get_Custom_PropPriority)
ZUVEV_BINDING(ZuvevEngine_AsyncOperation_set_priority, "ZuvevEngine.AsyncOperation::set_priority", &AsyncOperation_Set_Custom_PropPriority)
ZUVEV_BINDING(ZuvevEngine_AsyncOperation_get_allowSceneActivation, "ZuvevEngine.AsyncOperation::get_allowSceneActivation", &AsyncOperation_Get_Custom_PropAllowSceneActivation)
ZUVEV_BINDING(ZuvevEngine_AsyncOperation_set_allowSceneActivation, "ZuvevEngine.AsyncOperation::set_allowSceneActivation", &AsyncOperation_Set_Custom_PropAllowSceneActivation)
