#include "Runtime/Mono/CoroutineTestClasses.h"

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponentTestSupport.h"

namespace
{
    std::string Label(const char* routine, int step) { return std::string(routine) + " " + std::to_string(step); }
}

namespace CoroutineTest
{
    void Record(const std::string& entry) { ScriptTrace().push_back(entry); }
}

using System::Collections::IEnumerator;
using CoroutineTest::Record;

void CoroutineTest::Script::Update()
{
    Record("Update");
    if (m_DisableInUpdate)
        static_cast<::MonoBehaviour*>(m_CachedPtr)->SetEnabled(false);
}

void CoroutineTest::Script::OnDisable()
{
    auto* behaviour = static_cast<::MonoBehaviour*>(m_CachedPtr);
    Record("OnDisable, coroutines running: " + std::to_string(behaviour->GetActiveCoroutines().size_slow()));
}

IEnumerator* CoroutineTest::Script::NeverYields()
{
    Record("NeverYields");
    co_return;
}

IEnumerator* CoroutineTest::Script::ThreeNulls()
{
    for (int step = 1; step <= 3; ++step)
    {
        Record(Label("ThreeNulls", step));
        co_yield nullptr;
    }
    Record("ThreeNulls end");
}

IEnumerator* CoroutineTest::Script::Seconds(float seconds)
{
    Record("Seconds 1");
    co_yield Vu2Rid::New<ZuvevEngine::WaitForSeconds>(seconds);
    Record("Seconds end");
}

IEnumerator* CoroutineTest::Script::FixedStep()
{
    Record("FixedStep 1");
    co_yield Vu2Rid::New<ZuvevEngine::WaitForFixedUpdate>();
    Record("FixedStep end");
}

IEnumerator* CoroutineTest::Script::EndOfFrame()
{
    Record("EndOfFrame 1");
    co_yield Vu2Rid::New<ZuvevEngine::WaitForEndOfFrame>();
    Record("EndOfFrame end");
}

IEnumerator* CoroutineTest::Script::Outer()
{
    Record("Outer 1");
    co_yield Inner();
    Record("Outer end");
}

IEnumerator* CoroutineTest::Script::Inner()
{
    Record("Inner 1");
    co_yield nullptr;
    Record("Inner end");
}

IEnumerator* CoroutineTest::Script::OuterOfQuickInner()
{
    Record("OuterOfQuickInner 1");
    co_yield QuickInner();
    Record("OuterOfQuickInner end");
}

IEnumerator* CoroutineTest::Script::QuickInner()
{
    Record("QuickInner");
    co_return;
}

IEnumerator* CoroutineTest::Script::Await()
{
    Record("Await 1");
    co_yield m_Awaited;
    Record("Await end");
}

IEnumerator* CoroutineTest::Script::AwaitThenStopAll()
{
    Record("Await 1");
    co_yield m_Awaited;
    Record("Await end");
    static_cast<::MonoBehaviour*>(m_CachedPtr)->StopAllCoroutines();
    co_yield nullptr;
    Record("AwaitThenStopAll after its stop");
}

IEnumerator* CoroutineTest::Script::AwaitThenHandOver()
{
    Record("HandOver 1");
    co_yield m_Awaited;
    Record("HandOver resumed");
    ::MonoBehaviour* self = static_cast<::MonoBehaviour*>(m_CachedPtr);
    self->StopCoroutine("AwaitThenHandOver");
    m_Awaited = m_Next;
    self->StartCoroutine("Await", nullptr);
    co_yield nullptr;
    Record("AwaitThenHandOver after its stop");
}

IEnumerator* CoroutineTest::Script::Waits(int32_t kind)
{
    Record(Label("Waits", kind));
    if (kind == 0)
        co_yield nullptr;
    else if (kind == 1)
        co_yield Vu2Rid::New<ZuvevEngine::WaitForSeconds>(1.0f);
    else
        co_yield Inner();
    Record(Label("Waits", kind) + " end");
}

IEnumerator* CoroutineTest::Script::ThrowsLater()
{
    Record("ThrowsLater 1");
    co_yield nullptr;
    Record("ThrowsLater 2");
    Vu2Rid::RaiseException("System", "InvalidOperationException", "the routine failed");
}

IEnumerator* CoroutineTest::Script::DestroysItsBehaviour()
{
    Record("DestroysItsBehaviour 1");
    DestroyObjectHighLevel(static_cast<::MonoBehaviour*>(m_CachedPtr));
    co_yield nullptr;
    Record("DestroysItsBehaviour end");
}

IEnumerator* CoroutineTest::Script::OnTransformParentChanged()
{
    Record("OnTransformParentChanged 1");
    co_yield nullptr;
    Record("OnTransformParentChanged end");
}

IEnumerator* CoroutineTest::StartsAsRoutine::Start()
{
    Record("Start 1");
    co_yield Vu2Rid::New<ZuvevEngine::WaitForEndOfFrame>();
    Record("Start end");
}

VU2RID_DESCRIBE(CoroutineTest::Script)
{
    VU2RID_FIELD(m_Awaited);
    VU2RID_FIELD(m_Next);
    VU2RID_FIELD(m_DisableInUpdate);
    VU2RID_METHOD(Update);
    VU2RID_METHOD(LateUpdate);
    VU2RID_METHOD(FixedUpdate);
    VU2RID_METHOD(OnDisable);
    VU2RID_METHOD(NeverYields);
    VU2RID_METHOD(ThreeNulls);
    VU2RID_METHOD(Seconds);
    VU2RID_METHOD(FixedStep);
    VU2RID_METHOD(EndOfFrame);
    VU2RID_METHOD(Outer);
    VU2RID_METHOD(Inner);
    VU2RID_METHOD(OuterOfQuickInner);
    VU2RID_METHOD(QuickInner);
    VU2RID_METHOD(Await);
    VU2RID_METHOD(AwaitThenStopAll);
    VU2RID_METHOD(AwaitThenHandOver);
    VU2RID_METHOD(Waits);
    VU2RID_METHOD(ThrowsLater);
    VU2RID_METHOD(Plain);
    VU2RID_METHOD(OnTransformParentChanged);
    VU2RID_METHOD(DestroysItsBehaviour);
}
VU2RID_DESCRIBE(CoroutineTest::StartsAsRoutine) { VU2RID_METHOD(Start); }

namespace
{
    void RegisterCoroutineClasses()
    {
        Vu2RidImage* scripts = Vu2Rid::RegisterImage("Assembly-CSharp.dll");
        Vu2Rid::RegisterClass<CoroutineTest::Script>(scripts, "CoroutineTest", "Script");
        Vu2Rid::RegisterClass<CoroutineTest::StartsAsRoutine>(scripts, "CoroutineTest", "StartsAsRoutine");
    }
}

void CoroutineTest::Queue()
{
    static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterCoroutineClasses), true);
    (void)s_Queued;
}
