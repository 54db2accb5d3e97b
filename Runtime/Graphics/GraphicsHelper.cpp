#include "Runtime/Graphics/GraphicsHelper.h"

#include <algorithm>

#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/GfxDevice/GfxRenderTargetSetup.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/Pass.h"
#include "Runtime/Shaders/ShaderImpl/SubShader.h"

namespace
{
    // One pass per combination of the three clear-flag bits.
    const int kClearShaderPassCount = 8;
}

void GraphicsHelper::Clear(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil, ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    const RectT<int>& viewport = device.GetViewport();
    const bool wholeSurface = viewport.x == 0 && viewport.y == 0 && viewport.width == device.GetActiveRenderSurfaceWidth() &&
                              viewport.height == device.GetActiveRenderSurfaceHeight();
    if (wholeSurface || GetGraphicsCaps().hasNonFullscreenClear)
        device.Clear(clearFlags, color, depth, stencil);
    else
        ClearByDrawingQuad(clearFlags, color, depth, stencil, context);
}

void GraphicsHelper::ClearByDrawingQuad(unsigned clearFlags, const ColorRGBAf& color, float /*depth*/, unsigned /*stencil*/, ShaderPassContext& context)
{
    Shader* shader = Shader::GetScreenClearShader();
    DadedoRoz::IntShader* runtime = shader != nullptr ? shader->GetShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return;
    DadedoRoz::SubShader& subShader = runtime->GetActiveSubShader();
    if (subShader.GetPassCount() != kClearShaderPassCount)
        return;

    const int passIndex = (int)(clearFlags & 7);
    const ChannelAssigns* channels = subShader.GetPass(passIndex)->ApplyPass(0, nullptr, context, shader, passIndex);

    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    {
        DeviceMVPMatricesState savedMatrices(device);
        LoadFullScreenOrthoMatrix(-1.0F, 100.0F, false, device);
        device.ImmediateBegin(kPrimitiveQuads, channels);
        device.ImmediateColor(color.r, color.g, color.b, color.a);
        device.ImmediateVertex(0.0F, 0.0F, -100.0F);
        device.ImmediateVertex(0.0F, 1.0F, -100.0F);
        device.ImmediateVertex(1.0F, 1.0F, -100.0F);
        device.ImmediateVertex(1.0F, 0.0F, -100.0F);
        device.ImmediateEnd();
    }
    device.SetWireframe(wireframe);
}

void GraphicsHelper::DrawQuad(GfxDevice& device, const ChannelAssigns* channels, bool flip, float u, float v)
{
    const float bottomV = flip ? v : 0.0F;
    const float topV = flip ? 0.0F : v;
    const float z = 0.1F;
    device.ImmediateBegin(kPrimitiveQuads, channels);
    device.ImmediateColor(1.0F, 1.0F, 1.0F, 1.0F);
    device.ImmediateTexCoordAll(0.0F, bottomV, 0.0F);
    device.ImmediateVertex(0.0F, 0.0F, z);
    device.ImmediateTexCoordAll(0.0F, topV, 0.0F);
    device.ImmediateVertex(0.0F, 1.0F, z);
    device.ImmediateTexCoordAll(u, topV, 0.0F);
    device.ImmediateVertex(1.0F, 1.0F, z);
    device.ImmediateTexCoordAll(u, bottomV, 0.0F);
    device.ImmediateVertex(1.0F, 0.0F, z);
    device.ImmediateEnd();
}

void GraphicsHelper::SetRenderTargets(GfxDevice& device, int colorCount, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                                      int cubemapFace, uint32_t flags)
{
    GfxRenderTargetSetup setup = {};
    colorCount = std::clamp(colorCount, 0, (int)kMaxSupportedRenderTargets);
    setup.colorCount = colorCount;
    for (int i = 0; i < colorCount; ++i)
    {
        RenderSurfaceBase* surface = colors[i].object;
        setup.color[i] = surface;
        if (surface == nullptr)
            continue;
        setup.colorLoadAction[i] = surface->loadAction;
        setup.colorStoreAction[i] = surface->storeAction;
        surface->loadAction = 0;
        surface->storeAction = 0;
    }
    setup.depth = depth.object;
    if (depth.object != nullptr)
    {
        setup.depthLoadAction = depth.object->loadAction;
        setup.depthStoreAction = depth.object->storeAction;
        depth.object->loadAction = 0;
        depth.object->storeAction = 0;
    }
    setup.mipLevel = mipLevel;
    setup.cubemapFace = cubemapFace;
    setup.flags = flags;
    device.SetRenderTargets(setup);
}
