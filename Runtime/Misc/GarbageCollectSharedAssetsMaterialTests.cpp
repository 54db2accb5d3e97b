// The unused-asset collection and the real material (its own file: the
// material's headers name the engine's texture, which the other tests' test
// doubles shadow).
#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include "Runtime/Misc/AssetUnloadingTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    using AssetUnloadingTest::Fixture;
    typedef AssetUnloadingTest::Fixture GarbageCollectMaterialTest;

    TEST_F(GarbageCollectMaterialTest, RenderedMaterial_KeepsItsShaderAndSavedTextures)
    {
        auto& texture = Make<Texture3D>(AssetUnloadingTest::kTextureAsset, true);
        auto& shader = Make<Shader>(Shader::GetClassIDStatic(), true);
        auto& material = Make<Zuvev::Material>(Zuvev::Material::GetClassIDStatic(), true);
        material.SetShader(&shader);
        material.GetWritableSavedProperties().m_TexEnvs[DadedoRoz::FastPropertyName("_MainTex")].m_Texture = PPtr<Texture>(texture.GetInstanceID());
        Zuvev::GameObject& gameObject = MakeGameObject("Renderer");
        AddComponent<AssetUnloadingTest::Renderer>(gameObject, AssetUnloadingTest::kRendererComponent).m_Reference = &material;
        const int ids[] = { texture.GetInstanceID(), shader.GetInstanceID(), material.GetInstanceID() };

        LogCapture log;
        GarbageCollectSharedAssets(false);
        for (int id : ids)
            EXPECT_TRUE(IsAlive(id)) << id;
        DestroyNow(gameObject.GetInstanceID());
        GarbageCollectSharedAssets(false);
        for (int id : ids)
            EXPECT_FALSE(IsAlive(id)) << id;
    }
}
