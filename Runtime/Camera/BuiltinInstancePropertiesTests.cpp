#include "Runtime/Camera/BuiltinInstanceProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Graphics/Texture2DTestFixture.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
    // Stands where the batch renderer stands: each group flush is logged with
    // the value the device's table held for one watched vector at that moment.
    class GroupLoggingWriter : public ApplyBuiltinInstanceProperty
    {
    public:
        GroupLoggingWriter(GfxDevice& device, int watched) : ApplyBuiltinInstanceProperty(device, 8), m_Watched(watched) {}
        void FlushPendingGroup() override { seenAtFlush.push_back(GetBuiltinParamValues().GetVectorParam(m_Watched)); }

        std::vector<Vector4f> seenAtFlush;

    private:
        int m_Watched;
    };

    Vector4f PendingVector(const ShaderPropertySheet& sheet, int builtinIndex)
    {
        const int offset = sheet.FindVectorOffset(DadedoRoz::FastPropertyName(kShaderPropBuiltinVectorBits | builtinIndex));
        EXPECT_GE(offset, 0) << "built-in vector " << builtinIndex << " is not pending";
        return offset >= 0 ? sheet.GetVectorAt(offset) : Vector4f(NAN, NAN, NAN, NAN);
    }

    void ExpectVector(const Vector4f& expected, const Vector4f& actual, const char* what)
    {
        EXPECT_EQ(expected, actual) << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
    }

    // Coefficient k is k + 1: red 1-9, green 10-18, blue 19-27.
    SphericalHarmonicsL2 CountingSH()
    {
        SphericalHarmonicsL2 sh;
        for (int k = 0; k < SphericalHarmonicsL2::kFloatCount; ++k)
            sh.sh[k] = (float)(k + 1);
        return sh;
    }

    class BuiltinInstancePropertiesTest : public Texture2DOnRecordingDeviceTest
    {
    protected:
        BuiltinShaderParamValues& Table() { return m_Device.GetBuiltinParamValues(); }
    };
}

TEST_F(BuiltinInstancePropertiesTest, SetSHConstants_PacksSevenVectorsIntoTableAndSheetInOrder)
{
    ApplyBuiltinInstanceProperty writer(m_Device, 0);
    SetSHConstants(writer, CountingSH());

    // A = (c3, c1, c2, c0 - c6), B = (c4, c5, 3 c6, c7), C = the three c8 and 1.
    const Vector4f expected[7] = {
        Vector4f(4, 2, 3, -6), Vector4f(13, 11, 12, -6), Vector4f(22, 20, 21, -6),
        Vector4f(5, 6, 21, 8), Vector4f(14, 15, 48, 17), Vector4f(23, 24, 75, 26),
        Vector4f(9, 18, 27, 1),
    };
    ASSERT_EQ(7, writer.GetPropertyCount());
    const int begin = writer.GetTypeBegin(ShaderPropertySheet::kPropertyVector);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(kShaderPropBuiltinVectorBits | (kShaderVecSHAr + i), writer.GetName(begin + i).index) << "position " << i;
        ExpectVector(expected[i], Table().GetVectorParam(kShaderVecSHAr + i), "table");
        ExpectVector(expected[i], PendingVector(writer, kShaderVecSHAr + i), "sheet");
    }
}

TEST_F(BuiltinInstancePropertiesTest, SHConstantCache_FlushesTheGroupBeforeEachChangeAndSkipsEqualValues)
{
    Table().SetVectorParam(kShaderVecSHAr, Vector4f(7, 7, 7, 7));
    GroupLoggingWriter batch(m_Device, kShaderVecSHAr);
    SHConstantCache cache(batch, nullptr);
    ASSERT_EQ(1u, batch.seenAtFlush.size());  // construction writes zero, after a flush
    ExpectVector(Vector4f(7, 7, 7, 7), batch.seenAtFlush[0], "before the zero write");
    ExpectVector(Vector4f(0, 0, 0, 0), Table().GetVectorParam(kShaderVecSHAr), "zero");

    // Passes that get zero coefficients, twice in a row: nothing written.
    batch.PerformFlushProperties();
    cache.SetZeroSHConstants();
    cache.SetZeroSHConstants();
    EXPECT_EQ(1u, batch.seenAtFlush.size());
    EXPECT_FALSE(batch.HasPendingProperties());

    // New coefficients: the collected group is drawn with the old values.
    cache.SetSHConstants(CountingSH());
    ASSERT_EQ(2u, batch.seenAtFlush.size());
    ExpectVector(Vector4f(0, 0, 0, 0), batch.seenAtFlush[1], "at the flush");
    ExpectVector(Vector4f(4, 2, 3, -6), Table().GetVectorParam(kShaderVecSHAr), "after");
    cache.SetSHConstants(CountingSH());
    EXPECT_EQ(2u, batch.seenAtFlush.size());
}

