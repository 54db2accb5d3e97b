#include "Runtime/Camera/RenderQueueFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/Types/BuiltinShaderParams.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture2DTestFixture.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
const int kUntouched = -7;

class LightmapSetupTest : public Texture2DOnRecordingDeviceTest
{
protected:
    void SetUp() override
    {
        Texture2DOnRecordingDeviceTest::SetUp();
        keywords::Initialize();
        m_Settings = CreateObjectFromCode<LightmapSettings>();
        dynamic_array<LightmapData> lightmaps(kMemTempAlloc);
        for (int i = 0; i < 2; ++i)
        {
            LightmapData data;
            data.m_Lightmap = &MakeTexture(4, 4);
            data.m_IndirectLightmap = &MakeTexture(4, 4);
            lightmaps.push_back(data);
        }
        m_Settings->SetLightmaps(lightmaps);
        const RealtimeLightmapIDData realtime[] = { { 101, 102, 103 } };
        m_Settings->SetDynamicGILightmapTextures(realtime, 1);
    }
    void TearDown() override
    {
        DestroySingleObject(m_Settings);
        Texture2DOnRecordingDeviceTest::TearDown();
    }

    // The texture IDs in the lightmap slots, zuvev_Lightmap to zuvev_DynamicNormal.
    std::vector<int> Slots() const
    {
        std::vector<int> ids;
        for (int slot = 10; slot <= 14; ++slot)
            ids.push_back(m_Device.GetBuiltinParamValues().GetTexEnvParam(slot).textureID);
        return ids;
    }
    void ClearSlots()
    {
        for (int slot = 10; slot <= 14; ++slot)
        {
            TexEnvData data;
            data.textureID = kUntouched;
            m_Device.GetBuiltinParamValues().SetTexEnvParam(slot, data);
        }
    }
    int Lightmap(int index) const { return m_Settings->GetLightmapTextureIDs(index).lightmap; }
    int Indirect(int index) const { return m_Settings->GetLightmapTextureIDs(index).indirect; }

    LightmapSettings* m_Settings = nullptr;
};

std::vector<std::string> LightmapKeywords(const ShaderKeywordSet& set)
{
    std::vector<std::string> names;
    for (int bit = 13; bit <= 19; ++bit)
        if (set.IsEnabled(bit))
            names.push_back(keywords::GetKeywordName(bit));
    return names;
}
}

TEST_F(LightmapSetupTest, SetupObjectLightmaps_KeywordsAndTexturesByIndicesAndMode)
{
    ASSERT_NE(Lightmap(0), Lightmap(1));
    ASSERT_NE(0, Indirect(1));
    struct Case
    {
        uint16_t staticIndex;
        uint16_t realtimeIndex;
        int mode;
        std::vector<std::string> keywords;
        std::vector<int> slots;  // -1: lightmap 0's pair, -2: lightmap 1's
    };
    const int u = kUntouched;
    const Case cases[] = {
        { 0xFFFF, 0xFFFF, 2, { "LIGHTMAP_OFF", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_OFF" }, { u, u, u, u, u } },
        { 0xFFFE, 0xFFFF, 1, { "LIGHTMAP_OFF", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_OFF" }, { u, u, u, u, u } },
        { 0, 0xFFFF, 0, { "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_OFF" }, { -1, -1, u, u, u } },
        { 0, 0xFFFF, 1, { "LIGHTMAP_ON", "DIRLIGHTMAP_COMBINED", "DYNAMICLIGHTMAP_OFF" }, { -1, -1, u, u, u } },
        { 1, 0xFFFF, 2, { "LIGHTMAP_ON", "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_OFF" }, { -2, -2, u, u, u } },
        { 5, 0xFFFF, 1, { "LIGHTMAP_ON", "DIRLIGHTMAP_COMBINED", "DYNAMICLIGHTMAP_OFF" }, { 0, 0, u, u, u } },
        { 0xFFFF, 0, 0, { "LIGHTMAP_OFF", "DIRLIGHTMAP_OFF", "DYNAMICLIGHTMAP_ON" }, { u, u, 101, u, u } },
        { 0xFFFF, 0, 1, { "LIGHTMAP_OFF", "DIRLIGHTMAP_COMBINED", "DYNAMICLIGHTMAP_ON" }, { u, u, 101, 102, u } },
        { 0xFFFF, 0, 2, { "LIGHTMAP_OFF", "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_ON" }, { u, u, 101, 102, 103 } },
        { 0xFFFF, 3, 2, { "LIGHTMAP_OFF", "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_ON" }, { u, u, 0, 0, 0 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "static " << c.staticIndex << ", realtime " << c.realtimeIndex << ", mode " << c.mode);
        m_Settings->SetLightmapsMode(c.mode);
        ShaderPassContext context;
        for (int bit = 13; bit <= 19; ++bit)
            context.m_Keywords.Enable(bit);
        context.m_Keywords.Enable(0);
        ClearSlots();
        LightmapIndices indices;
        indices.staticIndex = c.staticIndex;
        indices.realtimeIndex = c.realtimeIndex;

        SetupObjectLightmaps(*m_Settings, indices, context);

        EXPECT_EQ(c.keywords, LightmapKeywords(context.m_Keywords));
        EXPECT_TRUE(context.m_Keywords.IsEnabled(0)) << "other keywords stay";
        std::vector<int> expected = c.slots;
        for (int i = 0; i < 2; ++i)
            if (expected[(size_t)i] < 0 && expected[(size_t)i] != u)
                expected[(size_t)i] = i == 0 ? Lightmap(-expected[(size_t)i] - 1) : Indirect(-expected[(size_t)i] - 1);
        EXPECT_EQ(expected, Slots());
        if (c.slots[0] != u)
            EXPECT_EQ(kTexDim2D, m_Device.GetBuiltinParamValues().GetTexEnvParam(10).boundDimension);
    }
}

TEST_F(LightmapSetupTest, SetupLightmaps_WritesBothDecodeVectors_AndRenderOptionsAreTheLevelsSoftVegetation)
{
    ShaderPassContext context;
    SetupLightmaps(*m_Settings, context);
    const ShaderPropertySheet& sheet = context.m_GlobalProperties;
    const int baked = sheet.FindVectorOffset(DadedoRoz::FastPropertyName("zuvev_Lightmap_HDR"));
    const int realtime = sheet.FindVectorOffset(DadedoRoz::FastPropertyName("zuvev_DynamicLightmap_HDR"));
    ASSERT_GE(baked, 0);
    ASSERT_GE(realtime, 0);
    EXPECT_EQ(m_Settings->GetLightmapDecodeValues(), sheet.GetVectorAt(baked));
    EXPECT_EQ(LightmapSettings::GetRealtimeLightmapDecodeValues(), sheet.GetVectorAt(realtime));

    QualitySettings* quality = CreateObjectFromCode<QualitySettings>();
    SetManagerPtrInContext(ManagerContext::kQualitySettings, quality);
    std::vector<QualitySettings::QualitySetting> levels(2);
    levels[1].softVegetation = true;
    quality->SetQualitySettings(levels, 1);
    EXPECT_EQ(1, GetCurrentRenderOptions());
    quality->SetQualitySettings(levels, 0);
    EXPECT_EQ(0, GetCurrentRenderOptions());
    SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
    DestroySingleObject(quality);
}
