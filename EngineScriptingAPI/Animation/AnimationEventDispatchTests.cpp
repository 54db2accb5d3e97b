// Animation events delivered to the scripts of a game object: the argument
// each signature gets, the copy of the event with its source, the refusals,
// and what a script may do inside the call.
#include <functional>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Animation/Animation.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsTestSupport.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Platform/ManagedRuntime/Vu2RidRuntime.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/ObjectLifecycleTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptFrameTestSupport.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/MadeClip.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Testing/LogCapture.h"
#include "Runtime/Utilities/Word.h"

using EngineScriptingAPITest::U8;
using System::Collections::IEnumerator;
namespace Script = ZuvevEngine;
typedef std::vector<std::string> Lines;

namespace AnimationEventScripts
{
    Lines& Trace()
    {
        static Lines trace;
        return trace;
    }
    void Record(const std::string& entry) { Trace().push_back(entry); }
    // The last AnimationEvent a script received (a static: kept alive for the test).
    Script::AnimationEvent* s_Received = nullptr;

    class Receiver : public Script::MonoBehaviour
    {
        VU2RID_CLASS(Receiver, Script::MonoBehaviour)
    public:
        void Hatch() { Record("Hatch"); }
        void TakesFloat(float value) { Record(Format("float %g", value)); }
        void TakesInt(int32_t value) { Record(Format("int %d", value)); }
        void TakesEnum(Script::PlayMode mode) { Record(Format("enum %d", static_cast<int>(mode))); }
        void TakesString(System::String* text) { Record("string " + U8(text)); }
        void TakesEvent(Script::AnimationEvent* event)
        {
            s_Received = event;
            Record("event");
        }
        void TakesTransform(Script::Transform* transform)
        {
            Record(transform == nullptr ? "transform null" : Format("transform %d", transform->GetInstanceID()));
        }
        void TakesTexture(Script::Texture2D* texture) { Record(texture == nullptr ? "texture null" : "texture"); }
        void TakesDouble(double) { Record("double"); }
        // Records the time and runs the test's hook.
        void Passed(float time)
        {
            Record(Format("%g", time));
            if (OnPassed())
                OnPassed()();
        }
        static std::function<void()>& OnPassed()
        {
            static std::function<void()> hook;
            return hook;
        }
        void TakesTwo(float, int32_t) { Record("two"); }
        void Throws() { Vu2Rid::RaiseException("System", "InvalidOperationException", "the event failed"); }
        IEnumerator* Routine()
        {
            Record("Routine 1");
            co_yield nullptr;
            Record("Routine 2");
        }
        void DestroysItsGameObject()
        {
            Script::Object::DestroyImmediate(get_gameObject());
            Record(Format("destroyed %d", get_gameObject() != nullptr ? 0 : 1));
        }
    };

    class Second : public Script::MonoBehaviour
    {
        VU2RID_CLASS(Second, Script::MonoBehaviour)
    public:
        void Hatch() { Record("Second Hatch"); }
        void Throws() { Record("Second Throws"); }
    };

    const char kAssembly[] = "Assembly-AnimationEventTests.dll";
    void RegisterImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage(kAssembly);
        Vu2Rid::RegisterClass<Receiver>(image, "Game", "Receiver");
        Vu2Rid::RegisterClass<Second>(image, "Game", "Second");
    }
}
VU2RID_DESCRIBE(AnimationEventScripts::Receiver)
{
    VU2RID_METHOD(Hatch);
    VU2RID_METHOD(TakesFloat);
    VU2RID_METHOD(TakesInt);
    VU2RID_METHOD(TakesEnum);
    VU2RID_METHOD(TakesString);
    VU2RID_METHOD(TakesEvent);
    VU2RID_METHOD(TakesTransform);
    VU2RID_METHOD(TakesTexture);
    VU2RID_METHOD(TakesDouble);
    VU2RID_METHOD(Passed);
    VU2RID_METHOD(TakesTwo);
    VU2RID_METHOD(Throws);
    VU2RID_METHOD(Routine);
    VU2RID_METHOD(DestroysItsGameObject);
}
VU2RID_DESCRIBE(AnimationEventScripts::Second)
{
    VU2RID_METHOD(Hatch);
    VU2RID_METHOD(Throws);
}

