// GUI textures on the OpenGL ES device over the machine's driver, with the
// built-in GUI texture shader as the player loads it.
#include "Runtime/Graphics/RenderersGLESTestFixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
    const int kTargetSize = 16;

    class GUITextureGLESTest : public RenderersGLESTest
    {
    protected:
        GUITextureGLESTest() : RenderersGLESTest(kTargetSize, true) {}

        Zuvev::Material* LoadGUIMaterial()
        {
            std::ifstream file(std::string(ENGINE_SOURCE_ROOT) + "/Tools/BuiltinResources/Shaders/Internal-GUITexture.shader", std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            Shader* shader = Track(static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault)));
            LoadShader(*shader, text.str());
            EXPECT_TRUE(shader->IsSupported());
            return Track(Zuvev::Material::CreateMaterial(shader, 61));
        }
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

    device->Clear(1, ColorRGBAf(0, 1, 0, 1), 1.0F, 0);
    LoadPixelMatrix(Rectf(0.0F, 0.0F, (float)kTargetSize, (float)kTargetSize), *device, true, false);
    DrawGUITexture(Rectf(0.0F, 0.0F, (float)kTargetSize, (float)kTargetSize), texture, 1, 1, 1, 1, ColorRGBA32(255, 255, 255, 255), material);

    const std::vector<unsigned char> pixels = Pixels();
    int wrong = 0;
    for (int y = 0; y < kTargetSize; ++y)
        for (int x = 0; x < kTargetSize; ++x)
        {
            const bool corner = (x == 0 || x == kTargetSize - 1) && (y == 0 || y == kTargetSize - 1);
            const std::vector<int> pixel = At(pixels, x, y);
            const bool red = pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0;
            const bool blue = pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 255;
            if (corner ? !red : !blue)
                if (++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << pixel[0] << "," << pixel[1] << "," << pixel[2];
        }
    EXPECT_EQ(0, wrong);
}
