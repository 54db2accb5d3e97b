#include "Runtime/Scripting/ScriptUtilityTestClasses.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Camera/Camera.h"


namespace UtilityTest
{
void Receiver::Ping() { TraceCall(this, "Receiver.Ping"); }

void Destroyer::Ping()
{
    TraceCall(this, "Destroyer.Ping");
    DestroyObjectHighLevel(static_cast<::MonoBehaviour*>(m_CachedPtr)->GetGameObjectPtr());
}

void Ticker::Tick() { TraceCall(this, "Ticker.Tick"); }
void Ticker::Tock() { TraceCall(this, "Ticker.Tock"); }
void Settings::Awake() { TraceCall(this, "Settings.Awake"); }
void AwakeDestroysSelf::Awake()
{
    TraceCall(this, "AwakeDestroysSelf.Awake");
    DestroyObjectHighLevel(static_cast<::MonoBehaviour*>(m_CachedPtr));
}
void AwakeDestroysGameObject::Awake()
{
    TraceCall(this, "AwakeDestroysGameObject.Awake");
    DestroyObjectHighLevel(static_cast<::MonoBehaviour*>(m_CachedPtr)->GetGameObjectPtr());
}
void SelfDestroying::Awake()
{
    TraceCall(this, "SelfDestroying.Awake");
    DestroyObjectHighLevel(static_cast<::MonoBehaviour*>(m_CachedPtr));
}
void SelfDestroying::Reset()
{
    TraceCall(this, "SelfDestroying.Reset");
    DestroyObjectHighLevel(static_cast<::MonoBehaviour*>(m_CachedPtr));
}

void Register()
{
    RegisterTestImageOnce([] {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kAssembly);
        Vu2Rid::RegisterClass<Receiver>(image, "Game", "Receiver");
        Vu2Rid::RegisterClass<DerivedReceiver>(image, "Game", "DerivedReceiver");
        Vu2Rid::RegisterClass<Destroyer>(image, "", "Destroyer");
        Vu2Rid::RegisterClass<Counter>(image, "Game", "Counter");
        Vu2Rid::RegisterClass<Mute>(image, "", "Mute");
        Vu2Rid::RegisterClass<Ticker>(image, "", "Ticker");
        Vu2Rid::RegisterClass<Settings>(image, "Game", "Settings");
        Vu2Rid::RegisterClass<Bare>(image, "", "Bare");
        Vu2Rid::RegisterClass<SelfDestroying>(image, "", "SelfDestroying");
        Vu2Rid::RegisterClass<AwakeDestroysSelf>(image, "", "AwakeDestroysSelf");
        Vu2Rid::RegisterClass<AwakeDestroysGameObject>(image, "", "AwakeDestroysGameObject");
        Vu2Rid::RegisterClass<NeedsGameObjectDestroyer>(image, "", "NeedsGameObjectDestroyer");
    });
}
}

VU2RID_DESCRIBE(UtilityTest::Receiver) { VU2RID_METHOD(Ping); }
VU2RID_DESCRIBE(UtilityTest::DerivedReceiver)
{
    VU2RID_VIRTUAL(GetEnumerator);
    c.Implements<System::Collections::IEnumerable>();
}
VU2RID_DESCRIBE(UtilityTest::Destroyer) { VU2RID_METHOD(Ping); }
VU2RID_DESCRIBE(UtilityTest::Counter) { VU2RID_METHOD(Ping); }
VU2RID_DESCRIBE(UtilityTest::Mute) {}
VU2RID_DESCRIBE(UtilityTest::Ticker)
{
    VU2RID_METHOD(Tick);
    VU2RID_METHOD(Tock);
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::Camera>);
}
VU2RID_DESCRIBE(UtilityTest::Settings) { VU2RID_METHOD(Awake); }
VU2RID_DESCRIBE(UtilityTest::Bare) {}
VU2RID_DESCRIBE(UtilityTest::SelfDestroying)
{
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Reset);
}
VU2RID_DESCRIBE(UtilityTest::AwakeDestroysSelf) { VU2RID_METHOD(Awake); }
VU2RID_DESCRIBE(UtilityTest::AwakeDestroysGameObject) { VU2RID_METHOD(Awake); }
VU2RID_DESCRIBE(UtilityTest::NeedsGameObjectDestroyer)
{
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<UtilityTest::AwakeDestroysGameObject>);
}