namespace
{
    using AnimationEventScripts::Receiver;
    using AnimationEventScripts::Second;
    using AnimationEventScripts::Trace;

    const char kFailure[] = "Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the "
                            "parameter can only be: string, float, int, enum, Object and AnimationEvent.";

    class AnimationEventDelivery : public EngineScriptingAPITest::OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            static const bool s_Registered = (Vu2Rid::QueueImageRegistration(&AnimationEventScripts::RegisterImage), true);
            (void)s_Registered;
            EnsureObjectLifecycleInitialized();
            MonoManager* manager = MakeManager<MonoManager>(ManagerContext::kMonoManager);
            manager->SetAssemblyNames({Script::kAssemblyName, AnimationEventScripts::kAssembly});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            MakeManager<TimeManager>(ManagerContext::kTimeManager);
            MakeManager<DelayedCallManager>(ManagerContext::kDelayedCallManager);
            StartTimeManagerAtZero(GetTimeManager());
            Trace().clear();
        }
        void TearDown() override
        {
            for (int id : m_Made)
                if (::Object* object = ::Object::IDToPointer(id))
                    DestroyObjectHighLevel(object, true);
            m_Made.clear();
            GetDelayedCallManager().ClearAll();
            if (MessageLoop* loop = GetMessageLoop())
                loop->ExecuteQueuedJobs();
            Trace().clear();
            AnimationEventScripts::s_Received = nullptr;
            OverTheEngine::TearDown();
        }

        // A new active game object (with its transform), made from script code.
        Script::GameObject* Host(const char* name)
        {
            Script::GameObject* host = Vu2Rid::New<Script::GameObject>(Vu2Rid::NewString(name));
            m_Made.push_back(host->GetInstanceID());
            return host;
        }
        static Zuvev::GameObject& EngineObject(Script::Object* wrapper)
        {
            return *static_cast<Zuvev::GameObject*>(::Object::IDToPointer(wrapper->GetInstanceID()));
        }
        // Fires at the host's transform.
        static bool Fire(::AnimationEvent& event, Script::GameObject* host, AnimationState* state = nullptr,
                         AnimatorStateInfo* stateInfo = nullptr, AnimatorClipInfo* clipInfo = nullptr)
        {
            return FireEvent(event, EngineObject(host).GetComponentAtIndex(0), state, stateInfo, clipInfo);
        }

        ScopedManualTimeSource m_Clock;

    private:
        std::vector<int> m_Made;
    };

    std::vector<std::string> Errors(const LogCapture& log)
    {
        std::vector<std::string> errors;
        for (const LogCapture::Entry& entry : log.Entries())
            errors.push_back(entry.text);
        return errors;
    }
}

