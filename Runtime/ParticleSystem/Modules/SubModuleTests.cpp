#include "Runtime/ParticleSystem/Modules/SubModule.h"

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/ParticleSystem/ParticleSystemTestSupport.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"

TEST(ModuleRecords, SubModule_StoresSixSystemReferencesInOrder)
{
    SceneTest::EnsureSceneInitialized();
    SubModule module;
    TypeTree tree;
    GenerateTypeTreeOf(module, tree);
    const char* const names[] = {"enabled", "subEmitterBirth", "subEmitterBirth1", "subEmitterCollision", "subEmitterCollision1",
                                 "subEmitterDeath", "subEmitterDeath1"};
    size_t index = 0;
    for (TypeTreeIterator child = tree.Root().Children(); !child.IsNull(); child = child.Next(), ++index)
    {
        ASSERT_LT(index, std::size(names));
        EXPECT_EQ(std::string(names[index]), std::string(child.Name().m_Str));
        if (index > 0)
        {
            EXPECT_EQ(std::string("PPtr<ParticleSystem>"), std::string(child.Type().m_Str));
        }
    }
    EXPECT_EQ(std::size(names), index);
    ParticleTest::RoundTripEveryKind(module, [](const SubModule& read, const char* kind) {
        EXPECT_TRUE(read.subEmitterDeath1.IsNull()) << kind;
    });
}
