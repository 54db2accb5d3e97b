#include "EngineScriptingAPI/Particles/ParticleSystem.h"

#include "EngineScriptingAPI/PhysicsTestSupport.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"

namespace Script = ZuvevEngine;

namespace
{
    class ParticleWrappers : public EngineScriptingAPITest::ComponentWrappers
    {
    };
}

TEST_F(ParticleWrappers, EachCall_ReachesTheSystem_ANullSystemRaises)
{
    Zuvev::GameObject& smoke = Make("Smoke", "ParticleSystem");
    ParticleSystem& system = *smoke.QueryComponent<ParticleSystem>();
    Script::ParticleSystem* script = ScriptFor<Script::ParticleSystem>(&system);
    ASSERT_NE(nullptr, script);
    script->set_time(1.5F);
    script->set_startColor(Script::Color(1.0F, 0.5F, 0.0F, 1.0F));
    script->Emit(12);
    script->Emit(3);
    EXPECT_EQ(1.5F, system.GetState().t);
    EXPECT_EQ(ColorRGBA32(ColorRGBAf(1.0F, 0.5F, 0.0F, 1.0F)), system.GetInitialModule().startColor.maxColor);
    EXPECT_EQ(15u, system.GetParticleCount());
    EXPECT_EQ(ColorRGBA32(ColorRGBAf(1.0F, 0.5F, 0.0F, 1.0F)), system.GetParticles().color[14]);
    EXPECT_EQ("NullReferenceException",
              EngineScriptingAPITest::MessageRaisedBy([] { Script::ParticleSystem::INTERNAL_CALL_Emit(nullptr, 1); }).substr(0, 22));
}
