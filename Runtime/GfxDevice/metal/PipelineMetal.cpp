#include <algorithm>
#include <cstring>

#include "Platform/Device/ShellMetal.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/metal/BuffersMetal.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/RenderPassMetal.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
    const mtl::BlendFactor kBlendModeMetal[] = {
        mtl::BlendFactorZero, mtl::BlendFactorOne, mtl::BlendFactorDestinationColor, mtl::BlendFactorSourceColor,
        mtl::BlendFactorOneMinusDestinationColor, mtl::BlendFactorSourceAlpha, mtl::BlendFactorOneMinusSourceColor,
        mtl::BlendFactorDestinationAlpha, mtl::BlendFactorOneMinusDestinationAlpha, mtl::BlendFactorSourceAlphaSaturated,
        mtl::BlendFactorOneMinusSourceAlpha,
    };
    const mtl::CompareFunction kCompareFunctionsMetal[] = {
        mtl::CompareFunctionAlways, mtl::CompareFunctionNever, mtl::CompareFunctionLess, mtl::CompareFunctionEqual,
        mtl::CompareFunctionLessEqual, mtl::CompareFunctionGreater, mtl::CompareFunctionNotEqual, mtl::CompareFunctionGreaterEqual,
        mtl::CompareFunctionAlways,
    };
    const mtl::CullMode kCullModesMetal[] = { mtl::CullModeNone, mtl::CullModeFront, mtl::CullModeBack };
    const mtl::PrimitiveType kTopologyMetal[] = {
        mtl::PrimitiveTypeTriangle, mtl::PrimitiveTypeTriangleStrip, mtl::PrimitiveTypeTriangle,
        mtl::PrimitiveTypeLine, mtl::PrimitiveTypeLineStrip, mtl::PrimitiveTypePoint,
    };

    // Stored values arrive as integers: anything outside a table gets its
    // neutral entry.
    mtl::BlendFactor BlendFactorOf(uint8_t mode) { return mode < 11 ? kBlendModeMetal[mode] : mtl::BlendFactorOne; }
    mtl::BlendOperation BlendOperationOf(uint8_t op) { return op < 5 ? (mtl::BlendOperation)op : mtl::BlendOperationAdd; }
    mtl::CompareFunction CompareOf(uint8_t func) { return func < 9 ? kCompareFunctionsMetal[func] : mtl::CompareFunctionAlways; }
    mtl::StencilOperation StencilOpOf(uint8_t op) { return op < 8 ? (mtl::StencilOperation)op : mtl::StencilOperationKeep; }

    const GfxBlendState& AsBlend(const DeviceBlendState* state) { return *reinterpret_cast<const GfxBlendState*>(state); }
    const GfxDepthState& AsDepth(const DeviceDepthState* state) { return *reinterpret_cast<const GfxDepthState*>(state); }
    const GfxStencilState& AsStencil(const DeviceStencilState* state) { return *reinterpret_cast<const GfxStencilState*>(state); }
    const GfxRasterState& AsRaster(const DeviceRasterState* state) { return *reinterpret_cast<const GfxRasterState*>(state); }

    bool BlendingNeeded(const GfxBlendState& blend)
    {
        return !(blend.srcBlend == 1 && blend.dstBlend == 0 && blend.srcBlendAlpha == 1 && blend.dstBlendAlpha == 0 && blend.blendOp == 0 &&
                 blend.blendOpAlpha == 0 && blend.renderTargetWriteMask == 15);
    }

    mtl::StencilDescriptor StencilFace(const GfxStencilState& state, uint8_t func, uint8_t pass, uint8_t fail, uint8_t zfail)
    {
        mtl::StencilDescriptor face;
        face.stencilCompareFunction = CompareOf(func);
        face.stencilFailureOperation = StencilOpOf(fail);
        face.depthFailureOperation = StencilOpOf(zfail);
        face.depthStencilPassOperation = StencilOpOf(pass);
        face.readMask = state.readMask;
        face.writeMask = state.writeMask;
        return face;
    }
}

