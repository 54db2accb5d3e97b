#include "Runtime/Mono/Coroutine.h"

#include <atomic>
#include <cstring>

#include "Runtime/Export/WWW.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/Jobs/MessageLoop.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    std::atomic<int> s_LiveCoroutines{0};

    // Delayed-call modes of the waits.
    const int kWaitForFrame = DelayedCallManager::kRunInFrame | DelayedCallManager::kWaitForNextFrame;
    const int kWaitForFixedStep = DelayedCallManager::kRunInFixedStep;
    const int kWaitForEndOfFrame = DelayedCallManager::kRunAtEndOfFrame;

    // Script classes that own a native object keep its address in their
    // first field, right after the object header.
    template<class T>
    T*& FirstFieldPointer(ScriptingObjectPtr object)
    {
        return *reinterpret_cast<T**>(reinterpret_cast<char*>(object) + kVu2RidObjectHeaderSize);
    }

    float WaitForSecondsDelay(ScriptingObjectPtr object)
    {
        float seconds;
        std::memcpy(&seconds, reinterpret_cast<char*>(object) + kVu2RidObjectHeaderSize, sizeof(seconds));
        return seconds;
    }

    void LogForBehaviour(const std::string& message, int mode, const MonoBehaviour* behaviour)
    {
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, mode, behaviour != nullptr ? behaviour->GetInstanceID() : 0);
    }

    // What the record's last owner does once the script side no longer
    // refers to it. Main thread.
    void ReleaseScriptReference(Coroutine* coroutine)
    {
        if (!coroutine->isReferencedByScript)
            return;
        if (coroutine->refCount > 0)
        {
            // Still running: its last cleanup frees it.
            coroutine->isReferencedByScript = 0;
            return;
        }
        if (coroutine->IsInList())
        {
            ErrorString("coroutine->IsInList()");
            coroutine->RemoveFromList();
        }
        ZUVEV_DELETE(coroutine, kMemMono);
    }

    class ReleaseCoroutineJob : public MessageLoopJob
    {
    public:
        explicit ReleaseCoroutineJob(Coroutine* coroutine) : m_Coroutine(coroutine) {}
        void Execute() override { ReleaseScriptReference(m_Coroutine); }

    private:
        Coroutine* m_Coroutine;
    };

    const char* MethodNameOrNull(ScriptingMethodVu2Rid method)
    {
        return method.IsNull() ? nullptr : scripting_method_get_name(method);
    }
}

Coroutine::Coroutine()
{
    s_LiveCoroutines.fetch_add(1, std::memory_order_relaxed);
}

Coroutine::~Coroutine()
{
    s_LiveCoroutines.fetch_sub(1, std::memory_order_relaxed);
}

int Coroutine::GetLiveCount()
{
    return s_LiveCoroutines.load(std::memory_order_relaxed);
}

void Coroutine::WaitInDelayedCall(float delay, int mode)
{
    ++refCount;
    CallDelayed(&Coroutine::ContinueCoroutine, PPtr<Object>(behaviour), delay, this, 0.0F, &Coroutine::CleanupCoroutine, mode);
}

void Coroutine::Run()
{
    Assert(refCount > 0);
    MonoBehaviour* owner = behaviour;
    const int contextInstanceID = owner != nullptr ? owner->GetInstanceID() : 0;

    ++refCount;
    ScriptingInvocationNoArgs step(moveNext);
    step.object = enumerator;
    step.objectInstanceIDContextForException = contextInstanceID;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = step.Invoke(&exception);
    const void* moved = ScriptingInvocationUnboxedResult(result);
    const bool keepRunning = exception == nullptr && moved != nullptr && *static_cast<const bool*>(moved);

    // When only this step held the record, it was stopped during the step
    // and the cleanup below frees it.
    const int countDuringStep = refCount;
    CleanupCoroutine(this);
    if (countDuringStep == 1 || exception != nullptr)
        return;

    if (!keepRunning)
    {
        if (Coroutine* waiter = continueWhenFinished)
        {
            continueWhenFinished = nullptr;
            waiter->waitingFor = nullptr;
            if (waiter->behaviour != nullptr)
                waiter->Run();
            CleanupCoroutine(waiter);
        }
        return;
    }

    if (behaviour == nullptr)
        return;

    ScriptingInvocationNoArgs read(current);
    read.object = enumerator;
    read.objectInstanceIDContextForException = behaviour->GetInstanceID();
    ScriptingExceptionPtr readException = nullptr;
    ScriptingObjectPtr value = read.Invoke(&readException);
    if (readException != nullptr)
        return;
    ProcessCurrentValue(value);
}

