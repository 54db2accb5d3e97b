#include "Runtime/Camera/GraphicsSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/GameManagers/SettingsTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    class GraphicsSettingsTest : public CameraTest
    {
    protected:
        void SetUp() override
        {
            CameraTest::SetUp();
            m_Settings = Track(CreateObjectFromCode<GraphicsSettings>());
        }
        Shader* MakeShaderWithPasses(int passes)
        {
            std::string text = "Shader \"Test/Passes\" { SubShader {";
            for (int i = 0; i < passes; ++i)
                text += " Pass { Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                        " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } }";
            text += " } }";
            Shader* shader = Track(CreateObjectFromCode<Shader>());
            shader->SetScript(text);
            return shader;
        }

        GraphicsSettings* m_Settings = nullptr;
    };

    // A file written before the reflections setting existed.
    struct StoredWithoutReflections
    {
        BuiltinShaderSettings deferred;
        BuiltinShaderSettings legacy;
        static const char* GetTypeString() { return "GraphicsSettings"; }
        template<class TF>
        void Transfer(TF& transfer)
        {
            transfer.SetVersion(5);
            transfer.Transfer(deferred, "m_Deferred");
            transfer.Transfer(legacy, "m_LegacyDeferred");
        }
    };
}

TEST_F(GraphicsSettingsTest, SafeRead_WithoutDeferredReflections_KeepsModeOneAndNoShader)
{
    StoredWithoutReflections stored;
    stored.deferred.m_Mode = 0;
    stored.legacy.m_Mode = 2;
    m_Settings->GetBuiltinShaderSettings(GraphicsSettings::kDeferredReflections).m_Mode = 7;
    m_Settings->SmartReset();
    ReadStoredLayout(stored, *m_Settings);
    EXPECT_EQ(0, m_Settings->GetBuiltinShaderSettings(GraphicsSettings::kDeferredShading).m_Mode);
    EXPECT_EQ(1, m_Settings->GetBuiltinShaderSettings(GraphicsSettings::kDeferredReflections).m_Mode);
    EXPECT_TRUE(m_Settings->GetBuiltinShaderSettings(GraphicsSettings::kDeferredReflections).m_Shader.IsNull());
    EXPECT_EQ(2, m_Settings->GetBuiltinShaderSettings(GraphicsSettings::kLegacyDeferredLighting).m_Mode);
    EXPECT_EQ(2, m_Settings->GetBuiltinShaderSettings(9).m_Mode) << "any other type answers the legacy settings";
}

TEST_F(GraphicsSettingsTest, BothReaders_KeepEveryStoredField)
{
    Shader* shader = MakeShaderWithPasses(1);
    m_Settings->GetBuiltinShaderSettings(GraphicsSettings::kDeferredReflections).m_Mode = 2;
    m_Settings->GetBuiltinShaderSettings(GraphicsSettings::kLegacyDeferredLighting).m_Shader = shader;
    m_Settings->GetAlwaysIncludedShaders().push_back(PPtr<Shader>(shader));
    m_Settings->GetPreloadedShaders().push_back(PreloadedShadersReference(shader->GetInstanceID()));
    m_Settings->GetShaderSettings().useScreenSpaceShadows = true;
    GraphicsSettings* streamed = Track(CreateObjectFromCode<GraphicsSettings>());
    GraphicsSettings* safe = Track(CreateObjectFromCode<GraphicsSettings>());
    ReadBackThroughBothReaders(*m_Settings, *streamed, *safe);
    for (GraphicsSettings* read : {streamed, safe})
    {
        EXPECT_EQ(2, read->GetBuiltinShaderSettings(GraphicsSettings::kDeferredReflections).m_Mode);
        EXPECT_EQ(1, read->GetBuiltinShaderSettings(GraphicsSettings::kDeferredShading).m_Mode);
        EXPECT_EQ(1u, read->GetAlwaysIncludedShaders().size());
        EXPECT_EQ(1u, read->GetPreloadedShaders().size());
        EXPECT_TRUE(read->GetShaderSettings().useScreenSpaceShadows);
    }
}