TEST_F(BuiltinInstancePropertiesTest, SetReflections_WritesBothProbesWithBlendInProbe0BoxMinimum)
{
    Texture2D& cube0 = MakeTexture(4, 4);
    Texture2D& cube1 = MakeTexture(4, 4);
    ReflectionSample sample;
    sample.probes[0] = { AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)), cube0.GetTextureID(), Vector4f(2, 0.5F, 0, 1), Vector3f(9, 8, 7), 1.0F };
    sample.probes[1] = { AABB(Vector3f(-4, 0, 4), Vector3f(2, 3, 4)), cube1.GetTextureID(), Vector4f(1, 1, 0, 0), Vector3f(6, 5, 4), 0.0F };
    sample.blend = 0.25F;

    GroupLoggingWriter batch(m_Device, kShaderVecSpecCube0HDR);
    ReflectionProbeCache cache(batch, nullptr);  // writes the all-zero sample
    batch.PerformFlushProperties();
    cache.SetReflections(sample);

    ASSERT_EQ(2u, batch.seenAtFlush.size());
    ExpectVector(Vector4f(0, 0, 0, 0), batch.seenAtFlush[1], "decode vector at the flush");
    struct Expected
    {
        int index;
        Vector4f value;
        const char* what;
    } const expected[] = {
        { kShaderVecSpecCube0HDR + 0, Vector4f(2, 0.5F, 0, 1), "probe 0 decode" },
        { kShaderVecSpecCube0HDR + 1, Vector4f(2, 3, 4, 1), "probe 0 box max" },
        { kShaderVecSpecCube0HDR + 2, Vector4f(0, 1, 2, 0.25F), "probe 0 box min, blend in w" },
        { kShaderVecSpecCube0HDR + 3, Vector4f(9, 8, 7, 1), "probe 0 position" },
        { kShaderVecSpecCube0HDR + 4, Vector4f(1, 1, 0, 0), "probe 1 decode" },
        { kShaderVecSpecCube0HDR + 5, Vector4f(-2, 3, 8, 1), "probe 1 box max" },
        { kShaderVecSpecCube0HDR + 6, Vector4f(-6, -3, 0, 1), "probe 1 box min" },
        { kShaderVecSpecCube0HDR + 7, Vector4f(6, 5, 4, 0), "probe 1 position" },
    };
    for (const Expected& e : expected)
    {
        ExpectVector(e.value, Table().GetVectorParam(e.index), e.what);
        ExpectVector(e.value, PendingVector(batch, e.index), e.what);
    }
    const Texture* cubes[2] = { &cube0, &cube1 };
    for (int probe = 0; probe < 2; ++probe)
    {
        const TexEnvData& env = Table().GetTexEnvParam(kShaderTexEnvSpecCube0 + probe);
        EXPECT_EQ(cubes[probe]->GetTextureID(), env.textureID);
        EXPECT_EQ(4, env.boundDimension);
        const int offset = batch.FindTextureOffset(DadedoRoz::FastPropertyName(kShaderPropBuiltinTexEnvBits | (kShaderTexEnvSpecCube0 + probe)));
        ASSERT_GE(offset, 0);
        EXPECT_EQ(cubes[probe]->GetTextureID(), batch.GetTexEnvAt(offset).textureID);
    }

    // The same sample again, even as a copy: nothing written.
    const ReflectionSample copy = sample;
    cache.SetReflections(copy);
    EXPECT_EQ(2u, batch.seenAtFlush.size());
}

