#pragma once
// What the OpenGL ES layer's object, framebuffer and blit tests share (test
// code only): an ApiGLES brought up on the test context at a level with the
// device state record wired to it, and render textures registered in the
// texture-ID map, with pixel readback.

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/CountingTableGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"

class GLESLayerTest : public ::testing::Test
{
protected:
    void SetUp() override { Bring(kGfxLevelES31AEP); }

    void Bring(GfxDeviceLevelGL requested)
    {
        ASSERT_TRUE(GetTestContextGLES().valid);
        TextureIdMap::Initialize();
        level = requested;
        InitTestApiGLES(api, level);
        state.api = &api;
        api.SetVertexInputDirtyFlags(&state.dirtyFlags);
        gles::SetCurrentDeviceState(&state);
    }

    void TearDown() override
    {
        for (std::unique_ptr<RenderTexture>& texture : m_Textures)
        {
            TextureIdMap::RemoveTexture(texture->surface.textureID);
            api.DeleteTexture(texture->info.texture);
        }
        m_Textures.clear();
        gles::SetCurrentDeviceState(nullptr);
        api.SetVertexInputDirtyFlags(nullptr);
    }

    // The test context's offscreen framebuffer, standing for the default one.
    static GLuint DefaultFBO() { return GetTestContextGLES().framebuffer.framebuffer; }

    struct RenderTexture
    {
        RenderSurfaceGLES surface;
        TextureInfoGLES info;
    };

    // An RGBA8 2D texture of that size behind a colour surface.
    RenderSurfaceGLES& MakeColorTexture(int width, int height, TextureID id = TextureID(0))
    {
        std::unique_ptr<RenderTexture> texture(new RenderTexture());
        std::memset(static_cast<void*>(&texture->surface), 0, sizeof(texture->surface));
        texture->surface.textureID = id != TextureID(0) ? id : TextureID(1000 + (int)m_Textures.size());
        texture->surface.width = width;
        texture->surface.height = height;
        texture->surface.depth = 1;
        texture->surface.samples = 1;
        texture->surface.dim = kTexDim2D;
        texture->surface.colorSurface = 1;
        texture->surface.format = gl::kTexFormatRGBA8;
        texture->info.texture = api.CreateTexture(kTexDim2D, gl::kTexFormatRGBA8, 1, width, height, 1);
        TextureIdMap::UpdateTexture(texture->surface.textureID, reinterpret_cast<intptr_t>(&texture->info));
        m_Textures.push_back(std::move(texture));
        return m_Textures.back()->surface;
    }

    // The RGBA8 pixels of the bound draw framebuffer.
    std::vector<unsigned char> ReadPixels(int x, int y, int width, int height)
    {
        api.BindFramebuffer(gl::kReadFramebuffer, api.GetFramebufferBinding(gl::kDrawFramebuffer));
        std::vector<unsigned char> pixels((size_t)width * height * 4, 0);
        api.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static void ExpectPixel(const std::vector<unsigned char>& pixels, size_t index, int r, int g, int b, int a, int tolerance = 1)
    {
        const unsigned char* p = &pixels[index * 4];
        EXPECT_NEAR(r, p[0], tolerance) << "pixel " << index;
        EXPECT_NEAR(g, p[1], tolerance) << "pixel " << index;
        EXPECT_NEAR(b, p[2], tolerance) << "pixel " << index;
        EXPECT_NEAR(a, p[3], tolerance) << "pixel " << index;
    }

    ApiGLES api;
    GfxDeviceLevelGL level = kGfxLevelES31AEP;
    DeviceStateGLES state;

private:
    std::vector<std::unique_ptr<RenderTexture>> m_Textures;
};