mtl::RenderPipelineState* GfxDeviceMetal::GetPipeline(const PipeKey& key)
{
    auto found = m_Pipelines.find(key);
    if (found != m_Pipelines.end())
        return found->second;

    mtl::RenderPipelineDescriptor desc;
    desc.depthAttachmentPixelFormat = (mtl::PixelFormat)key.depthFormat;
    desc.stencilAttachmentPixelFormat = (mtl::PixelFormat)key.stencilFormat;
    desc.sampleCount = (uint32_t)key.sampleCount;
    const int colorCount = std::clamp(metal::g_ZuvevFBO.colorCount, 0, (int)kMaxSupportedRenderTargets);
    for (int i = 0; i < colorCount; ++i)
    {
        mtl::RenderPipelineColorAttachmentDescriptor& attachment = desc.colorAttachments[i];
        attachment.pixelFormat = (mtl::PixelFormat)key.colorFormats[i];
        if (key.blendState == nullptr || attachment.pixelFormat == mtl::PixelFormatInvalid)
            continue;
        const GfxBlendState& blend = AsBlend(key.blendState);
        attachment.blendingEnabled = BlendingNeeded(blend);
        if (!attachment.blendingEnabled)
            continue;
        attachment.rgbBlendOperation = BlendOperationOf(blend.blendOp);
        attachment.alphaBlendOperation = BlendOperationOf(blend.blendOpAlpha);
        attachment.sourceRGBBlendFactor = BlendFactorOf(blend.srcBlend);
        attachment.sourceAlphaBlendFactor = BlendFactorOf(blend.srcBlendAlpha);
        attachment.destinationRGBBlendFactor = BlendFactorOf(blend.dstBlend);
        attachment.destinationAlphaBlendFactor = BlendFactorOf(blend.dstBlendAlpha);
        attachment.writeMask = blend.renderTargetWriteMask;
    }
    desc.vertexFunction = key.vertexProgram->GetFunction();
    desc.fragmentFunction = key.fragmentProgram->GetFunction();
    if (g_MetalDumpShaders)
        printf_console("pipeline vertex: %p '%s', fragment: %p '%s'\n", static_cast<const void*>(key.vertexProgram), key.vertexProgram->GetName().c_str(),
                       static_cast<const void*>(key.fragmentProgram), key.fragmentProgram->GetName().c_str());

    mtl::VertexDescriptor vertexDesc;
    bool usedStream[kMaxStreams + 1] = {};
    const VertexDeclarationMetal* decl = static_cast<const VertexDeclarationMetal*>(key.vertexDecl);
    for (int c = 12; c < kVertexCompCount; ++c)
    {
        if ((key.channels.targetMask & (1u << c)) == 0)
            continue;
        const int attribute = c - 12;
        const int source = key.channels.channels[c];
        const ChannelInfo* info = source < 0 || source >= kShaderChannelCount ? &m_DefaultChannel : &decl->channels.channels[source];
        if (info->dimension == 0)
            info = &m_DefaultChannel;
        if (attribute >= mtl::kMaxVertexAttributes || info->stream > kMaxStreams)
            continue;
        mtl::VertexAttributeDescriptor& a = vertexDesc.attributes[attribute];
        a.format = metal::VertexFormatOf(info->format, info->dimension);
        a.offset = info->offset;
        a.bufferIndex = info->stream + 1u;
        usedStream[info->stream] = true;
    }
    for (int s = 0; s < kMaxStreams; ++s)
    {
        if (key.strides[s] == 0 || !usedStream[s])
            continue;
        vertexDesc.layouts[s + 1] = mtl::VertexBufferLayoutDescriptor{ key.strides[s], mtl::VertexStepFunctionPerVertex, 1 };
    }
    if (usedStream[kMaxStreams])
        vertexDesc.layouts[kMaxStreams + 1] = mtl::VertexBufferLayoutDescriptor{ 16, mtl::VertexStepFunctionConstant, 0 };
    desc.vertexDescriptor = &vertexDesc;

    mtl::Error* error = nullptr;
    mtl::RenderPipelineState* state = metal::g_Device->newRenderPipelineStateWithDescriptor(desc, &error);
    if (error != nullptr)
        printf_console("Metal: Error creating pipeline state: %s\n%s\n", error->localizedDescription().c_str(), error->localizedFailureReason().c_str());
    // A failure is cached too: the key is not tried again.
    m_Pipelines.emplace(key, state);
    return state;
}

