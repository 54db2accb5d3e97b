#include "Runtime/Scripting/Bindings/MonoBehaviourBindingsTestClasses.h"

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidIterator.h"

using System::Collections::IEnumerator;

IEnumerator* MonoBehaviourBindingsTest::Runner::Steps()
{
    for (int step = 0; step < 3; ++step)
        co_yield nullptr;
}

VU2RID_DESCRIBE(MonoBehaviourBindingsTest::CoroutineObject) { VU2RID_FIELD(m_Ptr); }
VU2RID_DESCRIBE(MonoBehaviourBindingsTest::Runner)
{
    VU2RID_METHOD(Steps);
    VU2RID_METHOD(Plain);
}

namespace
{
    void RegisterClasses()
    {
        Vu2Rid::RegisterClass<MonoBehaviourBindingsTest::CoroutineObject>(Vu2Rid::RegisterImage("ZuvevEngine.dll"), "ZuvevEngine", "Coroutine");
        Vu2Rid::RegisterClass<MonoBehaviourBindingsTest::Runner>(Vu2Rid::RegisterImage("Assembly-CSharp.dll"), "MonoBehaviourBindingsTest", "Runner");
    }
}

void MonoBehaviourBindingsTest::Queue()
{
    TestEngineImage::Queue();
    static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterClasses), true);
    (void)s_Queued;
}
