#include "EngineScriptingAPI/Particles/ParticleSystem.h"

#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "Runtime/Scripting/Bindings/ParticleSystemBindingsStandIn.h"

namespace Script = ZuvevEngine;

namespace
{
    class ParticleWrappers : public EngineScriptingAPITest::ComponentWrappers
    {
    protected:
        void SetUp() override
        {
            RegisterParticleSystemStandIn();
            ComponentWrappers::SetUp();
        }
    };
}

TEST_F(ParticleWrappers, EachCall_CompletesTheJobsFirst_ThenRestartsTintsOrBursts)
{
    Zuvev::GameObject& smoke = Make("Smoke", "ParticleSystem");
    ParticleSystem& system = *smoke.QueryComponent<ParticleSystem>();
    Script::ParticleSystem* script = ScriptFor<Script::ParticleSystem>(&system);
    ASSERT_NE(nullptr, script);
    script->set_time(0.0F);
    script->set_startColor(Script::Color(1.0F, 0.5F, 0.0F, 1.0F));
    script->Emit(12);
    script->Emit(3);
    EXPECT_EQ(0.0F, system.m_Time);
    EXPECT_EQ(0.5F, system.m_StartColor.g);
    EXPECT_EQ(15, system.m_EmittedCount);
    EXPECT_EQ(4, system.m_JobSyncCount);
    EXPECT_EQ("NullReferenceException",
              EngineScriptingAPITest::MessageRaisedBy([] { Script::ParticleSystem::INTERNAL_CALL_Emit(nullptr, 1); }).substr(0, 22));
}