TEST_F(AnimationEventDelivery, EachSignature_GetsTheArgumentOfItsParameterType_OrAnErrorNamingMethodAndClass)
{
    Script::GameObject* host = Host("Egg");
    Receiver* receiver = host->AddComponent<Receiver>();
    ASSERT_NE(nullptr, receiver);
    Script::GameObject* other = Host("Hen");
    const int transformID = host->get_transform()->GetInstanceID();
    Zuvev::Material* material = CreateObjectFromCode<Zuvev::Material>();
    enum ObjectParameter
    {
        kNone,
        kOwnTransform,
        kOtherGameObject,
        kMaterial
    };
    const struct
    {
        const char* function;
        ObjectParameter object;
        std::string received;  // empty: not called, the error is logged
    } cases[] = {
        {"Hatch", kNone, "Hatch"},
        {"TakesFloat", kNone, "float 1.5"},
        {"TakesInt", kNone, "int 4"},
        {"TakesEnum", kNone, "enum 4"},
        {"TakesString", kNone, "string egg"},
        {"TakesTransform", kOwnTransform, Format("transform %d", transformID)},
        {"TakesTransform", kNone, "transform null"},
        {"TakesTransform", kOtherGameObject, ""},
        {"TakesTexture", kMaterial, ""},
        {"TakesTexture", kNone, "texture null"},
        {"TakesDouble", kNone, ""},
        {"TakesTwo", kNone, ""},
    };
    for (const auto& c : cases)
    {
        ::AnimationEvent event;
        event.functionName = c.function;
        event.data = "egg";
        event.floatParameter = 1.5F;
        event.intParameter = 4;
        if (c.object == kOwnTransform)
            event.objectReferenceParameter = ::Object::IDToPointer(transformID);
        else if (c.object == kOtherGameObject)
            event.objectReferenceParameter = &EngineObject(other);
        else if (c.object == kMaterial)
            event.objectReferenceParameter = material;

        Trace().clear();
        LogCapture log;
        EXPECT_TRUE(Fire(event, host)) << c.function;
        if (c.received.empty())
        {
            EXPECT_EQ(Lines(), Trace()) << c.function;
            ASSERT_EQ(1u, log.Entries().size()) << c.function << log.Text();
            EXPECT_EQ(0u, log.Entries()[0].text.find(Format(kFailure, c.function, "Receiver"))) << log.Entries()[0].text;
            EXPECT_EQ(LogType_Error, log.Entries()[0].type);
            EXPECT_EQ(receiver->GetInstanceID(), log.Entries()[0].instanceID);
        }
        else
        {
            EXPECT_EQ(Lines({c.received}), Trace()) << c.function;
            EXPECT_EQ(std::vector<std::string>(), Errors(log)) << c.function;
        }
    }
    DestroySingleObject(material);
}

TEST_F(AnimationEventDelivery, AnEventParameter_GetsAFreshCopy_WithTheSourceAndWhatTheSourceReported)
{
    Script::GameObject* host = Host("Egg");
    ASSERT_NE(nullptr, host->AddComponent<Receiver>());
    Zuvev::GameObject& engineHost = EngineObject(host);
    AnimationState state;
    // Any engine object stands for the clips: one that lives, one destroyed.
    Script::GameObject* liveClip = Host("Live clip");
    Script::GameObject* goneClip = Host("Gone clip");
    AnimatorClipInfo live{&EngineObject(liveClip), 0.25F};
    AnimatorClipInfo gone{&EngineObject(goneClip), 0.75F};
    Script::Object::DestroyImmediate(goneClip);
    AnimatorStateInfo stateInfo;
    stateInfo.fullPathHash = 77;
    stateInfo.normalizedTime = 0.5F;
    stateInfo.loop = 1;

    ::AnimationEvent event;
    event.time = 2.5F;
    event.functionName = "TakesEvent";
    event.data = "egg";
    event.objectReferenceParameter = &engineHost;
    event.floatParameter = 1.5F;
    event.intParameter = -3;
    event.messageOptions = 1;

    const struct
    {
        AnimationState* state;
        AnimatorClipInfo* clip;
        int32_t source;
        int32_t clipInstanceID;
        float weight;
    } cases[] = {
        {nullptr, nullptr, Script::AnimationEvent::kSourceNone, 0, 0.0F},
        {&state, nullptr, Script::AnimationEvent::kSourceLegacy, 0, 0.0F},
        {nullptr, &live, Script::AnimationEvent::kSourceAnimator, liveClip->GetInstanceID(), 0.25F},
        {nullptr, &gone, Script::AnimationEvent::kSourceAnimator, 0, 0.75F},
    };
    Script::AnimationEvent* previous = nullptr;
    for (const auto& c : cases)
    {
        AnimationEventScripts::s_Received = nullptr;
        ASSERT_TRUE(Fire(event, host, c.state, c.clip != nullptr ? &stateInfo : nullptr, c.clip));
        Script::AnimationEvent* copy = AnimationEventScripts::s_Received;
        ASSERT_NE(nullptr, copy) << c.source;
        EXPECT_NE(previous, copy) << "each call gets a new object";
        previous = copy;
        EXPECT_EQ(2.5F, copy->get_time());
        EXPECT_EQ("TakesEvent", U8(copy->get_functionName()));
        EXPECT_EQ("egg", U8(copy->get_stringParameter()));
        ASSERT_NE(nullptr, copy->get_objectReferenceParameter());
        EXPECT_EQ(host->GetInstanceID(), copy->get_objectReferenceParameter()->GetInstanceID());
        EXPECT_EQ(1.5F, copy->get_floatParameter());
        EXPECT_EQ(-3, copy->get_intParameter());
        EXPECT_EQ(1, copy->get_messageOptions());
        EXPECT_EQ(c.source, copy->m_Source);
        EXPECT_EQ(c.state != nullptr ? Scripting::AnimationStateToScriptingObject(c.state) : nullptr, reinterpret_cast<ScriptingObjectPtr>(copy->m_StateSender));
        EXPECT_EQ(c.clip != nullptr ? 77 : 0, copy->m_AnimatorStateInfo.get_fullPathHash()) << c.source;
        EXPECT_EQ(c.clip != nullptr ? 0.5F : 0.0F, copy->m_AnimatorStateInfo.get_normalizedTime()) << c.source;
        EXPECT_EQ(c.clip != nullptr, copy->m_AnimatorStateInfo.get_loop()) << c.source;
        EXPECT_EQ(c.clipInstanceID, copy->m_AnimatorClipInfo.m_ClipInstanceID) << c.source;
        EXPECT_EQ(c.weight, copy->m_AnimatorClipInfo.m_Weight) << c.source;
        // The senders belong to the delivery only.
        EXPECT_EQ(nullptr, event.stateSender);
        EXPECT_EQ(nullptr, event.stateInfo);
        EXPECT_EQ(nullptr, event.clipInfo);
    }
}

