// Materials drawing with the project's shaders on the OpenGL ES device (the
// machine's driver): the rows of MaterialPixelsTestSupport.h, each a 32 x 32
// quad set up with SetPassSlow and read back.
#include "Runtime/Shaders/MaterialPixelsTestSupport.h"

#include "Runtime/BaseClasses/BaseClassesTestSupport.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"

namespace
{
    class MaterialPixels : public GfxDeviceGLESTest, public ::testing::WithParamInterface<MaterialPixelsRow>
    {
    protected:
        void SetUp() override
        {
            EnsureAllClassesRegistered();
            TextureIdMap::Initialize();
            GfxDeviceGLESTest::SetUp();
            if (HasFatalFailure())
                return;
            SetGfxDevice(device);
            SetRealGfxDevice(device);
            DadedoRoz::InitDadedoRoz();
            device->BeginFrame();
            m_Scene.Begin();
        }
        void TearDown() override
        {
            if (device != nullptr)
                m_Scene.Release();
            SetRealGfxDevice(nullptr);
            SetGfxDevice(nullptr);
            GfxDeviceGLESTest::TearDown();
            TextureIdMap::Uninitialize();
        }

        MaterialPixelsScene m_Scene;
    };
}

TEST_P(MaterialPixels, ShowsTheRowsColours)
{
    (m_Scene.*GetParam().draw)();
}

INSTANTIATE_TEST_SUITE_P(Rows, MaterialPixels, ::testing::ValuesIn(kMaterialPixelsRows), MaterialPixelsRowName);