TEST_F(GraphicsSettingsTest, CreateMaterialIfNeeded_ChecksThePassCountAndFollowsTheShader)
{
    BuiltinShaderSettings settings;
    Zuvev::Material* material = nullptr;
    settings.CreateMaterialIfNeeded(material, 2);
    EXPECT_EQ(nullptr, material) << "no shader: nothing";

    Shader* onePass = MakeShaderWithPasses(1);
    settings.m_Shader = onePass;
    {
        LogCapture log;
        settings.CreateMaterialIfNeeded(material, 2);
        ASSERT_EQ(1u, log.Count("This custom render path shader needs to have at least 2 passes."));
        EXPECT_EQ(onePass->GetInstanceID(), log.Entries()[0].instanceID);
    }
    EXPECT_EQ(nullptr, material) << "the slot stays empty";

    Shader* twoPasses = MakeShaderWithPasses(2);
    settings.m_Shader = twoPasses;
    settings.CreateMaterialIfNeeded(material, 2);
    ASSERT_NE(nullptr, Track(material));
    EXPECT_EQ(twoPasses, material->GetShader());
    EXPECT_EQ(61, material->GetHideFlags());

    Zuvev::Material* other = Track(Zuvev::Material::CreateMaterial(onePass, 0));
    Zuvev::Material* slot = other;
    settings.CreateMaterialIfNeeded(slot, 2);
    EXPECT_EQ(other, slot) << "a material of another shader is kept";
    EXPECT_EQ(twoPasses, other->GetShader()) << "and takes the settings' shader";
}

TEST_F(GraphicsSettingsTest, SmartReset_RestoresTheModesAndKeepsTheLists)
{
    Shader* shader = MakeShaderWithPasses(1);
    for (int type = 0; type < 3; ++type)
        m_Settings->GetBuiltinShaderSettings(type).m_Mode = 0;
    m_Settings->GetBuiltinShaderSettings(0).m_Shader = shader;
    m_Settings->GetAlwaysIncludedShaders().push_back(PPtr<Shader>(shader));
    m_Settings->GetShaderSettings().useScreenSpaceShadows = true;
    m_Settings->SmartReset();
    for (int type = 0; type < 3; ++type)
        EXPECT_EQ(1, m_Settings->GetBuiltinShaderSettings(type).m_Mode);
    EXPECT_FALSE(m_Settings->GetShaderSettings().useScreenSpaceShadows);
    EXPECT_EQ(shader, (Shader*)m_Settings->GetBuiltinShaderSettings(0).m_Shader);
    EXPECT_EQ(1u, m_Settings->GetAlwaysIncludedShaders().size());
}

namespace
{
    std::map<int, ShaderVariantCollection*> s_Collections;
    std::vector<int> s_Looked;
    ShaderVariantCollection* LookUpCollection(const PPtr<Object>& reference)
    {
        s_Looked.push_back(reference.GetInstanceID());
        auto it = s_Collections.find(reference.GetInstanceID());
        return it != s_Collections.end() ? it->second : nullptr;
    }
}

TEST_F(GraphicsSettingsTest, WarmupPreloadedShaders_WarmsEachResolvedCollectionInOrder)
{
    Shader* shader = MakeShaderWithPasses(1);
    ShaderVariantCollection first, second;
    first.Add(*shader, 0, ShaderKeywordSet());
    second.Add(*shader, 0, ShaderKeywordSet());
    s_Collections = {{10, &first}, {30, &second}};
    s_Looked.clear();
    for (int id : {30, 20, 10})
        m_Settings->GetPreloadedShaders().push_back(PreloadedShadersReference(id));

    m_Settings->WarmupPreloadedShaders();
    EXPECT_TRUE(m_Settings->GetPreloadedShaders().size() == 3 && s_Looked.empty()) << "no lookup installed: nothing resolves";

    GraphicsSettings::SetPreloadedShadersLookup(&LookUpCollection);
    m_Settings->WarmupPreloadedShaders();
    GraphicsSettings::SetPreloadedShadersLookup(nullptr);
    EXPECT_EQ((std::vector<int>{30, 20, 10}), s_Looked) << "in list order, the unresolved one passed over";
    EXPECT_TRUE(first.IsWarmedUp());
    EXPECT_TRUE(second.IsWarmedUp());
    s_Collections.clear();
}

TEST_F(GraphicsSettingsTest, ClassSetUp_StartsAndStopsTheRenderManager)
{
    RenderManager::CleanupClass();
    ASSERT_EQ(nullptr, GetRenderManagerPtr());
    const auto& resets = GfxDevice::ResetGfxDeviceDynamicResourcesCallbacks;
    GraphicsSettings::InitializeClass();
    ASSERT_NE(nullptr, GetRenderManagerPtr());
    EXPECT_TRUE(resets.IsRegistered(&RenderManager::RemoveAllIntermediateRenderers)) << "the device-reset callback";
    EXPECT_EQ(0, GetRenderManager().GetCameraCount());
    EXPECT_EQ(nullptr, GetRenderManager().GetCurrentCameraPtr());
    GraphicsSettings::CleanupClass();
    EXPECT_EQ(nullptr, GetRenderManagerPtr());
    EXPECT_FALSE(resets.IsRegistered(&RenderManager::RemoveAllIntermediateRenderers));
}
