#include "Runtime/Scripting/Bindings/MonoBehaviourBindingsTestClasses.h"

#include <string>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Platform/ManagedRuntime/Vu2RidIterator.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Mono/MonoBehaviour.h"

using System::Collections::IEnumerator;

IEnumerator* MonoBehaviourBindingsTest::Runner::Steps()
{
    for (int step = 0; step < 3; ++step)
        co_yield nullptr;
}

void MonoBehaviourBindingsTest::CloneBreaker::Awake()
{
    Zuvev::GameObject* gameObject = static_cast<::MonoBehaviour*>(m_CachedPtr)->GetGameObjectPtr();
    const std::string name = gameObject->GetName();
    if (name.size() >= 7 && name.compare(name.size() - 7, 7, "(Clone)") == 0)
        DestroyObjectHighLevel(gameObject);
}

VU2RID_DESCRIBE(MonoBehaviourBindingsTest::Runner)
{
    VU2RID_METHOD(Steps);
    VU2RID_METHOD(Plain);
}
VU2RID_DESCRIBE(MonoBehaviourBindingsTest::CloneBreaker) { VU2RID_METHOD(Awake); }

namespace
{
    void RegisterClasses()
    {
        Vu2Rid::RegisterClass<MonoBehaviourBindingsTest::Runner>(Vu2Rid::RegisterImage("Assembly-CSharp.dll"), "MonoBehaviourBindingsTest", "Runner");
        Vu2Rid::RegisterClass<MonoBehaviourBindingsTest::CloneBreaker>(Vu2Rid::RegisterImage("Assembly-CSharp.dll"), "MonoBehaviourBindingsTest",
                                                                       "CloneBreaker");
    }
}

void MonoBehaviourBindingsTest::Queue()
{
    static const bool s_Queued = (Vu2Rid::QueueImageRegistration(RegisterClasses), true);
    (void)s_Queued;
}
