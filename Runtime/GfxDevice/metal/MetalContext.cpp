#include "Runtime/GfxDevice/metal/MetalContext.h"

#include "Platform/Device/ShellMetal.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/RenderPassMetal.h"

namespace metal
{
    mtl::Device* g_Device = nullptr;
    mtl::CommandQueue* g_CommandQueue = nullptr;
    mtl::CommandBuffer* g_CurrentCommandBuffer = nullptr;
    mtl::RenderCommandEncoder* g_CurrentEncoder = nullptr;
    std::atomic<int32_t> g_FrameCounter{ 0 };
    std::atomic<int32_t> g_SafeFrame{ 0 };
    RenderSurfaceMetal g_BackBufferColorSurface = {};
    RenderSurfaceMetal g_BackBufferDepthSurface = {};
    const app::ClassInfo* g_Classes[kDescriptorClassCount] = {};

    namespace
    {
        const char* const kClassNames[kDescriptorClassCount] = {
            "MTLDepthStencilDescriptor", "MTLStencilDescriptor", "MTLRenderPipelineDescriptor",
            "MTLRenderPipelineColorAttachmentDescriptor", "MTLRenderPassDescriptor", "MTLRenderPassAttachmentDescriptor",
            "MTLRenderPassColorAttachmentDescriptor", "MTLRenderPassDepthAttachmentDescriptor",
            "MTLRenderPassStencilAttachmentDescriptor", "MTLSamplerDescriptor", "MTLVertexDescriptor",
            "MTLVertexAttributeDescriptor", "MTLVertexBufferLayoutDescriptor", "MTLTextureDescriptor",
        };

        GfxDeviceMetal* RealMetalDevice()
        {
            GfxDevice* device = GetUncheckedRealGfxDevice();
            return device != nullptr && device->GetRenderer() == kGfxRendererMetal ? static_cast<GfxDeviceMetal*>(device) : nullptr;
        }
    }

    void InitMetalSupport()
    {
        // The layer is linked into the program: its registry is the bundle.
        for (int i = 0; i < kDescriptorClassCount; ++i)
            g_Classes[i] = mtl::classNamed(kClassNames[i]);
    }

    void StartFrameRendering()
    {
        g_CommandQueue = ZuvevGetMetalCommandQueue();
        if (g_CurrentCommandBuffer == nullptr && g_CommandQueue != nullptr)
        {
            g_CurrentCommandBuffer = g_CommandQueue->commandBuffer();
            g_CurrentCommandBuffer->retain();
        }
    }

    void StartFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth)
    {
        const int32_t frame = g_FrameCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
        StartFrameRendering();
        GfxDeviceMetal* device = RealMetalDevice();
        if (device == nullptr)
            return;
        device->SetBackBufferColorDepthSurface(color, depth);
        g_BackBufferColorSurface.loadAction = 1;
        g_BackBufferDepthSurface.loadAction = 1;
        RenderSurfaceHandle colorHandle(&g_BackBufferColorSurface);
        GraphicsHelper::SetRenderTargets(*device, 1, &colorHandle, RenderSurfaceHandle(&g_BackBufferDepthSurface), 0, -1, 0);
        device->StartFrameRendering(frame);
    }

    mtl::CommandBuffer* PrepareEndFrame()
    {
        if (GfxDeviceMetal* device = RealMetalDevice())
            device->SyncBuffers();
        mtl::CommandBuffer* buffer = g_CurrentCommandBuffer;
        g_CurrentCommandBuffer = nullptr;
        if (buffer == nullptr)
            return nullptr;
        const int32_t frame = g_FrameCounter.load(std::memory_order_relaxed);
        buffer->addCompletedHandler([frame](mtl::CommandBuffer*) { g_SafeFrame.store(frame, std::memory_order_release); });
        buffer->autorelease();
        return buffer;
    }

    void SetAsDefaultFBO(RenderSurfaceBase* color, RenderSurfaceBase* depth)
    {
        if (GfxDevice* device = GetUncheckedRealGfxDevice())
            device->SetBackBufferColorDepthSurface(color, depth);
    }

    void RenewCommandBuffer()
    {
        if (g_CurrentCommandBuffer != nullptr)
            g_CurrentCommandBuffer->release();
        g_CurrentCommandBuffer = nullptr;
        if (g_CommandQueue != nullptr)
        {
            g_CurrentCommandBuffer = g_CommandQueue->commandBuffer();
            g_CurrentCommandBuffer->retain();
        }
    }
}

bool g_MetalDumpShaders = false;

extern "C" mtl::CommandBuffer* ZuvevCurrentMTLCommandBuffer()
{
    if (metal::g_CurrentCommandBuffer == nullptr)
        return nullptr;
    metal::g_CurrentCommandBuffer->retain();
    return static_cast<mtl::CommandBuffer*>(metal::g_CurrentCommandBuffer->autorelease());
}