void Coroutine::ProcessCurrentValue(ScriptingObjectPtr value)
{
    if (value == nullptr)
    {
        WaitInDelayedCall(0.0F, kWaitForFrame);
        return;
    }

    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    ScriptingClassPtr klass = scripting_object_get_class(value);
    auto derivesFrom = [klass](ScriptingClassPtr base) { return base != nullptr && scripting_class_is_subclass_of(klass, base); };

    if (derivesFrom(core.waitForSeconds))
    {
        WaitInDelayedCall(WaitForSecondsDelay(value), kWaitForFrame);
    }
    else if (derivesFrom(core.waitForFixedUpdate))
    {
        WaitInDelayedCall(0.0F, kWaitForFixedStep);
    }
    else if (derivesFrom(core.waitForEndOfFrame))
    {
        WaitInDelayedCall(-1.0F, kWaitForEndOfFrame);
    }
    else if (derivesFrom(GetMonoManager().GetCommonClasses().iEnumerator))
    {
        // The reference the nested routine's link (or the fallback wait) holds.
        ++refCount;
        Coroutine* nested = behaviour->CreateCoroutine(value, ScriptingMethodVu2Rid::Null);
        if (nested != nullptr)
        {
            nested->continueWhenFinished = this;
            waitingFor = nested;
        }
        else
        {
            // It ended in its first step or could not start: next frame.
            CallDelayed(&Coroutine::ContinueCoroutine, PPtr<Object>(behaviour), 0.0F, this, 0.0F, &Coroutine::CleanupCoroutine,
                        kWaitForFrame);
        }
    }
    else if (derivesFrom(core.coroutine) && FirstFieldPointer<Coroutine>(value) != nullptr)
    {
        Coroutine* other = FirstFieldPointer<Coroutine>(value);
        if (other->done)
        {
            ContinueCoroutine(behaviour, this);
        }
        else if (other->continueWhenFinished != nullptr)
        {
            // No wait holds this coroutine: it ends at this yield.
            LogForBehaviour("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another coroutine!",
                            kLog, behaviour);
        }
        else
        {
            ++refCount;
            other->continueWhenFinished = this;
            waitingFor = other;
        }
    }
    else if (derivesFrom(core.www))
    {
        // Without its download no wait holds the coroutine: it ends here.
        if (WWW* download = FirstFieldPointer<WWW>(value))
        {
            ++refCount;
            download->CallWhenDone(&Coroutine::ContinueCoroutine, behaviour, this, &Coroutine::CleanupCoroutine);
        }
    }
    else if (derivesFrom(core.asyncOperation) && FirstFieldPointer<AsyncOperation>(value) != nullptr)
    {
        AsyncOperation* operation = FirstFieldPointer<AsyncOperation>(value);
        if (operation->IsDone())
        {
            WaitInDelayedCall(0.0F, kWaitForFrame);
        }
        else if (operation->HasCoroutineCallback())
        {
            ErrorString("This asynchronous operation is already being yielded from another coroutine. An asynchronous operation can only be yielded once.");
            WaitInDelayedCall(0.0F, kWaitForFrame);
        }
        else
        {
            ++refCount;
            operation->SetCoroutineCallback(&Coroutine::ContinueCoroutine, behaviour, this, &Coroutine::CleanupCoroutine);
            operation->Retain();
            if (asyncOperation != nullptr)
                asyncOperation->Release();
            asyncOperation = operation;
        }
    }
    else
    {
        WaitInDelayedCall(0.0F, kWaitForFrame);
    }
}

void Coroutine::ContinueCoroutine(Object* owner, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (coroutine->behaviour == nullptr || static_cast<Object*>(coroutine->behaviour) != owner)
    {
        ErrorString("Coroutine continue failure");
        return;
    }
    coroutine->Run();
}

void Coroutine::CleanupCoroutine(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    Assert(coroutine->refCount > 0);
    if (--coroutine->refCount > 0)
        return;

    coroutine->done = true;
    if (Coroutine* waiter = coroutine->continueWhenFinished)
    {
        coroutine->continueWhenFinished = nullptr;
        waiter->waitingFor = nullptr;
        CleanupCoroutine(waiter);
    }
    if (Coroutine* awaited = coroutine->waitingFor)
    {
        awaited->continueWhenFinished = nullptr;
        coroutine->waitingFor = nullptr;
    }
    coroutine->RemoveFromList();
    if (AsyncOperation* operation = coroutine->asyncOperation)
    {
        // A callback still set is this record's: the operation must not call it later.
        if (operation->HasCoroutineCallback())
            operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
        coroutine->asyncOperation = nullptr;
        operation->Release();
    }
    scripting_gchandle_free(coroutine->enumeratorHandle);
    coroutine->enumeratorHandle = 0;
    coroutine->enumerator = nullptr;
    if (!coroutine->isReferencedByScript)
        ZUVEV_DELETE(coroutine, kMemMono);
}

