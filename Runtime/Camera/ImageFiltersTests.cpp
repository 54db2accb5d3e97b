#include "Runtime/Camera/ImageFilters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTextureTestFixture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

using namespace SceneTest;

namespace
{
    // What each filter saw: its name, its source and its destination.
    struct Run
    {
        std::string name;
        RenderTexture* source;
        RenderTexture* destination;
    };
    std::vector<Run> s_Runs;

    template<int Index>
    void Filter(Object*, Object* source, Object* destination)
    {
        static const char* const kNames[] = {"f0", "f1", "f2", "f3"};
        s_Runs.push_back(Run{kNames[Index], static_cast<RenderTexture*>(source), static_cast<RenderTexture*>(destination)});
    }

    class ImageFiltersTest : public RenderTextureOnRecordingDeviceTest
    {
    protected:
        void SetUp() override
        {
            RenderTextureOnRecordingDeviceTest::SetUp();
            DadedoRoz::InitDadedoRoz();
            m_Device.SetTestPrograms(true);
            InitRenderBufferManager();
            RenderManager::InitializeClass();
            // The temporaries take the rendering camera's size.
            m_StandsForCamera = &Make(8, 8);
            GetRenderManager().SetCurrentCameraState(m_StandsForCamera->GetInstanceID(), Rectf(0, 0, 64, 32), Rectf(0, 0, 64, 32), false);
            s_Runs.clear();
        }
        void TearDown() override
        {
            GetRenderBufferManager().Cleanup();
            RenderManager::CleanupClass();
            CleanupRenderBufferManager();
            ImageFilters::Cleanup();
            RenderTextureOnRecordingDeviceTest::TearDown();
        }
        static ImageFilter Made(ImageFilterCallback* callback, bool afterOpaque = false, bool toLDR = false, Behaviour* behaviour = nullptr)
        {
            ImageFilter filter;
            filter.behaviour = behaviour;
            filter.callback = callback;
            filter.afterOpaque = afterOpaque;
            filter.transformsToLDR = toLDR;
            return filter;
        }
        size_t Taken() { return GetRenderBufferManager().GetTakenCount(); }
        Zuvev::Material* MakeMaterial(int passes)
        {
            std::string text = "Shader \"Test/Blit\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader {";
            for (int i = 0; i < passes; ++i)
                text += " Pass { Program \"vp\" { SubProgram \"gles gles3 \" { \"void main() { }\" } }"
                        " Program \"fp\" { SubProgram \"gles gles3 \" { \"\" } } }";
            text += " } }";
            Shader* shader = CreateObjectFromCode<Shader>();
            m_Made.push_back(shader->GetInstanceID());
            shader->SetScript(text);
            Zuvev::Material* material = Zuvev::Material::CreateMaterial(shader, 0);
            m_Made.push_back(material->GetInstanceID());
            material->SetName("Test");
            return material;
        }

        RenderTexture* m_StandsForCamera = nullptr;
    };
}

TEST_F(ImageFiltersTest, Filters_RunInTheOrderOfTheirComponents)
{
    Zuvev::GameObject& gameObject = NewGameObject("effects");
    Camera& b = Add<Camera>(gameObject, Camera::GetClassIDStatic());
    Camera& a = Add<Camera>(gameObject, Camera::GetClassIDStatic());
    ImageFilters filters;
    filters.AddImageFilter(Made(&Filter<0>, false, false, &a));
    filters.AddImageFilter(Made(&Filter<1>, false, false, &b));
    filters.AddImageFilter(Made(&Filter<2>));
    ASSERT_EQ(3u, filters.GetFinalFilters().size());
    EXPECT_EQ(&Filter<2>, filters.GetFinalFilters()[0].callback) << "no game object sorts first";
    EXPECT_EQ(&b, filters.GetFinalFilters()[1].behaviour);
    EXPECT_EQ(&a, filters.GetFinalFilters()[2].behaviour);

    filters.AddImageFilter(Made(&Filter<3>, true, false, &a));
    EXPECT_EQ(1u, filters.GetAfterOpaqueFilters().size());
    filters.RemoveImageFilter(Made(&Filter<0>, false, false, &a));
    EXPECT_EQ(2u, filters.GetFinalFilters().size()) << "only the entry of that behaviour and callback";
    EXPECT_EQ(1u, filters.GetAfterOpaqueFilters().size());
}

TEST_F(ImageFiltersTest, OneAfterOpaqueFilter_WritesTheFinalTextureInTheOpaqueStage)
{
    RenderTexture& final = Make(64, 32);
    ImageFilters filters;
    filters.AddImageFilter(Made(&Filter<0>, true));
    filters.Prepare(false, false, 1);
    RenderTexture* beforeOpaque = filters.GetTargetBeforeOpaque();
    ASSERT_NE(nullptr, beforeOpaque);
    EXPECT_EQ(64, beforeOpaque->GetWidth()) << "the camera's size";
    EXPECT_EQ(kDepthFormat24, beforeOpaque->GetDepthFormat()) << "the camera renders into it with depth";

    filters.DoRender(&final, false, true, false, false);
    ASSERT_EQ(1u, s_Runs.size());
    EXPECT_EQ(beforeOpaque, s_Runs[0].source);
    EXPECT_EQ(&final, s_Runs[0].destination);
    EXPECT_EQ(&final, filters.GetTargetFinal()) << "transparent objects draw into it next";
    EXPECT_EQ(beforeOpaque, filters.GetTargetAfterOpaque(false, false));

    filters.DoRender(&final, false, false, false, false);
    EXPECT_EQ(1u, s_Runs.size()) << "no final filters";
    EXPECT_EQ(0u, Taken()) << "the final stage gives the temporaries back";
}