TEST_F(BuiltinInstancePropertiesTest, LightmapSTCache_WritesOwnValuesOutsideStaticBatchesAndIdentityOnlyWhenNotSet)
{
    CountingRenderer lit, realtimeOnly, unlit;
    lit.m_LightmapIndices = { 3, 0xFFFF };
    lit.m_LightmapST = Vector4f(0.5F, 0.5F, 0.25F, 0);
    lit.m_LightmapSTDynamic = Vector4f(0.25F, 0.25F, 0, 0.75F);
    realtimeOnly.m_LightmapIndices = { 0xFFFE, 1 };
    realtimeOnly.m_LightmapST = Vector4f(2, 2, 0, 0);
    realtimeOnly.m_LightmapSTDynamic = Vector4f(3, 3, 0, 0);

    GroupLoggingWriter batch(m_Device, kShaderVecLightmapST);
    LightmapSTCache cache(batch, nullptr);
    const Vector4f identity(1, 1, 0, 0);
    ExpectVector(identity, Table().GetVectorParam(kShaderVecLightmapST), "after construction");
    ExpectVector(identity, Table().GetVectorParam(kShaderVecDynamicLightmapST), "after construction");

    struct Step
    {
        const BaseRenderer* renderer;
        int staticBatchIndex;
        int writes;  // writes so far, each after one group flush
        Vector4f st;
        Vector4f dynamicST;
    } const steps[] = {
        { &unlit, 0, 1, identity, identity },                          // identity already set
        { &lit, 0, 2, lit.m_LightmapST, lit.m_LightmapSTDynamic },
        { &unlit, 0, 3, identity, identity },                          // two unlit in a row: one write
        { &unlit, 0, 3, identity, identity },
        { &lit, 7, 3, identity, identity },                            // statically batched: identity
        { &realtimeOnly, 0, 4, realtimeOnly.m_LightmapST, realtimeOnly.m_LightmapSTDynamic },
        { &lit, 7, 5, identity, identity },
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        SCOPED_TRACE(testing::Message() << "step " << i);
        cache.Apply(*steps[i].renderer, steps[i].staticBatchIndex);
        EXPECT_EQ((size_t)steps[i].writes, batch.seenAtFlush.size());
        ExpectVector(steps[i].st, Table().GetVectorParam(kShaderVecLightmapST), "scale-offset");
        ExpectVector(steps[i].dynamicST, Table().GetVectorParam(kShaderVecDynamicLightmapST), "realtime scale-offset");
        ExpectVector(steps[i].st, PendingVector(batch, kShaderVecLightmapST), "pending scale-offset");
    }
}

TEST_F(BuiltinInstancePropertiesTest, SetupLODFade_SetsTheKeywordOfTheSignAndTheMagnitude)
{
    const int percentage = keywords::Create("LOD_FADE_PERCENTAGE");
    const int crossFade = keywords::Create("LOD_FADE_CROSSFADE");
    struct Case
    {
        float fade;
        bool percentage;
        bool crossFade;
    } const cases[] = { { 0.0F, false, false }, { 0.25F, false, true }, { -0.75F, true, false } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "fade " << c.fade);
        ShaderPassContext context;
        context.m_Keywords.Enable(percentage);
        context.m_Keywords.Enable(crossFade);
        context.m_Keywords.Enable(3);
        SetupLODFade(m_Device, context, c.fade);
        EXPECT_EQ(c.percentage, context.m_Keywords.IsEnabled(percentage));
        EXPECT_EQ(c.crossFade, context.m_Keywords.IsEnabled(crossFade));
        EXPECT_TRUE(context.m_Keywords.IsEnabled(3));
        EXPECT_EQ(std::fabs(c.fade), Table().GetVectorParam(kShaderVecLODFade).x);
    }
}

TEST_F(BuiltinInstancePropertiesTest, SetupOddNegativeScale_SetsOnlyTheSignInW)
{
    Table().SetVectorParam(kShaderVecWorldTransformParams, Vector4f(5, 6, 7, 8));
    SetupOddNegativeScale(m_Device, true);
    ExpectVector(Vector4f(5, 6, 7, -1), Table().GetVectorParam(kShaderVecWorldTransformParams), "odd");
    SetupOddNegativeScale(m_Device, false);
    ExpectVector(Vector4f(5, 6, 7, 1), Table().GetVectorParam(kShaderVecWorldTransformParams), "even");
}

TEST_F(BuiltinInstancePropertiesTest, PerformFlushProperties_HandsThePendingSheetToTheDeviceAndEmptiesIt)
{
    ApplyBuiltinInstanceProperty writer(m_Device, 2);
    writer.SetBuiltinVector(kShaderVecLightmapST, Vector4f(1, 2, 3, 4));
    ASSERT_TRUE(writer.HasPendingProperties());
    m_Device.ClearRecord();
    writer.PerformFlushProperties();
    const std::vector<RecordingGfxDevice::Call> calls = m_Device.GetCalls(RecordingGfxDevice::kSetShaderPropertiesCopied);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ((double)(uintptr_t)static_cast<const ShaderPropertySheet*>(&writer), calls[0].args[0]);
    EXPECT_FALSE(writer.HasPendingProperties());
}
