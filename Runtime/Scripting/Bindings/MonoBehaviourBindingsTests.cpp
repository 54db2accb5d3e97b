#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Coroutines/Coroutine.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Scripting/Bindings/MonoBehaviourBindingsTestClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/BindingsTestSupport.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<MonoBehaviour> BehaviourArgument;
    typedef ScriptingObjectPtr (*StartByEnumerator)(BehaviourArgument, ScriptingObjectPtr);
    typedef ScriptingObjectPtr (*StartByName)(BehaviourArgument, ICallString, ScriptingObjectPtr);
    typedef void (*StopByObject)(BehaviourArgument, ScriptingObjectPtr);

    class MonoBehaviourBindings : public ScriptComponentBindingsTest
    {
    protected:
        MonoBehaviourBindings() : ScriptComponentBindingsTest({"Assembly-CSharp.dll"}) {}

        void SetUp() override
        {
            MonoBehaviourBindingsTest::Queue();
            ScriptComponentBindingsTest::SetUp();
            m_LiveBefore = Coroutine::GetLiveCount();
            m_Behaviour = &AddScript(MakeGameObject("Runner"), Vu2Rid::ClassOf<MonoBehaviourBindingsTest::Runner>());
            startByEnumerator = Vu2Rid::InternalCall<StartByEnumerator>("ZuvevEngine.MonoBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)");
            startByName = Vu2Rid::InternalCall<StartByName>("ZuvevEngine.MonoBehaviour::StartCoroutine(System.String,System.Object)");
            stopByEnumerator = Vu2Rid::InternalCall<StopByObject>(
                "ZuvevEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)");
            stopByCoroutine = Vu2Rid::InternalCall<StopByObject>("ZuvevEngine.MonoBehaviour::StopCoroutine_Auto(ZuvevEngine.Coroutine)");
        }

        void TearDown() override
        {
            // The script side lets go of the records it was given now, as
            // each handle's finalizer would later (which then finds nothing).
            for (ScriptingGCHandle handle : m_Wrappers)
            {
                reinterpret_cast<ZuvevEngine::Coroutine*>(scripting_gchandle_get_target(handle))->ReleaseCoroutine();
                scripting_gchandle_free(handle);
            }
            ScriptComponentBindingsTest::TearDown();
            EXPECT_EQ(m_LiveBefore, Coroutine::GetLiveCount()) << "every record is freed";
        }

        ScriptingObjectPtr Self() const { return m_Behaviour->GetInstance(); }
        MonoBehaviourBindingsTest::Runner& Script() const { return *reinterpret_cast<MonoBehaviourBindingsTest::Runner*>(Self()); }
        static ScriptingObjectPtr AsObject(System::Collections::IEnumerator* enumerator) { return reinterpret_cast<ScriptingObjectPtr>(enumerator); }
        size_t Running() const { return m_Behaviour->GetActiveCoroutines().size_slow(); }
        ScriptingObjectPtr Keep(ScriptingObjectPtr wrapper)
        {
            if (wrapper != nullptr)
                m_Wrappers.push_back(scripting_gchandle_new(wrapper));
            return wrapper;
        }

        MonoBehaviour* m_Behaviour = nullptr;
        std::vector<ScriptingGCHandle> m_Wrappers;
        int m_LiveBefore = 0;
        StartByEnumerator startByEnumerator = nullptr;
        StartByName startByName = nullptr;
        StopByObject stopByEnumerator = nullptr;
        StopByObject stopByCoroutine = nullptr;
    };
}