TEST_F(AnimationEventDelivery, EveryScriptWithTheMethodIsCalledInComponentOrder_EvenAfterOneThrows_AndAnInactiveObjectGetsNothing)
{
    Script::GameObject* host = Host("Egg");
    host->AddComponent<Receiver>();
    host->AddComponent<Second>();
    host->AddComponent<Receiver>();
    ::AnimationEvent event;
    event.functionName = "Hatch";
    EXPECT_TRUE(Fire(event, host));
    EXPECT_EQ(Lines({"Hatch", "Second Hatch", "Hatch"}), Trace());

    Trace().clear();
    event.functionName = "Throws";
    {
        LogCapture log;
        EXPECT_TRUE(Fire(event, host));
        EXPECT_EQ(2u, log.Count("InvalidOperationException: the event failed")) << log.Text();
    }
    EXPECT_EQ(Lines({"Second Throws"}), Trace());

    Trace().clear();
    event.functionName = "NoSuchMethod";
    {
        LogCapture log;
        EXPECT_TRUE(Fire(event, host));
        EXPECT_EQ(std::vector<std::string>(), Errors(log)) << "a missing method is silent";
    }

    host->SetActive(false);
    event.functionName = "Hatch";
    EXPECT_FALSE(Fire(event, host));
    EXPECT_EQ(Lines(), Trace());
}

TEST_F(AnimationEventDelivery, AReturnedEnumerator_RunsAsACoroutineOfThatScript)
{
    Script::GameObject* host = Host("Egg");
    Receiver* receiver = host->AddComponent<Receiver>();
    ::AnimationEvent event;
    event.functionName = "Routine";
    ASSERT_TRUE(Fire(event, host));
    EXPECT_EQ(Lines({"Routine 1"}), Trace());
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(::Object::IDToPointer(receiver->GetInstanceID()));
    EXPECT_EQ(1u, behaviour.GetActiveCoroutines().size_slow());
    RunScriptFrame(*m_Clock, 0.02);
    EXPECT_EQ(Lines({"Routine 1", "Routine 2"}), Trace());
}

