// GUI textures on the OpenGL ES device over the machine's driver, with the
// built-in GUI texture shader as the player loads it.
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/GameManagers/GameManagerTestSupport.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureMap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTestFixtures.h"
#include "Runtime/Shaders/GlobalShaderProperties.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/ShaderBuild/ShaderAssetBuilder.h"

namespace
{
    const int kTargetSize = 16;

    std::string SourceFile(const std::string& relative)
    {
        std::ifstream file(std::string(ENGINE_SOURCE_ROOT) + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    class GUITextureGLESTest : public GfxDeviceGLESTest
    {
    protected:
        void SetUp() override
        {
            SceneTest::EnsureSceneInitialized();
            EnsureManagerClassesRegistered();
            m_SavedCaps = GetGraphicsCaps();
            TextureIdMap::Initialize();
            GfxDeviceGLESTest::SetUp();
            RenderTextureMap::Initialize();
            SetGfxDevice(device);
            SetRealGfxDevice(device);
            DadedoRoz::InitDadedoRoz();
        }
        void TearDown() override
        {
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            for (size_t i = m_Made.size(); i-- > 0;)
                if (Object* object = Object::IDToPointer(m_Made[i]))
                    DestroySingleObject(object);
            SetRealGfxDevice(nullptr);
            SetGfxDevice(nullptr);
            TextureIdMap::Uninitialize();
            GfxDeviceGLESTest::TearDown();
            GetGraphicsCaps() = m_SavedCaps;
        }

        Zuvev::Material* LoadGUIMaterial()
        {
            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            BuiltShaderSource built;
            EXPECT_TRUE(BuildShaderSource(SourceFile("Tools/BuiltinResources/Shaders/Internal-GUITexture.shader"), built)) << built.error;
            ShaderAssetLayout layout(built, built.name);
            EXPECT_TRUE(ReadStoredLayoutInto(*shader, layout));
            shader->AwakeFromLoad(kDidLoadFromDisk);
            EXPECT_TRUE(shader->IsSupported());
            return Track(Zuvev::Material::CreateMaterial(shader, 61));
        }
        template<class T>
        T* Track(T* object)
        {
            m_Made.push_back(object->GetInstanceID());
            return object;
        }

    private:
        GraphicsCaps m_SavedCaps;
        std::vector<int> m_Made;
    };
}

// A 4 x 4 texture with red corner texels and blue elsewhere, drawn 16 x 16
// with 1-pixel borders: each corner keeps one red pixel (stretched without
// borders it would be 4 x 4).
TEST_F(GUITextureGLESTest, NineSliceWithOnePixelBorders_KeepsTheCornerTexelsUnstretched)
{
    Zuvev::Material* material = LoadGUIMaterial();
    ASSERT_FALSE(HasFailure());
    Texture2D* texture = Track(CreateObjectFromCode<Texture2D>());
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 1, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const bool corner = (x == 0 || x == 3) && (y == 0 || y == 3);
            texture->SetPixel(0, x, y, corner ? ColorRGBAf(1, 0, 0, 1) : ColorRGBAf(0, 0, 1, 1));
        }
    texture->SetFilterMode(kTexFilterNearest);
    texture->Apply(false, false);

    RenderTexture* target = Track(CreateObjectFromCode<RenderTexture>());
    target->SetWidth(kTargetSize);
    target->SetHeight(kTargetSize);
    target->SetDepthFormat(kDepthFormatNone);
    ASSERT_TRUE(target->Create());
    ASSERT_TRUE(RenderTexture::SetActive(target, 0, -1, 0));
    device->Clear(1, ColorRGBAf(0, 1, 0, 1), 1.0F, 0);
    LoadPixelMatrix(Rectf(0.0F, 0.0F, (float)kTargetSize, (float)kTargetSize), *device, true, false);
    DrawGUITexture(Rectf(0.0F, 0.0F, (float)kTargetSize, (float)kTargetSize), texture, 1, 1, 1, 1, ColorRGBA32(255, 255, 255, 255), material);

    Image image(kTargetSize, kTargetSize, kTexFormatRGBA32);
    ASSERT_TRUE(device->ReadbackImage(image, 0, 0, kTargetSize, kTargetSize, 0, 0));
    const ColorRGBA32* pixels = reinterpret_cast<const ColorRGBA32*>(image.GetImageData());
    int wrong = 0;
    for (int y = 0; y < kTargetSize; ++y)
        for (int x = 0; x < kTargetSize; ++x)
        {
            const bool corner = (x == 0 || x == kTargetSize - 1) && (y == 0 || y == kTargetSize - 1);
            const ColorRGBA32& pixel = pixels[y * kTargetSize + x];
            const bool red = pixel.r == 255 && pixel.g == 0 && pixel.b == 0;
            const bool blue = pixel.r == 0 && pixel.g == 0 && pixel.b == 255;
            if (corner ? !red : !blue)
                if (++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << (int)pixel.r << "," << (int)pixel.g << "," << (int)pixel.b;
        }
    EXPECT_EQ(0, wrong);
}
