// The built-in generated textures made on the OpenGL ES device on the
// machine's driver: the plain 2D textures, every face of the cube maps and
// the slices of the volume textures hold their texels on the GPU, read back
// through a framebuffer.
#include <vector>

#include "Runtime/GfxDevice/opengles/GfxDeviceGLESCurrentDeviceTestFixture.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Shaders/GraphicsCaps.h"

class GfxDeviceGLESBuiltinTexturesTest : public GfxDeviceGLESCurrentDeviceTest
{
protected:
    void SetUp() override
    {
        GfxDeviceGLESCurrentDeviceTest::SetUp();
        builtintex::ForgetBuiltinTexturesForTests();
    }
    void TearDown() override
    {
        builtintex::ForgetBuiltinTexturesForTests();
        GfxDeviceGLESCurrentDeviceTest::TearDown();
    }

    // The first texel of a level-0 image of the device texture, through a
    // read framebuffer: a 2D texture (target GL_TEXTURE_2D), a cube face
    // (its face target) or a volume slice (layer >= 0).
    std::vector<unsigned char> FirstTexel(TextureID texture, GLenum target, int layer = -1)
    {
        ApiGLES& api = device->GetApi();
        const GLuint name = (GLuint)device->GetNativeTexturePointer(texture);
        std::vector<unsigned char> texel(4, 0x55);
        if (name == 0)
            return texel;
        GLuint framebuffer = 0;
        api.glGenFramebuffers(1, &framebuffer);
        api.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        if (layer >= 0)
            reinterpret_cast<PFNGLFRAMEBUFFERTEXTURELAYERPROC>(gles::GetProcAddress("glFramebufferTextureLayer"))(
                GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, name, 0, layer);
        else
            api.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, name, 0);
        EXPECT_EQ((GLenum)GL_FRAMEBUFFER_COMPLETE, api.glCheckFramebufferStatus(GL_READ_FRAMEBUFFER));
        api.glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
        api.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        api.glDeleteFramebuffers(1, &framebuffer);
        device->InvalidateState();
        return texel;
    }
    Texture* Bound(int k) const { return Texture::FindTextureByID(device->GetBuiltinParamValues().GetTexEnvParam(k).textureID); }
};

TEST_F(GfxDeviceGLESBuiltinTexturesTest, TheGeneratedTextures_HoldTheirTexelsOnTheDevice)
{
    ASSERT_TRUE(GetGraphicsCaps().has3DTextures) << "the driver's OpenGL ES 3 has volume textures";
    while (device->GetApi().glGetError() != GL_NO_ERROR)
    {
        // what earlier tests left pending
    }
    builtintex::GenerateBuiltinTextures();
    ASSERT_EQ((GLenum)GL_NO_ERROR, device->GetApi().glGetError());

    struct Plain
    {
        int property;
        std::vector<unsigned char> texel;
    };
    for (const Plain& p : { Plain{ 0, { 0xFF, 0xFF, 0xFF, 0xFF } }, Plain{ 1, { 0, 0, 0, 0 } }, Plain{ 2, { 0xFF, 0, 0, 0 } },
                            Plain{ 3, { 0x7F, 0x7F, 0x7F, 0x7F } }, Plain{ 7, { 0x7F, 0x7F, 0xFF, 0x7F } } })
    {
        ASSERT_NE(nullptr, Bound(p.property));
        EXPECT_EQ(p.texel, FirstTexel(Bound(p.property)->GetTextureID(), GL_TEXTURE_2D)) << p.property;
    }
    EXPECT_EQ(std::vector<unsigned char>(4, 0x80), FirstTexel(builtintex::GetDefaultTexture(kTexDim2D), GL_TEXTURE_2D));

    for (int face = 0; face < 6; ++face)
    {
        EXPECT_EQ(std::vector<unsigned char>(4, 0x80),
                  FirstTexel(builtintex::GetDefaultTexture(kTexDimCube), GL_TEXTURE_CUBE_MAP_POSITIVE_X + face)) << face;
        EXPECT_EQ(std::vector<unsigned char>(4, 0), FirstTexel(builtintex::GetBlackCubeTextureID(), GL_TEXTURE_CUBE_MAP_POSITIVE_X + face)) << face;
    }
    EXPECT_EQ(std::vector<unsigned char>(4, 0x80), FirstTexel(builtintex::GetDefaultTexture(kTexDim3D), GL_TEXTURE_3D, 0));
    EXPECT_EQ(kTexDim3D, Bound(15)->GetDimension());
    EXPECT_EQ((GLenum)GL_NO_ERROR, device->GetApi().glGetError());
}