TEST_F(MonoBehaviourBindings, CoroutineCalls_RaiseNullFirst_ThenTheClassTextsOnAnObjectThatIsNoScriptComponent)
{
    Zuvev::GameObject& holder = MakeGameObject("Holder");
    Camera* camera = static_cast<Camera*>(AddComponent(holder, Camera::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(nullptr, camera);
    const ScriptingObjectPtr notABehaviour = Scripting::ScriptingWrapperFor(camera);
    const ScriptingObjectPtr enumerator = AsObject(Script().Steps());
    const ICallString name{scripting_string_new("Steps")};
    // A script-side Coroutine whose record is gone.
    const ScriptingObjectPtr emptyCoroutine = scripting_object_new(Vu2Rid::ClassOf<ZuvevEngine::Coroutine>());

    const std::string started = "ArgumentException: Coroutines can only be started from a MonoBehaviour";
    const std::string stopped = "ArgumentException: Coroutines can only be stopped on a MonoBehaviour";
    const std::string null = "NullReferenceException: (null)";
    const struct
    {
        std::function<void()> call;
        std::string raised;
    } cases[] = {
        {[&] { startByEnumerator(Self(), nullptr); }, null},
        {[&] { startByEnumerator(notABehaviour, nullptr); }, null},
        {[&] { startByEnumerator(notABehaviour, enumerator); }, started},
        {[&] { startByName(Self(), ICallString{}, nullptr); }, null},
        {[&] { startByName(notABehaviour, name, nullptr); }, started},
        {[&] { stopByEnumerator(Self(), nullptr); }, null},
        {[&] { stopByEnumerator(notABehaviour, enumerator); }, stopped},
        {[&] { stopByCoroutine(Self(), nullptr); }, null},
        {[&] { stopByCoroutine(Self(), emptyCoroutine); }, null},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].raised, Raised(cases[i].call)) << "case " << i;
    EXPECT_EQ(0u, Running());

    // A destroyed behaviour is the null object, before any class test.
    const ScriptingObjectPtr self = Self();
    DestroyMadeObjects();
    EXPECT_EQ("NullReferenceException: ", Raised([&] { startByEnumerator(self, enumerator); }));
}

TEST_F(MonoBehaviourBindings, Coroutines_StartByEnumeratorOrName_AndStopByEachForm)
{
    auto stopByName = Vu2Rid::InternalCall<void (*)(BehaviourArgument, ICallString)>("ZuvevEngine.MonoBehaviour::StopCoroutine(System.String)");
    auto stopAll = Vu2Rid::InternalCall<void (*)(BehaviourArgument)>("ZuvevEngine.MonoBehaviour::StopAllCoroutines()");

    const ScriptingObjectPtr coroutine = Keep(startByEnumerator(Self(), AsObject(Script().Steps())));
    ASSERT_NE(nullptr, coroutine);
    EXPECT_EQ(1u, Running());
    stopByCoroutine(Self(), coroutine);
    EXPECT_EQ(0u, Running());

    ASSERT_NE(nullptr, Keep(startByName(Self(), ICallString{scripting_string_new("Steps")}, nullptr)));
    EXPECT_EQ(1u, Running());
    stopByName(Self(), ICallString{scripting_string_new("Steps")});
    EXPECT_EQ(0u, Running());

    const ScriptingObjectPtr enumerator = AsObject(Script().Steps());
    Keep(startByEnumerator(Self(), enumerator));
    Keep(startByEnumerator(Self(), AsObject(Script().Steps())));
    EXPECT_EQ(2u, Running());
    stopByEnumerator(Self(), enumerator);
    EXPECT_EQ(1u, Running());
    stopAll(Self());
    EXPECT_EQ(0u, Running());
}

TEST_F(MonoBehaviourBindings, StartCoroutineByName_OnAnInactiveGameObject_LogsAndReturnsNull)
{
    MonoBehaviour& idle = AddScript(MakeGameObject("Idle", false), Vu2Rid::ClassOf<MonoBehaviourBindingsTest::Runner>());
    LogCapture log;
    EXPECT_EQ(nullptr, startByName(idle.GetInstance(), ICallString{scripting_string_new("Steps")}, nullptr));
    EXPECT_TRUE(log.Contains("Coroutine 'Steps' couldn't be started because the the game object 'Idle' is inactive!")) << log.Text();
    EXPECT_EQ(0u, idle.GetActiveCoroutines().size_slow());
}

TEST_F(MonoBehaviourBindings, Invokes_QueueAnswerAndCancelByName_AndTheGUILayoutFlagRoundTrips)
{
    auto invoke = Vu2Rid::InternalCall<void (*)(BehaviourArgument, ICallString, float)>("ZuvevEngine.MonoBehaviour::Invoke(System.String,System.Single)");
    auto invokeRepeating = Vu2Rid::InternalCall<void (*)(BehaviourArgument, ICallString, float, float)>(
        "ZuvevEngine.MonoBehaviour::InvokeRepeating(System.String,System.Single,System.Single)");
    auto isInvoking = Vu2Rid::InternalCall<bool (*)(BehaviourArgument, ICallString)>("ZuvevEngine.MonoBehaviour::IsInvoking(System.String)");
    auto isInvokingAll = Vu2Rid::InternalCall<bool (*)(BehaviourArgument)>("ZuvevEngine.MonoBehaviour::Internal_IsInvokingAll()");
    auto cancel = Vu2Rid::InternalCall<void (*)(BehaviourArgument, ICallString)>("ZuvevEngine.MonoBehaviour::CancelInvoke(System.String)");
    auto cancelAll = Vu2Rid::InternalCall<void (*)(BehaviourArgument)>("ZuvevEngine.MonoBehaviour::Internal_CancelInvokeAll()");
    auto getLayout = Vu2Rid::InternalCall<bool (*)(BehaviourArgument)>("ZuvevEngine.MonoBehaviour::get_useGUILayout()");
    auto setLayout = Vu2Rid::InternalCall<void (*)(BehaviourArgument, bool)>("ZuvevEngine.MonoBehaviour::set_useGUILayout(System.Boolean)");
    const ICallString plain{scripting_string_new("Plain")};

    invoke(Self(), plain, 1.0F);
    EXPECT_TRUE(isInvoking(Self(), plain));
    EXPECT_FALSE(isInvoking(Self(), ICallString{scripting_string_new("Other")}));
    cancel(Self(), plain);
    EXPECT_FALSE(isInvokingAll(Self()));

    EXPECT_EQ("ZuvevException: Invoke repeat rate has to be larger than 0.00001F)", Raised([&] { invokeRepeating(Self(), plain, 0.0F, 0.000001F); }));
    EXPECT_FALSE(isInvokingAll(Self()));
    invokeRepeating(Self(), plain, 0.0F, 0.5F);
    EXPECT_TRUE(isInvokingAll(Self()));
    cancelAll(Self());
    EXPECT_FALSE(isInvokingAll(Self()));

    EXPECT_TRUE(getLayout(Self()));
    setLayout(Self(), false);
    EXPECT_FALSE(getLayout(Self()));
    EXPECT_FALSE(m_Behaviour->GetUseGUILayout());
}
