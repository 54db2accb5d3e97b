#include "Runtime/Scripting/ScriptingInvoke.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

namespace
{
    const int kInvokeMode = DelayedCallManager::kRunInFixedStep | DelayedCallManager::kRunInFrame;

    // The user data of a queued invoke: a heap copy of the method name.
    void ForwardInvoke(Object* object, void* userData)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
        if (behaviour->GetInstance() != nullptr)
            behaviour->CallMethodInactive(static_cast<const char*>(userData));
    }

    void FreeMethodName(void* userData) { ZUVEV_FREE(kMemScriptingNativeRuntime, userData); }

    bool IsInvokeOfName(void* userData, void* name) { return name != nullptr && strcmp(static_cast<const char*>(userData), static_cast<const char*>(name)) == 0; }
}

void InvokeDelayed(MonoBehaviour& behaviour, const char* methodName, float delay, float repeatRate)
{
    if (repeatRate != 0.0F && !(repeatRate > 0.00001F))
        Scripting::RaiseMonoException("Invoke repeat rate has to be larger than 0.00001F)");
    if (methodName == nullptr)
        methodName = "";
    const size_t length = strlen(methodName) + 1;
    char* name = static_cast<char*>(ZUVEV_MALLOC(kMemScriptingNativeRuntime, length));
    memcpy(name, methodName, length);
    CallDelayed(ForwardInvoke, PPtr<Object>(&behaviour), delay, name, repeatRate, FreeMethodName, kInvokeMode);
}

void CancelInvoke(MonoBehaviour& behaviour, const char* methodName)
{
    GetDelayedCallManager().CancelCallDelayed(PPtr<Object>(&behaviour), ForwardInvoke, IsInvokeOfName, const_cast<char*>(methodName));
}

void CancelInvoke(MonoBehaviour& behaviour)
{
    GetDelayedCallManager().CancelCallDelayed(PPtr<Object>(&behaviour), ForwardInvoke, nullptr, nullptr);
}

bool IsInvoking(MonoBehaviour& behaviour, const char* methodName)
{
    return GetDelayedCallManager().HasDelayedCall(PPtr<Object>(&behaviour), ForwardInvoke, IsInvokeOfName, const_cast<char*>(methodName));
}

bool IsInvoking(MonoBehaviour& behaviour)
{
    return GetDelayedCallManager().HasDelayedCall(PPtr<Object>(&behaviour), ForwardInvoke, nullptr, nullptr);
}
