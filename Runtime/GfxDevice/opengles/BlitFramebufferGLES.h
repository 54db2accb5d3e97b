#pragma once
// The shader blit: copies a texture into the current framebuffer by drawing
// one viewport-covering triangle with a tiny GLSL program, where a
// framebuffer blit cannot serve (the shell's blit to its back buffer). One
// quad per GL context.
//
// Threads: the thread that owns the context.

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

class GfxDevice;
struct DeviceStateGLES;
struct DeviceBlendStateGLES;
struct DeviceDepthStateGLES;
struct DeviceStencilStateGLES;
struct DeviceRasterState;

namespace gles
{
    enum BlitFramebufferAlphaMode
    {
        kBlitFramebufferAlphaOne = 0,   // writes alpha 1
        kBlitFramebufferAlphaKeep = 1,  // keeps the texture's alpha
    };
    enum BlitFramebufferColorSpaceConversion
    {
        kBlitFramebufferNoConversion = 0,
        kBlitFramebufferLinearToSRGB = 1,
    };

    struct BlitFramebufferDrawQuad
    {
        uint32_t program = 0;
        uint32_t vertexBuffer = 0;
        uint32_t indexBuffer = 0;
        int32_t texLocation = 0;
        int32_t uvOffsetAndScaleLocation = 0;
        const DeviceDepthStateGLES* depthState = nullptr;
        const DeviceStencilStateGLES* stencilState = nullptr;
        const DeviceBlendStateGLES* blendState = nullptr;
        const DeviceRasterState* rasterState = nullptr;
    };

    // The two shader sources of the blit at a device level (GfxDeviceLevelGL).
    std::string GetBlitVertexShaderSource(int deviceLevel);
    std::string GetBlitFragmentShaderSource(int deviceLevel, BlitFramebufferAlphaMode alpha, BlitFramebufferColorSpaceConversion conversion);

    // True when the quad has a program: at once when it had one, else after
    // building it; false when compiling or linking failed.
    bool InitializeBlitFramebuffer(BlitFramebufferDrawQuad& quad, BlitFramebufferAlphaMode alpha, BlitFramebufferColorSpaceConversion conversion);
    void UninitializeBlitFramebuffer(BlitFramebufferDrawQuad& quad);

    // Draws the whole texture over the current viewport.
    void BlitFramebuffer(BlitFramebufferDrawQuad& quad, DeviceStateGLES& state, TextureID texture);
    // Draws the source rectangle of the texture into the destination
    // rectangle; viewport and scissor are restored afterwards.
    void BlitFramebuffer(BlitFramebufferDrawQuad& quad, DeviceStateGLES& state, GfxDevice& device, int textureWidth, int textureHeight, TextureID texture,
                         int srcX, int srcY, int srcWidth, int srcHeight, int dstX, int dstY, int dstWidth, int dstHeight);
    // The offset and scale the partial blit draws with.
    void ComputeBlitOffsetAndScale(float out[4], int textureWidth, int textureHeight, int srcX, int srcY, int srcWidth, int srcHeight);
}