void Coroutine::CleanupCoroutineGC(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (coroutine == nullptr)
        return;
    // The finalizer thread must not read or free a record that the main
    // thread may be cleaning up at the same time.
    if (Thread::CurrentThreadIsMainThread())
    {
        ReleaseScriptReference(coroutine);
        return;
    }
    MessageLoop* loop = GetMessageLoop();
    if (loop == nullptr || !loop->PostNew<ReleaseCoroutineJob>(coroutine))
        ErrorString("A coroutine finalized off the main thread could not be handed to the main thread; its record is kept.");
}

bool Coroutine::CompareCoroutineMethodName(void* callBackUserData, void* cancelUserData)
{
    const char* name = MethodNameOrNull(static_cast<Coroutine*>(callBackUserData)->coroutineMethod);
    return name != nullptr && std::strcmp(name, static_cast<const char*>(cancelUserData)) == 0;
}

bool Coroutine::CompareCoroutineEnumerator(void* callBackUserData, void* cancelUserData)
{
    return static_cast<Coroutine*>(callBackUserData)->enumerator == static_cast<ScriptingObjectPtr>(cancelUserData);
}

bool Coroutine::CompareCoroutineDirect(void* callBackUserData, void* cancelUserData)
{
    return callBackUserData == cancelUserData;
}

ScriptingObjectPtr CreateManagedWrapperForCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return nullptr;
    ScriptingClassPtr klass = GetCoreScriptingClasses().coroutine;
    ScriptingObjectPtr wrapper = klass != nullptr ? scripting_object_new(klass) : nullptr;
    if (wrapper == nullptr)
        return nullptr;
    coroutine->isReferencedByScript = 1;
    FirstFieldPointer<Coroutine>(wrapper) = coroutine;
    return wrapper;
}

// ---- MonoBehaviour's coroutine members

Coroutine* MonoBehaviour::CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethodVu2Rid method)
{
    const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    ScriptingMethodVu2Rid moveNext;
    ScriptingMethodVu2Rid current;
    if (enumerator != nullptr && scripting_class_is_subclass_of(scripting_object_get_class(enumerator), common.iEnumerator))
    {
        moveNext = scripting_object_get_virtual_method(enumerator, common.iEnumeratorMoveNext);
        current = scripting_object_get_virtual_method(enumerator, common.iEnumeratorGetCurrent);
    }
    if (moveNext.IsNull() || current.IsNull())
    {
        const char* name = MethodNameOrNull(method);
        LogForBehaviour(name != nullptr ? Format("Coroutine '%s' couldn't be started!", name) : std::string("Coroutine couldn't be started!"),
                        kLog, this);
        return nullptr;
    }

    Coroutine* coroutine = ZUVEV_NEW(Coroutine, kMemMono)();
    coroutine->enumerator = enumerator;
    coroutine->enumeratorHandle = scripting_gchandle_new(enumerator);
    coroutine->coroutineMethod = method;
    coroutine->moveNext = moveNext;
    coroutine->current = current;
    coroutine->behaviour = this;
    m_ActiveCoroutines.push_back(*coroutine);

    coroutine->Run();

    // Anything beyond the creation reference is a wait that keeps it running.
    const bool running = coroutine->refCount >= 2;
    Coroutine::CleanupCoroutine(coroutine);
    return running ? coroutine : nullptr;
}

