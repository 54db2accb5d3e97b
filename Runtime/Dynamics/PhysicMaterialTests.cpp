#include "Runtime/Dynamics/PhysicMaterial.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class PhysicMaterialTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        ManagerContextTest::SetUp();
        PhysicsManager::InitializeClass();
        ASSERT_NE(GetDynamicsSDK(), nullptr);
    }
    PhysicMaterial* MakeMaterial()
    {
        Object* object = Object::Produce(PhysicMaterial::GetClassIDStatic(), 0, kMemDefault, kCreateObjectDefault);
        PhysicMaterial* material = dynamic_instanceID_cast_object<PhysicMaterial>(object);
        EXPECT_NE(nullptr, material);
        return material;
    }
    physx::PxMaterial* KitDefault() const
    {
        physx::PxMaterial* material = nullptr;
        GetDynamicsSDK()->getMaterials(&material, 1);
        return material;
    }
};

TEST_F(PhysicMaterialTest, KitMaterial_TakesTheValues_BouncinessClampedAndModesChecked)
{
    struct Case
    {
        float bounciness, restitution;
        int frictionCombine, bounceCombine;
        physx::PxCombineMode::Enum friction, bounce;
    } cases[] = {{1.5F, 1.0F, 1, 3, physx::PxCombineMode::eMIN, physx::PxCombineMode::eMAX},
                 {-0.2F, 0.0F, 2, 0, physx::PxCombineMode::eMULTIPLY, physx::PxCombineMode::eAVERAGE},
                 {0.4F, 0.4F, 7, -1, physx::PxCombineMode::eAVERAGE, physx::PxCombineMode::eAVERAGE}};
    for (const Case& c : cases)
    {
        PhysicMaterial* material = MakeMaterial();
        material->m_DynamicFriction = 0.3F;
        material->m_StaticFriction = 0.7F;
        material->m_Bounciness = c.bounciness;
        material->m_FrictionCombine = c.frictionCombine;
        material->m_BounceCombine = c.bounceCombine;
        EXPECT_EQ(nullptr, material->GetPxMaterial()) << "built on load";
        material->AwakeFromLoad(kDefaultAwakeFromLoad);
        const physx::PxMaterial* kit = material->GetPxMaterial();
        ASSERT_NE(nullptr, kit);
        EXPECT_FLOAT_EQ(0.3F, kit->getDynamicFriction());
        EXPECT_FLOAT_EQ(0.7F, kit->getStaticFriction());
        EXPECT_FLOAT_EQ(c.restitution, kit->getRestitution()) << c.bounciness;
        EXPECT_EQ(c.friction, kit->getFrictionCombineMode());
        EXPECT_EQ(c.bounce, kit->getRestitutionCombineMode());
        DestroySingleObject(material);
    }
}

TEST_F(PhysicMaterialTest, TheManagersDefaultMaterial_IsCopiedOntoTheKitDefault)
{
    PhysicsManager* manager = MakeManager<PhysicsManager>(ManagerContext::kPhysicsManager);
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_FLOAT_EQ(0.6F, KitDefault()->getDynamicFriction()) << "none named";
    EXPECT_FLOAT_EQ(0.0F, KitDefault()->getRestitution());
    PhysicMaterial* ice = MakeMaterial();
    ice->m_DynamicFriction = 0.05F;
    ice->m_StaticFriction = 0.1F;
    ice->m_Bounciness = 0.25F;
    manager->m_DefaultMaterial = ice;
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(ice, manager->GetDefaultMaterial());
    EXPECT_FLOAT_EQ(0.05F, KitDefault()->getDynamicFriction());
    EXPECT_FLOAT_EQ(0.1F, KitDefault()->getStaticFriction());
    EXPECT_FLOAT_EQ(0.25F, KitDefault()->getRestitution());
    DestroySingleObject(ice);
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_FLOAT_EQ(0.6F, KitDefault()->getDynamicFriction()) << "a destroyed material names none";
}

TEST_F(PhysicMaterialTest, SceneRecreation_RebuildsTheMaterialsKitMaterial)
{
    PhysicMaterial* material = MakeMaterial();
    material->m_Bounciness = 0.5F;
    material->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(nullptr, material->GetPxMaterial());
    const physx::PxU32 before = GetDynamicsSDK()->getNbMaterials();
    GlobalCallbacks::Get().didDestroyWorld.Invoke();
    ASSERT_NE(nullptr, material->GetPxMaterial());
    EXPECT_FLOAT_EQ(0.5F, material->GetPxMaterial()->getRestitution());
    EXPECT_EQ(before, GetDynamicsSDK()->getNbMaterials()) << "released, then made again";
    DestroySingleObject(material);
    EXPECT_EQ(before - 1, GetDynamicsSDK()->getNbMaterials());
}
} // namespace