TEST_F(ImageFiltersTest, ThreeFinalFilters_AlternateAndReleaseTheirTemporaries)
{
    RenderTexture& final = Make(64, 32);
    ImageFilters filters;
    filters.AddImageFilter(Made(&Filter<0>));
    filters.AddImageFilter(Made(&Filter<1>));
    filters.AddImageFilter(Made(&Filter<2>));
    filters.Prepare(false, false, 1);
    RenderTexture* source = filters.GetTargetAfterOpaque(false, false);
    filters.DoRender(nullptr, false, true, false, false);
    EXPECT_TRUE(s_Runs.empty());

    filters.DoRender(&final, false, false, false, false);
    ASSERT_EQ(3u, s_Runs.size());
    RenderTexture* tmp = s_Runs[0].destination;
    EXPECT_EQ(source, s_Runs[0].source);
    ASSERT_NE(nullptr, tmp);
    EXPECT_NE(source, tmp);
    EXPECT_EQ(tmp, s_Runs[1].source);
    EXPECT_EQ(source, s_Runs[1].destination);
    EXPECT_EQ(source, s_Runs[2].source);
    EXPECT_EQ(&final, s_Runs[2].destination);
    EXPECT_EQ(0u, Taken());
    EXPECT_TRUE(m_Log->Entries().empty()) << m_Log->Text();
}

TEST_F(ImageFiltersTest, HDRChain_SecondFilterToLDR_WritesAnLDRTemporaryAndDropsTheHDRSource)
{
    RenderTexture& final = Make(64, 32);
    ImageFilters filters;
    filters.AddImageFilter(Made(&Filter<0>));
    filters.AddImageFilter(Made(&Filter<1>, false, true));
    filters.AddImageFilter(Made(&Filter<2>));
    filters.Prepare(false, true, 1);
    const RenderTextureFormat hdr = m_Device.GetDefaultHDRRTFormat();
    const RenderTextureFormat ldr = m_Device.GetDefaultRTFormat();

    filters.DoRender(&final, false, false, false, true);
    ASSERT_EQ(3u, s_Runs.size());
    EXPECT_EQ(hdr, s_Runs[0].source->GetColorFormat());
    EXPECT_EQ(hdr, s_Runs[0].destination->GetColorFormat());
    EXPECT_EQ(s_Runs[0].destination, s_Runs[1].source) << "the HDR result feeds the LDR filter";
    EXPECT_EQ(ldr, s_Runs[1].destination->GetColorFormat()) << "which writes an LDR temporary";
    EXPECT_EQ(s_Runs[1].destination, s_Runs[2].source);
    EXPECT_EQ(&final, s_Runs[2].destination);
    EXPECT_EQ(0u, Taken());
    EXPECT_TRUE(m_Log->Entries().empty()) << m_Log->Text();
}

TEST_F(ImageFiltersTest, Blit_DrawsThePassesAskedFor)
{
    Zuvev::Material* material = MakeMaterial(2);
    RenderTexture& source = Make(16, 16);
    RenderTexture& destination = Make(16, 16);
    const DadedoRoz::FastPropertyName mainTex("_MainTex");

    m_Device.ClearRecord();
    ImageFilters::Blit(&source, &destination, material, -1, true, -1, Vector2f(1, 1), Vector2f(0, 0));
    EXPECT_EQ(2, m_Device.GetCallCount(RecordingGfxDevice::kDrawBuffers)) << "every pass";
    EXPECT_EQ(&destination, RenderTexture::GetActive()) << "the destination is the target";
    EXPECT_EQ(nullptr, material->GetTexture(mainTex)) << "the source is not left on the material";

    m_Device.ClearRecord();
    ImageFilters::Blit(&source, &destination, material, 1, true, -1, Vector2f(1, 1), Vector2f(0, 0));
    EXPECT_EQ(1, m_Device.GetCallCount(RecordingGfxDevice::kDrawBuffers));

    m_Device.ClearRecord();
    m_Log->Clear();
    ImageFilters::Blit(&source, &destination, material, 5, true, -1, Vector2f(1, 1), Vector2f(0, 0));
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kDrawBuffers));
    EXPECT_EQ(1u, m_Log->Count("Invalid pass number (5) for Graphics.Blit. Material=Test, npasses=2")) << m_Log->Text();
    RenderTexture::SetActive(nullptr);
}

TEST_F(ImageFiltersTest, BlitWithoutTheCopyShader_LogsAndDrawsNothing)
{
    RenderTexture& source = Make(16, 16);
    RenderTexture& destination = Make(16, 16);
    m_Device.ClearRecord();
    ImageFilters::Blit(&source, &destination);
    EXPECT_EQ(1u, m_Log->Count("Unable to use Blit. Shader is not yet initialized!"));
    EXPECT_EQ(0, m_Device.GetCallCount(RecordingGfxDevice::kDrawBuffers));
}
