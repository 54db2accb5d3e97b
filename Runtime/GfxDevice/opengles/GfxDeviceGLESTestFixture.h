#pragma once
// What the OpenGL ES device's tests share (test code only): a device made
// with CreateGLESGfxDevice on the test context, whose offscreen framebuffer
// is its default one, with readback and small description builders.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Device/Testing/TestShell.h"
#include "PlatformDependent/iPhonePlayer/ContextGLES.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/CountingTableGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Utilities/Argv.h"

namespace gles_device_testing
{
    inline const char* kPlainArgs[] = { "test" };
    inline const char* kNoExtensionArgs[] = { "test", "-no-extensions" };
    // Blend factors and operations by their engine values.
    enum { kZero = 0, kOne = 1, kSrcAlpha = 5, kOneMinusSrcAlpha = 10 };
    enum { kAdd = 0, kSubtract = 1, kMin = 3 };

    // Queries the layer's table has no slot for, straight from the driver.
    inline void GetBooleans(GLenum name, GLboolean* values)
    {
        reinterpret_cast<PFNGLGETBOOLEANVPROC>(gles::GetProcAddress("glGetBooleanv"))(name, values);
    }
    inline GLfloat GetFloat(GLenum name)
    {
        GLfloat value = 0;
        reinterpret_cast<PFNGLGETFLOATVPROC>(gles::GetProcAddress("glGetFloatv"))(name, &value);
        return value;
    }

    inline Matrix4x4f Translation(float x, float y, float z)
    {
        Matrix4x4f m;
        m.m_Data[12] = x;
        m.m_Data[13] = y;
        m.m_Data[14] = z;
        return m;
    }

    // The bits of every glMemoryBarrier call while one is alive.
    struct BarrierRecorder
    {
        static inline PFNGLMEMORYBARRIERPROC original = nullptr;
        static inline std::vector<GLbitfield> bits;
        static void GL_APIENTRY Record(GLbitfield barriers)
        {
            bits.push_back(barriers);
            original(barriers);
        }
        explicit BarrierRecorder(ApiGLES& api) : m_Api(api)
        {
            bits.clear();
            original = api.glMemoryBarrier;
            api.glMemoryBarrier = &Record;
        }
        ~BarrierRecorder() { m_Api.glMemoryBarrier = original; }
        ApiGLES& m_Api;
    };

    inline bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b) { return std::memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0; }

    inline GfxBlendState Blend(uint32_t mask, uint8_t src, uint8_t dst, uint8_t op)
    {
        GfxBlendState desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.renderTargetWriteMask = mask;
        desc.srcBlend = src;
        desc.dstBlend = dst;
        desc.srcBlendAlpha = src;
        desc.dstBlendAlpha = dst;
        desc.blendOp = op;
        desc.blendOpAlpha = op;
        return desc;
    }

    inline GfxRasterState Raster(int cull, int bias, float slope)
    {
        GfxRasterState desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.cullMode = cull;
        desc.depthBias = bias;
        desc.slopeScaledDepthBias = slope;
        return desc;
    }

}

using namespace gles_device_testing;

class GfxDeviceGLESTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GetTestContextGLES().valid);
        Create(3, kGfxLevelES31AEP);
    }

    void TearDown() override
    {
        Destroy();
        ContextGLES::SetInvalidStateForTests(false, false);
        SetTestShellRenderingAPI(3);
        SetupArgv(1, kPlainArgs);
    }

    // The shell's selection, then the device; the test context's offscreen
    // framebuffer becomes its default one, as the shell's surfaces would.
    void Create(int selectedAPI, GfxDeviceLevelGL level)
    {
        Destroy();
        SetTestShellRenderingAPI(selectedAPI);
        device = CreateGLESGfxDevice(level);
        ASSERT_NE(nullptr, device);
        device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, DefaultFBO());
        device->InvalidateState();
    }

    void Destroy()
    {
        if (device != nullptr)
            ZUVEV_DELETE(device, kMemGfxDevice);
    }

    static GLuint DefaultFBO() { return GetTestContextGLES().framebuffer.framebuffer; }

    std::vector<unsigned char> ReadDefault(int x, int y, int width, int height)
    {
        ApiGLES& api = device->GetApi();
        api.BindFramebuffer(gl::kReadFramebuffer, DefaultFBO());
        std::vector<unsigned char> pixels((size_t)width * height * 4, 0);
        api.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    GLboolean IsEnabled(GLenum cap) { return device->GetApi().glIsEnabled(cap); }

    GfxDeviceGLES* device = nullptr;
};