mtl::DepthStencilState* GfxDeviceMetal::GetDepthStencil(const DepthStencilKey& key)
{
    auto found = m_DepthStencils.find(key);
    if (found != m_DepthStencils.end())
        return found->second;

    mtl::StencilDescriptor front, back;
    mtl::DepthStencilDescriptor desc;
    if (key.stencilState != nullptr && key.stencilPresent != 0)
    {
        const GfxStencilState& stencil = AsStencil(key.stencilState);
        const mtl::StencilDescriptor* frontFace = nullptr;
        const mtl::StencilDescriptor* backFace = nullptr;
        if (stencil.stencilFuncFront != 0)
        {
            front = StencilFace(stencil, stencil.stencilFuncFront, stencil.stencilPassOpFront, stencil.stencilFailOpFront, stencil.stencilZFailOpFront);
            frontFace = &front;
        }
        if (stencil.stencilFuncBack != 0)
        {
            back = StencilFace(stencil, stencil.stencilFuncBack, stencil.stencilPassOpBack, stencil.stencilFailOpBack, stencil.stencilZFailOpBack);
            backFace = &back;
        }
        // Before iOS 8.1 the faces follow the inverted projection's winding.
        if (!ZuvevIOS81OrNewer() && key.invertProjection != 0)
            std::swap(frontFace, backFace);
        desc.frontFaceStencil = frontFace;
        desc.backFaceStencil = backFace;
    }
    if (key.depthState != nullptr)
    {
        const GfxDepthState& depth = AsDepth(key.depthState);
        desc.depthCompareFunction = CompareOf(depth.depthFunc);
        desc.depthWriteEnabled = depth.depthWrite && key.depthPresent != 0;
    }
    mtl::DepthStencilState* state = metal::g_Device->newDepthStencilStateWithDescriptor(desc);
    m_DepthStencils.emplace(key, state);
    return state;
}

void GfxDeviceMetal::BeforeDrawCall()
{
    UpdateWorldViewMatrix();
    metal::PrepareRenderTargetIfNeeded();
    mtl::RenderCommandEncoder* encoder = metal::g_CurrentEncoder;
    if (encoder == nullptr)
        return;
    const Matrix4x4f& projection = m_BuiltinParamValues.GetMatrixParam(kShaderMatProj);
    for (int t = 0; t < kShaderTypeCount; ++t)
    {
        if (m_Programs[t] == nullptr)
            continue;
        if (m_Params[t] != nullptr)
        {
            const BuiltinShaderParamIndices& indices = m_Params[t]->GetBuiltinParams();
            m_BuiltinParamIndices[t] = &indices;
            uint8_t* stage = m_ConstantBuffers.GetStageData((ShaderType)t);
            const int stageSize = m_Params[t]->GetConstantBuffers().empty() ? 0 : m_Params[t]->GetConstantBuffers()[0].size;
            for (int m = 0; m < kShaderInstanceMatCount; ++m)
            {
                const int index = indices.mat[m].index;
                if (index < 0 || index + 64 > stageSize || stage == nullptr)
                    continue;
                Matrix4x4f value;
                switch (m)
                {
                    case kShaderInstanceMatMVP: value = projection * m_WorldViewMatrix; break;
                    case kShaderInstanceMatMV: value = m_WorldViewMatrix; break;
                    case kShaderInstanceMatTransMV: value = m_WorldViewMatrix; value.Transpose(); break;
                    case kShaderInstanceMatInvTransMV:
                        InvertMatrix4x4_General3D(m_WorldViewMatrix.GetPtr(), value.GetPtr());
                        value.Transpose();
                        break;
                    case kShaderInstanceMatM: value = m_WorldMatrix; break;
                    default: InvertMatrix4x4_General3D(m_WorldMatrix.GetPtr(), value.GetPtr()); break;
                }
                std::memcpy(stage + index, value.GetPtr(), 64);
            }
        }
        m_ConstantBuffers.BindBuffer((ShaderType)t, encoder);
    }
    m_ConstantBuffers.CopyPreviousBlockForNewDrawCall();
}