TEST_F(AnimationEventDelivery, DestroyImmediateInsideTheCall_IsRefused_AndTheSettingBeforeComesBack)
{
    Script::GameObject* host = Host("Egg");
    host->AddComponent<Receiver>();
    const int hostID = host->GetInstanceID();
    ::AnimationEvent event;
    event.functionName = "DestroysItsGameObject";
    for (const bool before : {false, true})
    {
        Trace().clear();
        SetDisableImmediateDestruction(before);
        LogCapture log;
        EXPECT_TRUE(Fire(event, host));
        EXPECT_EQ(Lines({"destroyed 0"}), Trace());
        EXPECT_TRUE(log.Contains("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event callbacks"))
            << log.Text();
        EXPECT_NE(nullptr, ::Object::IDToPointer(hostID));
        EXPECT_EQ(before, GetDisableImmediateDestruction());
    }
    SetDisableImmediateDestruction(false);
}

TEST_F(AnimationEventDelivery, LegacyStates_FireThePassedEventsInPlayOrder_ByWrapMode)
{
    Script::GameObject* host = Host("Egg");
    ASSERT_NE(nullptr, host->AddComponent<Receiver>());
    Zuvev::Component& owner = EngineObject(host).GetComponentAtIndex(0);
    const struct
    {
        int wrapMode;
        float from;
        float advance;
        std::initializer_list<float> events;
        float wrapped;
        Lines fired;
    } cases[] = {
        {kWrapRepeat, 0.9F, 0.3F, {0.0F, 0.1F, 0.95F, 1.0F}, 0.2F, {"0.95", "1", "0", "0.1"}},
        {kWrapPingPong, 0.9F, 0.3F, {0.85F, 0.95F, 1.0F}, 0.8F, {"0.95", "1", "0.95", "0.85"}},
        // Clamp stops at its end (rewound to 0); hold stays there.
        {kWrapClamp, 0.5F, 0.7F, {0.6F, 0.9F, 1.0F}, 0.0F, {"0.6", "0.9", "1"}},
        {kWrapClampForever, 0.5F, 0.7F, {0.6F, 1.0F}, 1.0F, {"0.6", "1"}},
    };
    for (const auto& c : cases)
    {
        const MadeClip clip = MakeClipWithEvents("Tick", 1.0F, c.events, "Passed");
        AnimationState state;
        state.Init(ZuvevStr("Tick"), clip.clip, 0.0, c.wrapMode);
        state.SetEnabled(true);
        state.SetTime(c.from);
        state.UpdateAnimationState(0.0, owner);
        Trace().clear();
        state.UpdateAnimationState(c.advance, owner);
        EXPECT_EQ(c.fired, Trace()) << "wrap mode " << c.wrapMode;
        EXPECT_NEAR(c.wrapped, state.GetWrappedTime(), 1e-5F) << "wrap mode " << c.wrapMode;
        DestroyObjectHighLevel(::Object::IDToPointer(clip.instanceID));
    }
}

TEST_F(AnimationEventDelivery, ACallbackThatSetsTheTime_EndsThatUpdatesEvents_AndItsTimeStays)
{
    Script::GameObject* host = Host("Egg");
    ASSERT_NE(nullptr, host->AddComponent<Receiver>());
    Zuvev::Component& owner = EngineObject(host).GetComponentAtIndex(0);
    const MadeClip clip = MakeClipWithEvents("Tick", 1.0F, {0.2F, 0.4F, 0.6F}, "Passed");
    AnimationState state;
    state.Init(ZuvevStr("Tick"), clip.clip, 0.0, kWrapRepeat);
    state.SetEnabled(true);
    state.UpdateAnimationState(0.0, owner);
    Receiver::OnPassed() = [&] { state.SetTime(0.05F); };
    Trace().clear();
    state.UpdateAnimationState(0.7, owner);
    Receiver::OnPassed() = nullptr;
    EXPECT_EQ((Lines{"0.2"}), Trace());
    EXPECT_FLOAT_EQ(0.05F, state.GetWrappedTime());
    DestroyObjectHighLevel(::Object::IDToPointer(clip.instanceID));
}