Coroutine* MonoBehaviour::StartCoroutine(const char* name, ScriptingObjectPtr value)
{
    if (!IsActive())
    {
        LogForBehaviour(Format("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name, GetName()),
                        kError, this);
        return nullptr;
    }
    ScriptingMethodVu2Rid method = GetInstance() != nullptr ? FindMethod(name) : ScriptingMethodVu2Rid::Null;
    if (method.IsNull())
    {
        LogForBehaviour(Format("Coroutine '%s' couldn't be started!", name), kError, this);
        return nullptr;
    }
    // The routine's first step may have destroyed this behaviour (freed at once).
    const int instanceID = GetInstanceID();
    ScriptingObjectPtr returned = InvokeMethodOrCoroutineChecked(method, value);
    if (returned == nullptr || Object::IDToPointer(instanceID) == nullptr)
        return nullptr;
    // A routine still running after its first step is in the list; the
    // newest records are at the back (after it only the routines it started).
    for (CoroutineList::iterator it = m_ActiveCoroutines.end(); it != m_ActiveCoroutines.begin();)
    {
        --it;
        if (it->enumerator == returned)
            return &*it;
    }
    return nullptr;
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineManaged(const char* name, ScriptingObjectPtr value)
{
    return CreateManagedWrapperForCoroutine(StartCoroutine(name, value));
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineManaged2(ScriptingObjectPtr enumerator)
{
    if (!IsActive())
    {
        LogForBehaviour(Format("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()), kError, this);
        return nullptr;
    }
    return CreateManagedWrapperForCoroutine(CreateCoroutine(enumerator, ScriptingMethodVu2Rid::Null));
}

Coroutine* MonoBehaviour::HandleCoroutineReturnValue(ScriptingMethodVu2Rid method, ScriptingObjectPtr returnValue)
{
    ScriptingTypePtr returnType = scripting_method_get_returntype(method);
    if (returnType == nullptr || scripting_class_from_type(returnType) != GetMonoManager().GetCommonClasses().iEnumerator)
        return nullptr;
    return CreateCoroutine(returnValue, method);
}

namespace
{
    // A stopped coroutine's download wait goes with it, so the download's
    // completion does not try to resume it. Cancelling runs the wait's
    // cleanup, which may free the record: it comes last.
    void StopWithItsDownloadWait(MonoBehaviour& behaviour, Coroutine* coroutine)
    {
        behaviour.DoStopCoroutine(coroutine);
        WWW::CancelCallWhenDone(&behaviour, coroutine);
    }
}

void MonoBehaviour::StopCoroutine(const char* name)
{
    // Each cancelled wait runs its cleanup, which ends a coroutine waiting on
    // a timer or a frame.
    GetDelayedCallManager().CancelCallDelayed(PPtr<Object>(this), &Coroutine::ContinueCoroutine,
                                              &Coroutine::CompareCoroutineMethodName, const_cast<char*>(name));
    for (Coroutine& coroutine : m_ActiveCoroutines)
    {
        const char* methodName = MethodNameOrNull(coroutine.coroutineMethod);
        if (methodName != nullptr && std::strcmp(methodName, name) == 0)
        {
            StopWithItsDownloadWait(*this, &coroutine);
            return;
        }
    }
}

void MonoBehaviour::StopCoroutineFromEnumeratorManaged(ScriptingObjectPtr enumerator)
{
    if (enumerator == nullptr)
        return;
    GetDelayedCallManager().CancelCallDelayed(PPtr<Object>(this), &Coroutine::ContinueCoroutine,
                                              &Coroutine::CompareCoroutineEnumerator, enumerator);
    for (Coroutine& coroutine : m_ActiveCoroutines)
    {
        if (coroutine.enumerator == enumerator)
        {
            StopWithItsDownloadWait(*this, &coroutine);
            return;
        }
    }
}

void MonoBehaviour::StopCoroutineManaged(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    GetDelayedCallManager().CancelCallDelayed(PPtr<Object>(this), &Coroutine::ContinueCoroutine,
                                              &Coroutine::CompareCoroutineDirect, coroutine);
    StopWithItsDownloadWait(*this, coroutine);
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_ActiveCoroutines.empty())
        return;
    // Without the manager (at shutdown, after it cleared its queue) no wait is queued.
    if (Object* manager = GetManagerPtrFromContext(ManagerContext::kDelayedCallManager))
        static_cast<DelayedCallManager*>(manager)->CancelCallDelayed2(PPtr<Object>(this), &Coroutine::ContinueCoroutine,
                                                                      &WWW::DelayedCallCallback);
    while (!m_ActiveCoroutines.empty())
        DoStopCoroutine(&m_ActiveCoroutines.front());
}

void MonoBehaviour::DoStopCoroutine(Coroutine* coroutine)
{
    coroutine->RemoveFromList();
    coroutine->behaviour = nullptr;
    if (Coroutine* awaited = coroutine->waitingFor)
    {
        awaited->continueWhenFinished = nullptr;
        coroutine->waitingFor = nullptr;
        Coroutine::CleanupCoroutine(coroutine);
    }
    else if (coroutine->asyncOperation != nullptr && coroutine->asyncOperation->HasCoroutineCallback())
    {
        // The operation's pending callback holds the reference; dropping the
        // callback runs the cleanup once and keeps the operation from calling
        // a record that may be gone by then.
        coroutine->asyncOperation->CleanupCoroutine();
    }
    // A download wait is dropped by the stopping call (StopAllCoroutines drops
    // them all at once).
}
