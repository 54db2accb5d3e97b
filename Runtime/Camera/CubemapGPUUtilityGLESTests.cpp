// The cube operations on the OpenGL ES device over the machine's driver,
// with the built-in cube shaders as the player loads them.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/CubemapGPUUtility.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureMap.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/ShaderBuild/ShaderAssetBuilder.h"

namespace
{
    const int kCubeSize = 16;

    class CubemapGPUUtilityGLESTest : public GfxDeviceGLESTest
    {
    protected:
        void SetUp() override
        {
            SceneTest::EnsureSceneInitialized();
            EnsureManagerClassesRegistered();
            m_SavedCaps = GetGraphicsCaps();
            GfxDeviceGLESTest::SetUp();
            TextureIdMap::Initialize();
            RenderTextureMap::Initialize();
            SetGfxDevice(device);
            SetRealGfxDevice(device);
            DadedoRoz::InitDadedoRoz();
            m_Registry = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Registry);
        }
        void TearDown() override
        {
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            ReleaseCubemapGPUMaterials();
            for (size_t i = m_Made.size(); i-- > 0;)
                if (Object* object = Object::IDToPointer(m_Made[i]))
                    DestroySingleObject(object);
            SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
            DestroySingleObject(m_Registry);
            SetRealGfxDevice(nullptr);
            SetGfxDevice(nullptr);
            TextureIdMap::Uninitialize();
            GfxDeviceGLESTest::TearDown();
            GetGraphicsCaps() = m_SavedCaps;
        }

        // A built-in shader as the player reads it, registered by its name.
        void LoadBuiltinShader(const char* file)
        {
            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            BuiltShaderSource built;
            ASSERT_TRUE(BuildShaderSource(ReadSourceFile(std::string("Tools/BuiltinResources/Shaders/") + file), built)) << built.error;
            ShaderAssetLayout layout(built, built.name);
            ASSERT_TRUE(ReadStoredLayoutInto(*shader, layout));
            shader->AwakeFromLoad(kDidLoadFromDisk);
            ASSERT_TRUE(shader->IsSupported()) << file;
            m_Registry->AddShader(shader, built.name);
        }
        // A 16-wide cube with mip maps, every mip of every face cleared to the colour.
        RenderTexture* MakeCube(const ColorRGBAf& color)
        {
            RenderTexture* texture = Track(CreateObjectFromCode<RenderTexture>());
            texture->SetWidth(kCubeSize);
            texture->SetHeight(kCubeSize);
            texture->SetDimension(kTexDimCube);
            texture->SetDepthFormat(kDepthFormatNone);
            texture->SetMipMap(true);
            texture->SetGenerateMips(false);
            EXPECT_TRUE(texture->Create());
            for (int mip = 0; (kCubeSize >> mip) > 0; ++mip)
                for (int face = 0; face < 6; ++face)
                {
                    EXPECT_TRUE(RenderTexture::SetActive(texture, mip, face, 0));
                    device->Clear(1, color, 1.0F, 0);
                }
            return texture;
        }
        // One mip of a face as RGBA32 pixels.
        std::vector<ColorRGBA32> ReadFace(RenderTexture* texture, int face, int mip = 0)
        {
            const int size = kCubeSize >> mip;
            EXPECT_TRUE(RenderTexture::SetActive(texture, mip, face, 0));
            Image image(size, size, kTexFormatRGBA32);
            EXPECT_TRUE(device->ReadbackImage(image, 0, 0, size, size, 0, 0));
            const ColorRGBA32* pixels = reinterpret_cast<const ColorRGBA32*>(image.GetImageData());
            return std::vector<ColorRGBA32>(pixels, pixels + size * size);
        }
        template<class T>
        T* Track(T* object)
        {
            m_Made.push_back(object->GetInstanceID());
            return object;
        }

    private:
        GraphicsCaps m_SavedCaps;
        ScriptMapper* m_Registry = nullptr;
        std::vector<int> m_Made;
    };
}

TEST_F(CubemapGPUUtilityGLESTest, BlendingRedAndBlueAtOneHalf_GivesTheMixedColourOnEveryFace)
{
    LoadBuiltinShader("CubeBlend.shader");
    ASSERT_FALSE(HasFatalFailure());
    RenderTexture* red = MakeCube(ColorRGBAf(1, 0, 0, 1));
    RenderTexture* blue = MakeCube(ColorRGBAf(0, 0, 1, 1));
    RenderTexture* destination = MakeCube(ColorRGBAf(0, 1, 0, 1));

    ASSERT_TRUE(CubemapGPUBlend(red, blue, 0.5F, destination));

    for (int face = 0; face < 6; ++face)
    {
        int wrong = 0;
        for (const ColorRGBA32& pixel : ReadFace(destination, face))
            if (std::abs(pixel.r - 128) > 2 || pixel.g != 0 || std::abs(pixel.b - 128) > 2 || pixel.a != 255)
                if (++wrong == 1)
                    ADD_FAILURE() << "face " << face << ": " << (int)pixel.r << "," << (int)pixel.g << "," << (int)pixel.b << "," << (int)pixel.a;
        EXPECT_EQ(0, wrong) << "face " << face;
    }
}

// The copy and blur shaders compile on the driver, and a full rebuild of a
// uniform cube keeps its colour in the mips it redraws.
TEST_F(CubemapGPUUtilityGLESTest, ConvolutionOfAUniformCube_KeepsItsColour)
{
    LoadBuiltinShader("CubeCopy.shader");
    LoadBuiltinShader("CubeBlur.shader");
    ASSERT_FALSE(HasFatalFailure());
    RenderTexture* source = MakeCube(ColorRGBAf(0, 1, 0, 1));
    RenderTexture* temporary = MakeCube(ColorRGBAf(0, 0, 0, 1));

    EXPECT_EQ(1, CubemapGPUConvolution(source, temporary, true, 63, 1, 0xFFFFFFFFu, true));

    for (int face = 0; face < 6; ++face)
        for (int mip : { 1, 3 })
        {
            const std::vector<ColorRGBA32> pixels = ReadFace(source, face, mip);
            const ColorRGBA32 centre = pixels[pixels.size() / 2];
            EXPECT_EQ(0, centre.r) << "face " << face << " mip " << mip;
            EXPECT_NEAR(255, centre.g, 2) << "face " << face << " mip " << mip;
            EXPECT_EQ(0, centre.b) << "face " << face << " mip " << mip;
        }
}