VertexDeclaration* GfxDeviceMetal::GetVertexDeclaration(const VertexChannelsInfo& channels)
{
    return m_VertexDeclarations.GetVertexDecl(channels);
}

void GfxDeviceMetal::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int vertexStreamCount,
                                 const DrawBuffersRange* drawRanges, int drawRangeCount, VertexDeclaration* vertexDecl,
                                 const ChannelAssigns& channels)
{
    if (vertexDecl == nullptr)
        return;
    // A draw needs both programs: the pipeline is made of them.
    if (m_Programs[kShaderVertex] == nullptr || m_Programs[kShaderFragment] == nullptr)
    {
        ++m_SkippedDraws;
        return;
    }
    const GfxRenderTargetSetup& setup = metal::g_ZuvevFBO;
    const RenderSurfaceBase* depthSurface = setup.depth;
    const bool depthPresent = !metal::IsDummySurface(depthSurface) && metal::PixelFormat(depthSurface) != mtl::PixelFormatInvalid;
    const bool stencilPresent = !metal::IsDummySurface(depthSurface) && metal::StencilPixelFormat(depthSurface) != mtl::PixelFormatInvalid;
    const VertexDeclarationMetal* decl = static_cast<const VertexDeclarationMetal*>(vertexDecl);

    PipeKey key;
    std::memset(static_cast<void*>(&key), 0, sizeof(key));
    key.vertexProgram = m_Programs[kShaderVertex];
    key.fragmentProgram = m_Programs[kShaderFragment];
    key.vertexDecl = vertexDecl;
    key.blendState = m_BlendState;
    std::memcpy(&key.channels, &channels, sizeof(ChannelAssigns));
    const int streams = std::clamp(vertexStreamCount, 0, (int)kMaxStreams);
    for (int s = 0; s < streams; ++s)
        key.strides[s] = vertexStreams[s].stride;
    const int colorCount = std::clamp(setup.colorCount, 0, (int)kMaxSupportedRenderTargets);
    for (int i = 0; i < colorCount; ++i)
        key.colorFormats[i] = metal::PixelFormat(setup.color[i]);
    key.depthFormat = metal::PixelFormat(depthSurface);
    key.stencilFormat = metal::StencilPixelFormat(depthSurface);
    // Without colour surface 0 the depth surface gives the sample count.
    const RenderSurfaceBase* sampleSource = colorCount > 0 && setup.color[0] != nullptr ? setup.color[0] : depthSurface;
    key.sampleCount = sampleSource != nullptr ? sampleSource->samples : 1;
    key.depthWrite = depthPresent && m_DepthState != nullptr && AsDepth(m_DepthState).depthWrite ? 1 : 0;
    key.stencilPresent = stencilPresent ? 1 : 0;
    for (int c = 12; c < kVertexCompCount; ++c)
    {
        if ((channels.targetMask & (1u << c)) == 0)
            continue;
        const int source = channels.channels[c];
        if (source < 0 || source >= kShaderChannelCount || decl->channels.channels[source].dimension == 0)
            key.defaultStreamNeeded = 1;
    }

    mtl::RenderPipelineState* pipeline = GetPipeline(key);
    if (pipeline == nullptr)
    {
        ++m_SkippedDraws;
        if (!m_PipelineFailureLogged)
            ErrorString("Metal: a draw was skipped: no pipeline state could be made for it");
        m_PipelineFailureLogged = true;
        return;
    }
    BeforeDrawCall();
    mtl::RenderCommandEncoder* encoder = metal::g_CurrentEncoder;
    if (encoder == nullptr)
        return;
    if (pipeline != m_LastPipeline)
    {
        m_LastPipeline = pipeline;
        encoder->setRenderPipelineState(pipeline);
    }
    if (m_DepthStencilDirty)
    {
        m_DepthStencilDirty = false;
        DepthStencilKey dsKey;
        std::memset(&dsKey, 0, sizeof(dsKey));
        dsKey.depthState = m_DepthState;
        dsKey.stencilState = m_StencilState;
        dsKey.invertProjection = m_InvertProjectionMatrix ? 1 : 0;
        dsKey.depthPresent = depthPresent ? 1 : 0;
        dsKey.stencilPresent = stencilPresent ? 1 : 0;
        mtl::DepthStencilState* depthStencil = GetDepthStencil(dsKey);
        if (depthPresent)
            encoder->setDepthStencilState(depthStencil);
        encoder->setStencilReferenceValue((uint32_t)m_StencilRef);
    }
    if (m_RasterDirty && m_RasterState != nullptr)
    {
        m_RasterDirty = false;
        const GfxRasterState& raster = AsRaster(m_RasterState);
        const int cull = m_ForceCullMode != -1 ? m_ForceCullMode : raster.cullMode;
        encoder->setCullMode(cull >= 0 && cull < 3 ? kCullModesMetal[cull] : mtl::CullModeNone);
        const bool counterClockwise = cull != kCullOff && ((m_Backface == m_UserBackfaceMode) == m_InvertProjectionMatrix);
        encoder->setFrontFacingWinding(counterClockwise ? mtl::WindingCounterClockwise : mtl::WindingClockwise);
        encoder->setDepthBias((float)raster.depthBias + m_GlobalDepthBias, raster.slopeScaledDepthBias + m_GlobalSlopeDepthBias, 0.0F);
        encoder->setTriangleFillMode(m_Wireframe ? mtl::TriangleFillModeLines : mtl::TriangleFillModeFill);
    }
    GfxDeviceStats::DrawStats& stats = m_Stats.m_Draw;
    ++stats.calls;
    BufferMetal* indices = static_cast<BufferMetal*>(indexBuffer);
    for (int r = 0; r < drawRangeCount; ++r)
    {
        const DrawBuffersRange& range = drawRanges[r];
        if ((r == 0 || range.baseVertex != drawRanges[r - 1].baseVertex) && streams > 0)
        {
            for (int s = 0; s < streams; ++s)
            {
                const BufferMetal* stream = static_cast<const BufferMetal*>(vertexStreams[s].buffer);
                mtl::Buffer* buffer = stream != nullptr ? stream->GetCurrentBuffer() : nullptr;
                const int offset = (int)(vertexStreams[s].stride * range.baseVertex);
                if (buffer != m_BoundStreams[s] || offset != m_BoundOffsets[s])
                {
                    m_BoundStreams[s] = buffer;
                    m_BoundOffsets[s] = offset;
                    encoder->setVertexBuffer(buffer, (size_t)offset, (uint32_t)s + 1);
                }
            }
        }
        if (key.defaultStreamNeeded != 0)
            encoder->setVertexBuffer(m_DefaultVertexBuffer, 0, kMaxStreams + 1);
        const mtl::PrimitiveType type = range.topology >= 0 && range.topology < 6 ? kTopologyMetal[range.topology] : mtl::PrimitiveTypeTriangle;
        const uint32_t instances = range.instanceCount > 0 ? range.instanceCount : 1;
        int count;
        if (indices != nullptr)
        {
            encoder->drawIndexedPrimitives(type, range.indexCount, mtl::IndexTypeUInt16, indices->GetCurrentBuffer(), range.firstIndexByte, instances);
            count = (int)range.indexCount;
        }
        else
        {
            encoder->drawPrimitives(type, range.firstVertex, range.vertexCount, instances);
            count = (int)range.vertexCount;
        }
        stats.AddRange(count, range.topology, (int)range.vertexCount);
    }
}
