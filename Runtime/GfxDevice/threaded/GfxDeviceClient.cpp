#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/GpuPrograms/SubProgram.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

// The same operation on the real device, when there is one (a client made
// without one only records).
#define CLIENT_DIRECT(call) \
    do { \
        if (m_RealDevice != nullptr) \
            m_RealDevice->call; \
    } while (0)

namespace
{
    ClientDeviceRenderSurface* MakeBackBufferSurface(bool color)
    {
        ClientDeviceRenderSurface* surface = AllocClientRenderSurface(color);
        surface->backBuffer = 1;
        return surface;
    }
}

GfxDeviceClient::GfxDeviceClient(bool threaded, unsigned flags) : m_Flags(flags), m_Threaded(threaded), m_Serialize(threaded)
{
    m_WorldMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldViewMatrix.SetIdentity();
    for (int matrix : { kShaderMatView, kShaderMatProj, kShaderMatViewProj })
        m_BuiltinParamValues.matrices[matrix].SetIdentity();
    if (threaded)
    {
        m_Contexts[0].commandQueue->Create(ThreadedStreamBuffer::kModeThreaded, kGfxCmdRingSize);
        m_Contexts[0].ClearState();
        m_CommandQueue = m_Contexts[0].commandQueue;
    }
    if ((flags & (kFlagNoRealDevice | kFlagNeverWait)) == 0)
        m_Worker = CreateGfxDeviceWorker(4, m_CommandQueue);
    m_ClientBackBufferColor = MakeBackBufferSurface(true);
    m_ClientBackBufferDepth = MakeBackBufferSurface(false);
    m_BackBufferColorSurface = m_ClientBackBufferColor;
    m_BackBufferDepthSurface = m_ClientBackBufferDepth;
}

GfxDeviceClient::~GfxDeviceClient()
{
    CleanupSharedBuffers();
    DeleteDynamicVBO();
    if (m_Threaded && m_RealDevice != nullptr)
    {
        Write(kGfxCmd_Quit);
        SubmitAndWait();
    }
    m_VertexDeclarations.Clear();
    if (m_Worker != nullptr)
        ZUVEV_DELETE(m_Worker, kMemGfxThread);
    for (DisplayListContext& context : m_Contexts)
        context.commandQueue->Destroy();
    m_CommandQueue = nullptr;
    m_BackBufferColorSurface = nullptr;
    m_BackBufferDepthSurface = nullptr;
    FreeClientRenderSurface(m_ClientBackBufferColor);
    FreeClientRenderSurface(m_ClientBackBufferDepth);
}

void GfxDeviceClient::SubmitAndWait()
{
    Submit();
    if (m_Worker != nullptr && m_Worker->IsThreaded() && (m_Flags & kFlagNeverWait) == 0)
        m_Worker->WaitForSignal();
}

GfxDeviceClient::TopLevelScope::TopLevelScope(GfxDeviceClient& client)
    : m_Client(client), m_Active(client.IsRecording()), m_Queue(client.m_CommandQueue), m_Serialize(client.m_Serialize)
{
    if (!m_Active)
        return;
    client.m_CommandQueue = client.m_Threaded ? client.m_Contexts[0].commandQueue : nullptr;
    client.m_Serialize = client.m_Threaded && client.m_ThreadOwnershipCount == 0;
}

GfxDeviceClient::TopLevelScope::~TopLevelScope()
{
    if (!m_Active)
        return;
    m_Client.m_CommandQueue = m_Queue;
    m_Client.m_Serialize = m_Serialize;
}

void GfxDeviceClient::SetRealGfxDevice(GfxThreadableDevice* device)
{
    m_RealDevice = device;
    if (device == nullptr)
    {
        m_Renderer = kGfxRendererNone;
        m_MaxBufferedFrames = 1;
        m_CurrentGPU = 0;
        m_ClientBackBufferColor->internalHandle = nullptr;
        m_ClientBackBufferDepth->internalHandle = nullptr;
        return;
    }
    m_Renderer = device->GetRenderer();
    m_MaxBufferedFrames = device->GetMaxBufferedFrames();
    m_CurrentGPU = device->GetCurrentGPU();
    m_ClientBackBufferColor->internalHandle = device->GetBackBufferColorSurface().object;
    m_ClientBackBufferDepth->internalHandle = device->GetBackBufferDepthSurface().object;
    m_States.CreateFastStates(*device);
}

// ---------------------------------------------------------------- state

void GfxDeviceClient::InvalidateState()
{
    GfxDevice::InvalidateState();
    m_WorldMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldViewMatrix.SetIdentity();
    for (int matrix : { kShaderMatView, kShaderMatProj, kShaderMatViewProj })
        m_BuiltinParamValues.matrices[matrix].SetIdentity();
    m_MatrixFlags = 7;
    if (m_Serialize)
        Write(kGfxCmd_InvalidateState);
    else
        CLIENT_DIRECT(InvalidateState());
}

int GfxDeviceClient::GetDeviceLevel() const
{
    return m_RealDevice != nullptr ? m_RealDevice->GetDeviceLevel() : 0;
}

void GfxDeviceClient::SetMaxBufferedFrames(int frames)
{
    m_MaxBufferedFrames = frames;
    if (m_Serialize)
    {
        Write(kGfxCmd_SetMaxBufferedFrames);
        WriteValue<int32_t>(frames);
    }
    else
        CLIENT_DIRECT(SetMaxBufferedFrames(frames));
}

void GfxDeviceClient::Clear(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil)
{
    m_Targets.OnClear(clearFlags, m_Stats.m_Measuring);
    if (m_Serialize)
    {
        Write(kGfxCmd_Clear);
        WriteValue(GfxCmdClear{ clearFlags, color, depth, stencil });
        Submit();
    }
    else
        CLIENT_DIRECT(Clear(clearFlags, color, depth, stencil));
}

void GfxDeviceClient::SetInvertProjectionMatrix(bool invert)
{
    if (invert == m_InvertProjectionMatrix)
        return;
    GfxDevice::SetInvertProjectionMatrix(invert);
    if (m_Serialize)
    {
        Write(kGfxCmd_SetInvertProjectionMatrix);
        WriteBool(invert);
    }
    else
        CLIENT_DIRECT(SetInvertProjectionMatrix(invert));
}

void GfxDeviceClient::RenderTargetBarrier()
{
    if (m_Serialize)
        Write(kGfxCmd_RenderTargetBarrier);
    else
        CLIENT_DIRECT(RenderTargetBarrier());
}

template<typename Entry, typename RealState, typename Desc>
Entry* GfxDeviceClient::MakeStateEntry(Entry* entry, bool isNew, GfxCommand command, RealState* (GfxDevice::*create)(const Desc&))
{
    if (!isNew)
        return entry;
    if (m_Serialize)
    {
        // The worker stores the real state in the entry.
        Write(command);
        WriteValue(entry);
        Submit();
    }
    else if (m_RealDevice != nullptr)
        entry->internalState = (m_RealDevice->*create)(entry->sourceState);
    return entry;
}

DeviceBlendState* GfxDeviceClient::CreateBlendState(const GfxBlendState& state)
{
    bool isNew = false;
    ClientDeviceBlendState* entry = m_States.GetBlendState(state, isNew);
    return reinterpret_cast<DeviceBlendState*>(MakeStateEntry(entry, isNew, kGfxCmd_CreateBlendState, &GfxDevice::CreateBlendState));
}

DeviceDepthState* GfxDeviceClient::CreateDepthState(const GfxDepthState& state)
{
    bool isNew = false;
    ClientDeviceDepthState* entry = m_States.GetDepthState(state, isNew);
    return reinterpret_cast<DeviceDepthState*>(MakeStateEntry(entry, isNew, kGfxCmd_CreateDepthState, &GfxDevice::CreateDepthState));
}

DeviceStencilState* GfxDeviceClient::CreateStencilState(const GfxStencilState& state)
{
    bool isNew = false;
    ClientDeviceStencilState* entry = m_States.GetStencilState(state, isNew);
    return reinterpret_cast<DeviceStencilState*>(MakeStateEntry(entry, isNew, kGfxCmd_CreateStencilState, &GfxDevice::CreateStencilState));
}

DeviceRasterState* GfxDeviceClient::CreateRasterState(const GfxRasterState& state)
{
    bool isNew = false;
    ClientDeviceRasterState* entry = m_States.GetRasterState(state, isNew);
    return reinterpret_cast<DeviceRasterState*>(MakeStateEntry(entry, isNew, kGfxCmd_CreateRasterState, &GfxDevice::CreateRasterState));
}

void GfxDeviceClient::SetBlendState(const DeviceBlendState* state)
{
    const ClientDeviceBlendState* entry = reinterpret_cast<const ClientDeviceBlendState*>(state);
    if (m_Serialize)
    {
        Write(kGfxCmd_SetBlendState);
        WriteValue(entry);
    }
    else
        CLIENT_DIRECT(SetBlendState(entry != nullptr ? entry->internalState : nullptr));
}

void GfxDeviceClient::SetRasterState(const DeviceRasterState* state)
{
    const ClientDeviceRasterState* entry = reinterpret_cast<const ClientDeviceRasterState*>(state);
    if (m_Serialize)
    {
        Write(kGfxCmd_SetRasterState);
        WriteValue(entry);
    }
    else
        CLIENT_DIRECT(SetRasterState(entry != nullptr ? entry->internalState : nullptr));
}

void GfxDeviceClient::SetDepthState(const DeviceDepthState* state)
{
    const ClientDeviceDepthState* entry = reinterpret_cast<const ClientDeviceDepthState*>(state);
    if (m_Serialize)
    {
        Write(kGfxCmd_SetDepthState);
        WriteValue(entry);
    }
    else
        CLIENT_DIRECT(SetDepthState(entry != nullptr ? entry->internalState : nullptr));
}

void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    const ClientDeviceStencilState* entry = reinterpret_cast<const ClientDeviceStencilState*>(state);
    m_CurrentContext->stencilRef = stencilRef;
    if (m_Serialize)
    {
        Write(kGfxCmd_SetStencilState);
        WriteValue(entry);
        WriteValue<int32_t>(stencilRef);
    }
    else
        CLIENT_DIRECT(SetStencilState(entry != nullptr ? entry->internalState : nullptr, stencilRef));
}

void GfxDeviceClient::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    if (m_Serialize)
    {
        Write(kGfxCmd_SetSRGBWrite);
        WriteBool(enable);
    }
    else
        CLIENT_DIRECT(SetSRGBWrite(enable));
}

void GfxDeviceClient::SetUserBackfaceMode(bool enable)
{
    m_UserBackfaceMode = enable;
    if (m_Serialize)
    {
        Write(kGfxCmd_SetUserBackfaceMode);
        WriteBool(enable);
    }
    else
        CLIENT_DIRECT(SetUserBackfaceMode(enable));
}

void GfxDeviceClient::SetForceCullMode(CullMode mode)
{
    m_ForceCullMode = mode;
    if (m_Serialize)
    {
        Write(kGfxCmd_SetForceCullMode);
        WriteValue<uint32_t>((uint32_t)mode);
    }
    else
        CLIENT_DIRECT(SetForceCullMode(mode));
}

void GfxDeviceClient::SetWireframe(bool wire)
{
    m_Wireframe = wire;
    if (m_Serialize)
    {
        Write(kGfxCmd_SetWireframe);
        WriteBool(wire);
    }
    else
        CLIENT_DIRECT(SetWireframe(wire));
}

// ---------------------------------------------------------------- matrices

void GfxDeviceClient::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    m_MatrixFlags |= 1;
    if (m_Serialize)
    {
        Write(kGfxCmd_SetWorldMatrix);
        WriteValue(matrix);
    }
    else
        CLIENT_DIRECT(SetWorldMatrix(matrix));
}

void GfxDeviceClient::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_BuiltinParamValues.matrices[kShaderMatView] = matrix;
    m_MatrixFlags |= 3;
    Matrix4x4f viewProjection = m_BuiltinParamValues.matrices[kShaderMatProj];
    viewProjection *= matrix;
    m_BuiltinParamValues.matrices[kShaderMatViewProj] = viewProjection;
    m_WorldMatrix.SetIdentity();
    if (m_Serialize)
    {
        Write(kGfxCmd_SetViewMatrix);
        WriteValue(matrix);
    }
    else
        CLIENT_DIRECT(SetViewMatrix(matrix));
}

void GfxDeviceClient::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_MatrixFlags |= 4;
    m_ProjectionMatrix = matrix;
    Matrix4x4f& device = m_BuiltinParamValues.matrices[kShaderMatProj];
    device = matrix;
    CalculateDeviceProjectionMatrix(device, GetGraphicsCaps().usesBottomUpTexCoords, m_InvertProjectionMatrix);
    if (m_Serialize)
    {
        Write(kGfxCmd_SetProjectionMatrix);
        WriteValue(matrix);
    }
    else
        CLIENT_DIRECT(SetProjectionMatrix(matrix));
}

const Matrix4x4f& GfxDeviceClient::GetWorldViewMatrix() const
{
    if ((m_MatrixFlags & 3) != 0)
    {
        m_WorldViewMatrix = m_BuiltinParamValues.matrices[kShaderMatView];
        m_WorldViewMatrix *= m_WorldMatrix;
        m_MatrixFlags &= ~3u;
    }
    return m_WorldViewMatrix;
}

void GfxDeviceClient::SetLODFade(float fade)
{
    GfxDevice::SetLODFade(fade);
    if (m_Serialize)
    {
        Write(kGfxCmd_SetLODFade);
        WriteValue(fade);
    }
    else
        CLIENT_DIRECT(SetLODFade(fade));
}

void GfxDeviceClient::SetBackfaceMode(bool backface)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_SetBackfaceMode);
        WriteBool(backface);
    }
    else
        CLIENT_DIRECT(SetBackfaceMode(backface));
}

void GfxDeviceClient::SetViewport(const RectT<int>& rect)
{
    m_Viewport = rect;
    if (m_Serialize)
    {
        Write(kGfxCmd_SetViewport);
        WriteValue(rect);
    }
    else
        CLIENT_DIRECT(SetViewport(rect));
}

void GfxDeviceClient::SetScissorRect(const RectT<int>& rect)
{
    m_ScissorRect = rect;
    m_ScissorState = 1;
    if (m_Serialize)
    {
        Write(kGfxCmd_SetScissorRect);
        WriteValue(rect);
    }
    else
        CLIENT_DIRECT(SetScissorRect(rect));
}

void GfxDeviceClient::DisableScissor()
{
    m_ScissorState = 0;
    if (m_Serialize)
        Write(kGfxCmd_DisableScissor);
    else
        CLIENT_DIRECT(DisableScissor());
}

// ---------------------------------------------------------------- textures, properties, programs

void GfxDeviceClient::SetTextures(ShaderType shaderType, int count, const GfxTextureParam* textures)
{
    if (m_Serialize)
    {
        const size_t bytes = count > 0 ? sizeof(GfxTextureParam) * (size_t)count : 0;
        Write(kGfxCmd_SetTextures);
        WriteValue<uint32_t>((uint32_t)shaderType);
        WriteValue<int32_t>(count);
        ThreadedCommandStream::WriteBlock(*m_CommandQueue, textures, bytes);
    }
    else
        CLIENT_DIRECT(SetTextures(shaderType, count, textures));
}

void GfxDeviceClient::SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap, int anisoLevel,
                                       float mipBias, bool hasMipMap, TextureColorSpace colorSpace, ShadowSamplingMode shadowSamplingMode)
{
    if (m_Threaded || m_Serialize)
    {
        GfxCmdSetTextureParams record = {};
        record.texture = texture;
        record.dimension = (uint32_t)dim;
        record.filter = (uint32_t)filter;
        record.wrap = (uint32_t)wrap;
        record.anisoLevel = anisoLevel;
        record.mipBias = mipBias;
        record.hasMipMap = hasMipMap ? 1 : 0;
        record.colorSpace = (uint32_t)colorSpace;
        record.shadowSamplingMode = (uint32_t)shadowSamplingMode;
        Write(kGfxCmd_SetTextureParams);
        WriteValue(record);
        Submit();
    }
    else
        CLIENT_DIRECT(SetTextureParams(texture, dim, filter, wrap, anisoLevel, mipBias, hasMipMap, colorSpace, shadowSamplingMode));
}

void GfxDeviceClient::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    if (!m_Serialize)
    {
        CLIENT_DIRECT(SetShaderPropertiesCopied(properties));
        return;
    }
    // Sized before the id is written: a sheet the ring cannot hold in one
    // piece streams through it, so no command is ever written in half.
    const size_t size = properties.GetSerializeSize();
    Write(kGfxCmd_SetShaderPropertiesCopied);
    WriteValue<uint64_t>(size);
    if (ThreadedCommandStream::GetDataForm(*m_CommandQueue, size, false) == ThreadedCommandStream::kDataInline)
    {
        void* destination = size != 0 ? m_CommandQueue->GetWriteDataPointer((uint32_t)((size + 3) & ~(size_t)3), 4) : nullptr;
        if (destination != nullptr)
            properties.SerializeTo(static_cast<uint8_t*>(destination));
        return;
    }
    dynamic_array<uint8_t> flat(kMemGfxThread);
    flat.resize_uninitialized(size);
    properties.SerializeTo(flat.data());
    ThreadedCommandStream::WriteData(*m_CommandQueue, flat.data(), size, false);
}

void GfxDeviceClient::SetShaderPropertiesShared(const ShaderPropertySheet& properties)
{
    if (m_Serialize)
    {
        // The worker drops the reference after use.
        const_cast<ShaderPropertySheet&>(properties).AddRef();
        Write(kGfxCmd_SetShaderPropertiesShared);
        WriteValue(&properties);
    }
    else
        CLIENT_DIRECT(SetShaderPropertiesShared(properties));
}

GpuProgram* GfxDeviceClient::CreateGpuProgram(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output)
{
    if (!m_Threaded)
        return m_RealDevice != nullptr ? m_RealDevice->CreateGpuProgram(type, source, output) : nullptr;
    // Always into the top-level stream, also while recording.
    GpuProgram* result = nullptr;
    GfxCmdCreateGpuProgram record = {};
    record.programType = (uint32_t)type;
    record.data = source.data();
    record.dataSize = (uint32_t)source.size();
    record.output = &output;
    record.result = &result;
    ThreadedStreamBuffer& stream = *m_Contexts[0].commandQueue;
    ThreadedCommandStream::WriteCommand(stream, kGfxCmd_CreateGpuProgram);
    stream.WriteValueType(record);
    stream.WriteSubmitData();
    SubmitAndWait();
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return result;
}

void GfxDeviceClient::SetShadersMainThread(DadedoRoz::SubProgram** programs, const ShaderPropertySheet* localProps,
                                           const ShaderPropertySheet* globalProps)
{
    GpuProgram* gpuPrograms[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    bool* const shaderActive = m_CurrentContext->shadersActive;
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        shaderActive[stage] = false;
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        DadedoRoz::SubProgram* subProgram = programs[stage];
        if (subProgram == nullptr || subProgram->GetGpuProgram() == nullptr)
            continue;
        gpuPrograms[stage] = subProgram->GetGpuProgram();
        GpuProgramParameters& stageParams = subProgram->GetParams();
        if (stageParams.GetState() != GpuProgramParameters::kReady)
            stageParams.MakeReady();
        params[stage] = &stageParams;
        const int kind = gpuPrograms[stage]->GetImplType();
        shaderActive[stage] = kind == stage;
        if (kind == kGpuProgramImplGlsl)
            shaderActive[kShaderVertex] = shaderActive[kShaderFragment] = true;
    }
    m_CurrentContext->hasSetShaders = true;

    if (m_Serialize)
    {
        GfxCmdSetShaders record = {};
        for (int stage = 0; stage < kShaderTypeCount; ++stage)
        {
            record.programs[stage] = gpuPrograms[stage];
            record.params[stage] = params[stage];
        }
        Write(kGfxCmd_SetShaders);
        WriteValue(record);
        for (int stage = 0; stage < kShaderTypeCount; ++stage)
        {
            if (gpuPrograms[stage] == nullptr)
                continue;
            m_ParamScratch.resize_uninitialized(0);
            // While recording, each value that a later call may change is
            // noted where it will lie: after the block's u32 size.
            const size_t blockOffset = IsRecording() ? ((m_CommandQueue->GetCurrentSize() + 3) & ~3u) + sizeof(uint32_t) : 0;
            GfxPatchInfo* patches = IsRecording() ? &m_CurrentContext->patchInfo : nullptr;
            bool missingTexture = false;
            params[stage]->PrepareValues(localProps, globalProps, m_ParamScratch, blockOffset, patches, &missingTexture);
            if (missingTexture)
                MarkOneShot();  // a texture found nowhere cannot be patched
            WriteValue<uint32_t>((uint32_t)m_ParamScratch.size());
            ThreadedCommandStream::WriteBlock(*m_CommandQueue, m_ParamScratch.data(), m_ParamScratch.size());
        }
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    const uint8_t* values[kShaderTypeCount] = {};
    m_ParamScratch.resize_uninitialized(0);
    GraphicsHelper::PrepareShaderParameterBuffer(m_ParamScratch, gpuPrograms, params, values, programs, localProps, globalProps);
    m_RealDevice->SetShadersThreadable(gpuPrograms, params, values);
}

void GfxDeviceClient::DestroySubProgram(DadedoRoz::SubProgram* subprogram)
{
    if (m_Serialize)
    {
        MarkOneShot();
        Write(kGfxCmd_DestroySubProgram);
        WriteValue(subprogram);
    }
    else
        CLIENT_DIRECT(DestroySubProgram(subprogram));
}

void GfxDeviceClient::DestroyGpuProgram(const GpuProgram* program)
{
    if (m_Threaded && !IsRealGfxDeviceThreadOwner())
    {
        Write(kGfxCmd_DestroyGpuProgram);
        WriteValue(program);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DestroyGpuProgram(program);
    else
        GfxDevice::DestroyGpuProgram(program);
}

void GfxDeviceClient::SetConstantBufferInfo(int id, int size)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_SetConstantBufferInfo);
        WriteValue<int32_t>(id);
        WriteValue<int32_t>(size);
    }
    else
        CLIENT_DIRECT(SetConstantBufferInfo(id, size));
}

// ---------------------------------------------------------------- buffers

GfxBuffer* GfxDeviceClient::CreateIndexBuffer()
{
    ThreadedBuffer* buffer = ZUVEV_NEW_ALIGNED(ThreadedBuffer, kMemGfxThread, 16)(kGfxBufferTargetIndex);
    OnCreateBuffer(buffer);
    if (m_Serialize)
    {
        Write(kGfxCmd_CreateIndexBuffer);
        WriteValue(buffer);
        Submit();
    }
    else if (m_RealDevice != nullptr)
        buffer->m_RealBuffer = m_RealDevice->CreateIndexBuffer();
    return buffer;
}

GfxBuffer* GfxDeviceClient::CreateVertexBuffer()
{
    ThreadedBuffer* buffer = ZUVEV_NEW_ALIGNED(ThreadedBuffer, kMemGfxThread, 16)(kGfxBufferTargetVertex);
    OnCreateBuffer(buffer);
    if (m_Serialize)
    {
        Write(kGfxCmd_CreateVertexBuffer);
        WriteValue(buffer);
        Submit();
    }
    else if (m_RealDevice != nullptr)
        buffer->m_RealBuffer = m_RealDevice->CreateVertexBuffer();
    return buffer;
}

void GfxDeviceClient::UpdateBuffer(GfxBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size, const void* data, unsigned flags)
{
    ThreadedBuffer* threaded = static_cast<ThreadedBuffer*>(buffer);
    threaded->m_Mode = mode;
    threaded->m_Label = label;
    threaded->m_BufferSize = size;
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr && threaded->m_RealBuffer != nullptr)
            m_RealDevice->UpdateBuffer(threaded->m_RealBuffer, mode, label, size, data, flags);
        return;
    }
    GfxCmdUpdateBuffer record = {};
    record.buffer = buffer;
    record.mode = (uint32_t)mode;
    record.label = (uint32_t)label;
    record.size = size;
    record.updateFlags = flags;
    record.hasData = data != nullptr ? 1 : 0;
    Write(kGfxCmd_UpdateBuffer);
    WriteValue(record);
    if (data != nullptr)
        ThreadedCommandStream::WriteData(*m_CommandQueue, data, size, (flags & 1) != 0);
}

void* GfxDeviceClient::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    ThreadedBuffer* threaded = static_cast<ThreadedBuffer*>(buffer);
    if (m_Serialize)
        return threaded->BeginStaging(offset, size);
    if (m_RealDevice == nullptr || threaded->m_RealBuffer == nullptr)
        return nullptr;
    return m_RealDevice->BeginBufferWrite(threaded->m_RealBuffer, offset, size);
}

void GfxDeviceClient::EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten)
{
    ThreadedBuffer* threaded = static_cast<ThreadedBuffer*>(buffer);
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr && threaded->m_RealBuffer != nullptr)
            m_RealDevice->EndBufferWrite(threaded->m_RealBuffer, bytesWritten);
        return;
    }
    if (bytesWritten != 0 && threaded->m_Staging != nullptr)
    {
        // Never more than was staged.
        const size_t size = bytesWritten < threaded->m_StagingSize ? bytesWritten : threaded->m_StagingSize;
        GfxCmdEndBufferWrite record = { buffer, threaded->m_StagingOffset, size };
        Write(kGfxCmd_EndBufferWrite);
        WriteValue(record);
        ThreadedCommandStream::WriteData(*m_CommandQueue, threaded->m_Staging, size, false);
    }
    threaded->FreeStaging();
}

void GfxDeviceClient::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    ThreadedBuffer* threaded = static_cast<ThreadedBuffer*>(buffer);
    OnDeleteBuffer(buffer);
    if (m_Serialize)
    {
        // The worker deletes the real buffer and the client object.
        Write(kGfxCmd_DeleteBuffer);
        WriteValue(buffer);
        Submit();
        return;
    }
    if (m_RealDevice != nullptr && threaded->m_RealBuffer != nullptr)
        m_RealDevice->DeleteBuffer(threaded->m_RealBuffer);
    ZUVEV_DELETE(threaded, kMemGfxThread);
}

VertexDeclaration* GfxDeviceClient::GetVertexDeclaration(const VertexChannelsInfo& channels)
{
    ThreadedVertexDeclaration* declaration = static_cast<ThreadedVertexDeclaration*>(m_VertexDeclarations.GetVertexDecl(channels));
    if (!declaration->m_Created)
    {
        if (m_Threaded)
        {
            Write(kGfxCmd_GetVertexDeclaration);
            WriteValue(declaration);
            WriteValue(channels);
            Submit();
        }
        else if (m_RealDevice != nullptr)
            declaration->m_RealDecl = m_RealDevice->GetVertexDeclaration(channels);
        declaration->m_Created = true;
    }
    return declaration;
}

void GfxDeviceClient::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int vertexStreamCount,
                                  const DrawBuffersRange* drawRanges, int drawRangeCount, VertexDeclaration* vertexDecl, const ChannelAssigns& channels)
{
    // Written when threaded, and into a recording also by a client without
    // thread, so that a display list plays its draws.
    const bool write = m_Threaded || IsRecording();
    // A range array the ring cannot hold in one piece is refused before
    // anything is written, so that no command is written in half.
    if (vertexStreamCount < 0 || vertexStreamCount > kMaxVertexStreams || drawRangeCount < 0 ||
        (write && sizeof(DrawBuffersRange) * (size_t)drawRangeCount > m_CommandQueue->GetMaxNonStreamSize() &&
         m_CommandQueue->GetMode() != ThreadedStreamBuffer::kModeGrowable))
        return;
    if (write)
    {
        GfxCmdDrawBuffers record = {};
        record.indexBuffer = indexBuffer;
        record.streamCount = vertexStreamCount;
        record.rangeCount = drawRangeCount;
        record.vertexDecl = vertexDecl;
        record.channels = channels;
        Write(kGfxCmd_DrawBuffers);
        WriteValue(record);
        // Each array is one item, so that the reader takes it in place.
        if (void* streams = vertexStreamCount > 0 ? m_CommandQueue->GetWriteDataPointer(sizeof(VertexStreamSource) * vertexStreamCount, 8) : nullptr)
            memcpy(streams, vertexStreams, sizeof(VertexStreamSource) * vertexStreamCount);
        if (void* ranges = drawRangeCount > 0 ? m_CommandQueue->GetWriteDataPointer(sizeof(DrawBuffersRange) * drawRangeCount, 4) : nullptr)
            memcpy(ranges, drawRanges, sizeof(DrawBuffersRange) * drawRangeCount);
        Submit();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    VertexStreamSource streams[kMaxVertexStreams];
    for (int i = 0; i < vertexStreamCount; ++i)
    {
        streams[i] = vertexStreams[i];
        streams[i].buffer = Real(vertexStreams[i].buffer);
    }
    m_RealDevice->DrawBuffers(Real(indexBuffer), streams, vertexStreamCount, drawRanges, drawRangeCount, Real(vertexDecl), channels);
}

// ---------------------------------------------------------------- geometry jobs and batching

void GfxDeviceClient::ScheduleGeometryJobsInternal(GeometryJobFunc* geometryJobFunc, const GeometryJobInstruction* instructions, unsigned instructionCount)
{
    if (!m_Threaded)
    {
        CLIENT_DIRECT(ScheduleGeometryJobsInternal(geometryJobFunc, instructions, instructionCount));
        return;
    }
    Write(kGfxCmd_ScheduleGeometryJobs);
    WriteValue(geometryJobFunc);
    WriteValue<uint32_t>(instructionCount);
    for (unsigned i = 0; i < instructionCount; ++i)
        WriteValue(instructions[i]);
    Submit();
}

void GfxDeviceClient::ScheduleDynamicVBOGeometryJobsInternal(GeometryJobFunc* geometryJobFunc, GeometryJobInstruction* instructions,
                                                             unsigned instructionCount, GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk)
{
    if (!m_Threaded)
    {
        CLIENT_DIRECT(ScheduleDynamicVBOGeometryJobsInternal(geometryJobFunc, instructions, instructionCount, topology, chunk));
        return;
    }
    Write(kGfxCmd_ScheduleDynamicVBOGeometryJobs);
    WriteValue(geometryJobFunc);
    WriteValue<uint32_t>(instructionCount);
    for (unsigned i = 0; i < instructionCount; ++i)
        WriteValue(instructions[i]);
    // The chunk is named by a handle of the client's dynamic VBO, which the
    // caller's later draws of it carry; the worker's jobs fill the real chunk.
    if (chunk != nullptr)
        *chunk = GetDynamicVBO().AllocateHandle();
    WriteValue<uint32_t>((uint32_t)topology);
    WriteValue(chunk != nullptr ? *chunk : DynamicVBOChunkHandle());
    Submit();
}

void GfxDeviceClient::PutGeometryJobFence(UniqueSmallID fence)
{
    // Callers take their fences from this device's generator, so the real
    // device's tasks are reached directly (its own generator never saw them).
    if (!m_GeometryJobIDs.Exists(fence))
        return;
    m_GeometryJobIDs.DestroyID(fence);
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->GetGeometryJobTasks().PutGeometryJobFence(*m_RealDevice, fence & UniqueIDGenerator::kIndexMask);
        return;
    }
    Write(kGfxCmd_PutGeometryJobFence);
    WriteValue<uint32_t>(fence & 0xFFFFFF);
}

void GfxDeviceClient::EndGeometryJobFrame()
{
    m_GeometryJobIDs.DestroyAllIndices();
    if (!m_Threaded)
    {
        CLIENT_DIRECT(EndGeometryJobFrame());
        return;
    }
    Write(kGfxCmd_EndGeometryJobFrame);
    Submit();
}

void GfxDeviceClient::AddStaticBatchStats(unsigned triangles, unsigned vertices, unsigned meshes)
{
    if (!m_Threaded)
    {
        CLIENT_DIRECT(AddStaticBatchStats(triangles, vertices, meshes));
        return;
    }
    Write(kGfxCmd_AddStaticBatchStats);
    WriteValue<uint32_t>(triangles);
    WriteValue<uint32_t>(vertices);
    WriteValue<uint32_t>(meshes);
}

void GfxDeviceClient::BeginDynamicBatching(const ChannelAssigns& shaderChannels, unsigned channelMask, unsigned stride, VertexDeclaration* vertexDecl,
                                           size_t maxVertices, size_t maxIndices, GfxPrimitiveType topology)
{
    if (!m_Threaded)
    {
        CLIENT_DIRECT(BeginDynamicBatching(shaderChannels, channelMask, stride, Real(vertexDecl), maxVertices, maxIndices, topology));
        return;
    }
    GfxCmdBeginDynamicBatching record = {};
    record.channels = shaderChannels;
    record.channelMask = channelMask;
    record.stride = stride;
    record.vertexDecl = vertexDecl;
    record.maxVertices = maxVertices;
    record.maxIndices = maxIndices;
    record.topology = (uint32_t)topology;
    Write(kGfxCmd_BeginDynamicBatching);
    WriteValue(record);
}

void GfxDeviceClient::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, unsigned firstVertex, unsigned vertexCount,
                                       const unsigned short* indices, unsigned indexCount, GfxTransformVerticesFlags flags)
{
    if (!m_Threaded)
    {
        CLIENT_DIRECT(DynamicBatchMesh(matrix, vertices, firstVertex, vertexCount, indices, indexCount, flags));
        return;
    }
    GfxCmdDynamicBatchMesh record = {};
    record.matrix = matrix;
    record.vertices = vertices;
    record.firstVertex = firstVertex;
    record.vertexCount = vertexCount;
    record.indices = indices;
    record.indexCount = indexCount;
    record.transformFlags = (uint32_t)flags;
    Write(kGfxCmd_DynamicBatchMesh);
    WriteValue(record);
    Submit();
}

void GfxDeviceClient::EndDynamicBatching(TransformType transformType)
{
    if (!m_Threaded)
    {
        CLIENT_DIRECT(EndDynamicBatching(transformType));
        return;
    }
    Write(kGfxCmd_EndDynamicBatching);
    WriteValue<uint32_t>((uint32_t)transformType);
    Submit();
}

void GfxDeviceClient::AddBatchingStats(int batchedTris, int batchedVerts, int batchedCalls)
{
    if (!m_Threaded)
    {
        CLIENT_DIRECT(AddBatchingStats(batchedTris, batchedVerts, batchedCalls));
        return;
    }
    Write(kGfxCmd_AddBatchingStats);
    WriteValue<int32_t>(batchedTris);
    WriteValue<int32_t>(batchedVerts);
    WriteValue<int32_t>(batchedCalls);
}

void GfxDeviceClient::AddSetPassStat()
{
    if (m_Threaded)
        Write(kGfxCmd_AddSetPassStat);
    else
        CLIENT_DIRECT(AddSetPassStat());
}

void GfxDeviceClient::ReleaseSharedMeshData(SharedMeshData* data)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->ReleaseSharedMeshData(data);
        else
            GfxDevice::ReleaseSharedMeshData(data);
        return;
    }
    Write(kGfxCmd_ReleaseSharedMeshData);
    WriteValue(data);
}

void GfxDeviceClient::ReleaseSharedTextureData(SharedTextureData* data)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->ReleaseSharedTextureData(data);
        else
            GfxDevice::ReleaseSharedTextureData(data);
        return;
    }
    Write(kGfxCmd_ReleaseSharedTextureData);
    WriteValue(data);
}

void GfxDeviceClient::ReleaseAsyncCommandHeader(GfxDeviceAsyncCommand::Arg* header)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->ReleaseAsyncCommandHeader(header);
        else
            GfxDevice::ReleaseAsyncCommandHeader(header);
        return;
    }
    Write(kGfxCmd_ReleaseAsyncCommandHeader);
    WriteValue(header);
}

// ---------------------------------------------------------------- GPU skinning

GPUSkinPoseBuffer* GfxDeviceClient::CreateGPUSkinPoseBuffer()
{
    ThreadedGPUSkinPoseBuffer* buffer = ZUVEV_NEW_ALIGNED(ThreadedGPUSkinPoseBuffer, kMemGfxThread, 16)();
    if (m_Threaded)
    {
        Write(kGfxCmd_CreateGPUSkinPoseBuffer);
        WriteValue(buffer);
        Submit();
    }
    else if (m_RealDevice != nullptr)
        buffer->m_RealBuffer = m_RealDevice->CreateGPUSkinPoseBuffer();
    return buffer;
}

void GfxDeviceClient::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer)
{
    if (poseBuffer == nullptr)
        return;
    ThreadedGPUSkinPoseBuffer* threaded = static_cast<ThreadedGPUSkinPoseBuffer*>(poseBuffer);
    if (m_Threaded)
    {
        Write(kGfxCmd_DeleteGPUSkinPoseBuffer);
        WriteValue(threaded);
        Submit();
        return;
    }
    if (m_RealDevice != nullptr && threaded->m_RealBuffer != nullptr)
        m_RealDevice->DeleteGPUSkinPoseBuffer(threaded->m_RealBuffer);
    ZUVEV_DELETE(threaded, kMemGfxThread);
}

void GfxDeviceClient::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int boneCount)
{
    ThreadedGPUSkinPoseBuffer* threaded = static_cast<ThreadedGPUSkinPoseBuffer*>(poseBuffer);
    threaded->SetBoneCount(boneCount);
    if (m_Threaded)
    {
        Write(kGfxCmd_UpdateSkinPoseBuffer);
        WriteValue(threaded);
        WriteValue<int32_t>(boneCount);
        ThreadedCommandStream::WriteData(*m_CommandQueue, boneMatrices, boneCount > 0 ? sizeof(Matrix4x4f) * (size_t)boneCount : 0, false);
        return;
    }
    if (m_RealDevice != nullptr && threaded->m_RealBuffer != nullptr)
        m_RealDevice->UpdateSkinPoseBuffer(threaded->m_RealBuffer, boneMatrices, boneCount);
}

void GfxDeviceClient::SkinOnGPU(const VertexStreamSource& sourceMesh, GfxBuffer* skinBuffer, GPUSkinPoseBuffer* poseBuffer, GfxBuffer* destBuffer,
                                int vertexCount, int bonesPerVertex, unsigned channelMask, bool lastThisFrame)
{
    if (m_Threaded)
    {
        GfxCmdSkinOnGPU record = {};
        record.sourceMesh = sourceMesh;
        record.skinBuffer = skinBuffer;
        record.poseBuffer = poseBuffer;
        record.destBuffer = destBuffer;
        record.vertexCount = vertexCount;
        record.bonesPerVertex = bonesPerVertex;
        record.channelMask = channelMask;
        record.lastThisFrame = lastThisFrame ? 1 : 0;
        Write(kGfxCmd_SkinOnGPU);
        WriteValue(record);
        Submit();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    VertexStreamSource source = sourceMesh;
    source.buffer = Real(sourceMesh.buffer);
    GPUSkinPoseBuffer* realPose = poseBuffer != nullptr ? static_cast<ThreadedGPUSkinPoseBuffer*>(poseBuffer)->m_RealBuffer : nullptr;
    m_RealDevice->SkinOnGPU(source, Real(skinBuffer), realPose, Real(destBuffer), vertexCount, bonesPerVertex, channelMask, lastThisFrame);
}

// ---------------------------------------------------------------- render targets and surfaces

void GfxDeviceClient::SetRenderTargets(const GfxRenderTargetSetup& targets)
{
    m_Targets.Set(targets, m_Stats.m_Measuring);
    m_ActiveCubemapFace = targets.cubemapFace;
    if (m_Serialize)
    {
        Write(kGfxCmd_SetRenderTargets);
        WriteValue(targets);
        Submit();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    GfxRenderTargetSetup real = targets;
    RenderSurfaceBase* backColor = m_RealDevice->GetBackBufferColorSurface().object;
    RenderSurfaceBase* backDepth = m_RealDevice->GetBackBufferDepthSurface().object;
    for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
    {
        if (i >= targets.colorCount)
        {
            real.color[i] = nullptr;
            continue;
        }
        RenderSurfaceBase* surface = Real(targets.color[i]);
        real.color[i] = surface != nullptr ? surface : backColor;
    }
    RenderSurfaceBase* depth = Real(targets.depth);
    real.depth = depth != nullptr ? depth : backDepth;
    m_RealDevice->SetRenderTargets(real);
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceHandle srcHandle, RenderSurfaceHandle dstHandle)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_ResolveColorSurface);
        WriteValue(srcHandle.object);
        WriteValue(dstHandle.object);
    }
    else
        CLIENT_DIRECT(ResolveColorSurface(Real(srcHandle), Real(dstHandle)));
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_ResolveDepthIntoTexture);
        WriteValue(colorHandle.object);
        WriteValue(depthHandle.object);
    }
    else
        CLIENT_DIRECT(ResolveDepthIntoTexture(Real(colorHandle), Real(depthHandle)));
}

void GfxDeviceClient::DiscardContents(RenderSurfaceHandle& surface)
{
    if (!surface.IsValid())
        return;
    Client(surface.object)->state = kClientSurfaceUnused;
    if (m_Serialize)
    {
        Write(kGfxCmd_DiscardContents);
        WriteValue(surface.object);
        return;
    }
    RenderSurfaceHandle real = Real(surface);
    CLIENT_DIRECT(DiscardContents(real));
}

void GfxDeviceClient::IgnoreNextUnresolveOnRS(RenderSurfaceHandle surface)
{
    if (surface.IsValid())
        Client(surface.object)->state = kClientSurfaceUnused;
}

void GfxDeviceClient::SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_SetBackBufferColorDepthSurface);
        WriteValue(color);
        WriteValue(depth);
        Submit();
    }
    else
        CLIENT_DIRECT(SetBackBufferColorDepthSurface(Real(color), Real(depth)));
    GfxDevice::SetBackBufferColorDepthSurface(color, depth);
}

RenderSurfaceBase* GfxDeviceClient::AllocRenderSurface(bool colorSurface)
{
    ClientDeviceRenderSurface* surface = AllocClientRenderSurface(colorSurface);
    if (m_Serialize)
    {
        Write(kGfxCmd_AllocRenderSurface);
        WriteValue(surface);
        WriteValue<uint32_t>(colorSurface ? 1u : 0u);
    }
    else if (m_RealDevice != nullptr)
        surface->internalHandle = m_RealDevice->AllocRenderSurface(colorSurface);
    return surface;
}

void GfxDeviceClient::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    if (m_Serialize)
    {
        // The worker deallocates the real surface, then frees this one.
        Write(kGfxCmd_DeallocRenderSurface);
        WriteValue(surface);
        return;
    }
    if (m_RealDevice != nullptr && Real(surface) != nullptr)
        m_RealDevice->DeallocRenderSurface(Real(surface));
    FreeClientRenderSurface(Client(surface));
}

bool GfxDeviceClient::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, RenderTextureFormat format)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_CreateColorRenderSurfacePlatform);
        WriteValue(surface);
        WriteValue<uint32_t>((uint32_t)format);
        // The description as it is now: the caller goes on changing the
        // surface (its load and store actions) while the worker creates it.
        WriteValue(*static_cast<const RenderSurfaceBase*>(surface));
        return true;
    }
    RenderSurfaceBase* real = Real(surface);
    if (m_RealDevice == nullptr || real == nullptr)
        return false;
    *real = *static_cast<RenderSurfaceBase*>(surface);
    return m_RealDevice->CreateColorRenderSurfacePlatform(real, format);
}

bool GfxDeviceClient::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, DepthBufferFormat format)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_CreateDepthRenderSurfacePlatform);
        WriteValue(surface);
        WriteValue<uint32_t>((uint32_t)format);
        // The description as it is now: the caller goes on changing the
        // surface (its load and store actions) while the worker creates it.
        WriteValue(*static_cast<const RenderSurfaceBase*>(surface));
        return true;
    }
    RenderSurfaceBase* real = Real(surface);
    if (m_RealDevice == nullptr || real == nullptr)
        return false;
    *real = *static_cast<RenderSurfaceBase*>(surface);
    return m_RealDevice->CreateDepthRenderSurfacePlatform(real, format);
}

void GfxDeviceClient::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_DestroyRenderSurfacePlatform);
        WriteValue(surface);
    }
    else if (Real(surface) != nullptr)
        CLIENT_DIRECT(DestroyRenderSurfacePlatform(Real(surface)));
}

void GfxDeviceClient::CopyRenderSurfaceDesc(RenderSurfaceBase* dst, const RenderSurfaceBase* src)
{
    CopyClientRenderSurfaceDesc(*Client(dst), *static_cast<const ClientDeviceRenderSurface*>(src));
    if (m_Serialize)
    {
        Write(kGfxCmd_CopyRenderSurfaceDesc);
        WriteValue(dst);
        WriteValue(src);
    }
    else if (Real(dst) != nullptr && Real(const_cast<RenderSurfaceBase*>(src)) != nullptr)
        CLIENT_DIRECT(CopyRenderSurfaceDesc(Real(dst), Real(const_cast<RenderSurfaceBase*>(src))));
}

bool GfxDeviceClient::IsRenderTargetConfigValid(unsigned width, unsigned height, RenderTextureFormat colorFormat, DepthBufferFormat depthFormat)
{
    return m_RealDevice != nullptr ? m_RealDevice->IsRenderTargetConfigValid(width, height, colorFormat, depthFormat)
                                   : GfxDevice::IsRenderTargetConfigValid(width, height, colorFormat, depthFormat);
}

void GfxDeviceClient::SetSurfaceFlags(RenderSurfaceHandle surface, unsigned flags, unsigned keepFlags)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_SetSurfaceFlags);
        WriteValue(GfxCmdSetSurfaceFlags{ surface.object, flags, keepFlags });
    }
    else
        CLIENT_DIRECT(SetSurfaceFlags(Real(surface), flags, keepFlags));
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_GrabIntoRenderTexture);
        WriteValue(GfxCmdGrabIntoRenderTexture{ color.object, depth.object, x, y, width, height });
        Submit();
    }
    else
        CLIENT_DIRECT(GrabIntoRenderTexture(Real(color), Real(depth), x, y, width, height));
}

// ---------------------------------------------------------------- textures

void GfxDeviceClient::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture, TextureDimension dim)
{
    if (m_Serialize)
    {
        GfxCmdRegisterNativeTexture record = {};
        record.texture = texture;
        record.nativeTexture = nativeTexture;
        record.dimension = (uint32_t)dim;
        Write(kGfxCmd_RegisterNativeTexture);
        WriteValue(record);
        Submit();
    }
    else
        CLIENT_DIRECT(RegisterNativeTexture(texture, nativeTexture, dim));
}

void GfxDeviceClient::UnregisterNativeTexture(TextureID texture)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_UnregisterNativeTexture);
        WriteValue<uint32_t>((uint32_t)texture);
        Submit();
    }
    else
        CLIENT_DIRECT(UnregisterNativeTexture(texture));
}

void GfxDeviceClient::WriteUploadData(const unsigned char* data, int size, bool byReference)
{
    ThreadedCommandStream::WriteData(*m_CommandQueue, data, size > 0 ? (size_t)size : 0, byReference);
}

void GfxDeviceClient::UploadTexture2D(TextureID texture, TextureDimension dimension, const unsigned char* srcData, int srcSize, int width, int height,
                                      TextureFormat format, int mipCount, unsigned uploadFlags, TextureUsageMode usageMode, TextureColorSpace colorSpace)
{
    if (!m_Threaded && !m_Serialize)
    {
        CLIENT_DIRECT(UploadTexture2D(texture, dimension, srcData, srcSize, width, height, format, mipCount, uploadFlags, usageMode, colorSpace));
        return;
    }
    MarkOneShot();
    GfxCmdUploadTexture2D record = { texture, (uint32_t)dimension, srcSize, width, height, (uint32_t)format, mipCount, uploadFlags,
                                     (uint32_t)usageMode, (uint32_t)colorSpace };
    Write(kGfxCmd_UploadTexture2D);
    WriteValue(record);
    WriteUploadData(srcData, srcSize, (uploadFlags & 1) != 0);
}

void GfxDeviceClient::UploadTextureSubData2D(TextureID texture, const unsigned char* srcData, int srcSize, int mipLevel, int x, int y, int width,
                                             int height, TextureFormat format, TextureColorSpace colorSpace)
{
    if (!m_Threaded && !m_Serialize)
    {
        CLIENT_DIRECT(UploadTextureSubData2D(texture, srcData, srcSize, mipLevel, x, y, width, height, format, colorSpace));
        return;
    }
    MarkOneShot();
    GfxCmdUploadTextureSubData2D record = { texture, srcSize, mipLevel, x, y, width, height, (uint32_t)format, (uint32_t)colorSpace };
    Write(kGfxCmd_UploadTextureSubData2D);
    WriteValue(record);
    WriteUploadData(srcData, srcSize, false);
}

void GfxDeviceClient::UploadTextureCube(TextureID texture, const unsigned char* srcData, int srcSize, int faceDataSize, int size, TextureFormat format,
                                        int mipCount, unsigned uploadFlags, TextureColorSpace colorSpace)
{
    if (!m_Threaded && !m_Serialize)
    {
        CLIENT_DIRECT(UploadTextureCube(texture, srcData, srcSize, faceDataSize, size, format, mipCount, uploadFlags, colorSpace));
        return;
    }
    MarkOneShot();
    GfxCmdUploadTextureCube record = { texture, srcSize, faceDataSize, size, (uint32_t)format, mipCount, uploadFlags, (uint32_t)colorSpace };
    Write(kGfxCmd_UploadTextureCube);
    WriteValue(record);
    WriteUploadData(srcData, srcSize, (uploadFlags & 1) != 0);
}

void GfxDeviceClient::UploadTexture3D(TextureID texture, const unsigned char* srcData, int srcSize, int width, int height, int depth,
                                      TextureFormat format, int mipCount, unsigned uploadFlags)
{
    if (!m_Threaded && !m_Serialize)
    {
        CLIENT_DIRECT(UploadTexture3D(texture, srcData, srcSize, width, height, depth, format, mipCount, uploadFlags));
        return;
    }
    MarkOneShot();
    GfxCmdUploadTexture3D record = { texture, srcSize, width, height, depth, (uint32_t)format, mipCount, uploadFlags };
    Write(kGfxCmd_UploadTexture3D);
    WriteValue(record);
    WriteUploadData(srcData, srcSize, (uploadFlags & 1) != 0);
}

void GfxDeviceClient::DeleteTexture(TextureID texture)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_DeleteTexture);
        WriteValue<uint32_t>((uint32_t)texture);
    }
    else
        CLIENT_DIRECT(DeleteTexture(texture));
}

std::pair<int, int> GfxDeviceClient::CreateSparseTexture(TextureID texture, int width, int height, TextureFormat format, int mipCount,
                                                         TextureColorSpace colorSpace)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            return m_RealDevice->CreateSparseTexture(texture, width, height, format, mipCount, colorSpace);
        return GfxDevice::CreateSparseTexture(texture, width, height, format, mipCount, colorSpace);
    }
    MarkOneShot();
    GfxCmdSparseTextureInfo result = { 1, 1 };
    Write(kGfxCmd_CreateSparseTexture);
    WriteValue(GfxCmdCreateSparseTexture{ texture, width, height, (uint32_t)format, mipCount, (uint32_t)colorSpace, &result });
    SubmitAndWait();
    return std::make_pair(result.tileWidth, result.tileHeight);
}

void GfxDeviceClient::UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mip, const unsigned char* srcData, int srcSize, int srcPitch)
{
    if (!m_Serialize)
    {
        CLIENT_DIRECT(UploadSparseTextureTile(texture, tileX, tileY, mip, srcData, srcSize, srcPitch));
        return;
    }
    MarkOneShot();
    // A null pointer comes only with size 0.
    const int size = srcData != nullptr ? srcSize : 0;
    Write(kGfxCmd_UploadSparseTextureTile);
    WriteValue(GfxCmdUploadSparseTextureTile{ texture, tileX, tileY, mip, size, srcPitch });
    if (size != 0)
        WriteUploadData(srcData, size, false);
}

// ---------------------------------------------------------------- frames

GfxDevice::PresentMode GfxDeviceClient::GetPresentMode()
{
    if (m_Threaded)
        return 1;
    return m_RealDevice != nullptr ? m_RealDevice->GetPresentMode() : 0;
}

void GfxDeviceClient::BeginFrame()
{
    m_InsideFrame = true;
    if (m_Serialize)
    {
        // At most one presented frame ahead of the render thread.
        if (m_FramePending && m_Worker != nullptr && m_Worker->IsThreaded())
            m_Worker->WaitForEvent(GfxDeviceWorker::kEventTypePresent);
        m_FramePending = false;
        Write(kGfxCmd_BeginFrame);
    }
    else
        CLIENT_DIRECT(BeginFrame());
    if (m_RealDevice != nullptr)
        m_CurrentGPU = m_RealDevice->GetCurrentGPU();
}

void GfxDeviceClient::EndFrame()
{
    if (!m_InsideFrame)
        return;
    m_InsideFrame = false;
    if (m_Serialize)
        Write(kGfxCmd_EndFrame);
    else
        CLIENT_DIRECT(EndFrame());
}

void GfxDeviceClient::PresentFrame(const ChannelAssigns* channels)
{
    m_ClientBackBufferColor->state = kClientSurfaceUnused;
    m_ClientBackBufferDepth->state = kClientSurfaceUnused;
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->PresentFrame(channels);
        return;
    }
    const bool wasPending = m_FramePending;
    m_FramePending = true;
    ++m_PresentCount;
    GfxCmdPresentFrame record = {};
    record.noFramePending = wasPending ? 0 : 1;
    record.hasAssigns = channels != nullptr ? 1 : 0;
    record.presentCount = m_PresentCount;
    Write(kGfxCmd_PresentFrame);
    WriteValue(record);
    if (channels != nullptr)
        WriteValue(*channels);
    Submit();
}

void GfxDeviceClient::SwapDynamicVBOBuffers(unsigned frameIndex)
{
    if (m_Threaded)
    {
        Write(kGfxCmd_SwapDynamicVBOBuffers);
        WriteValue<uint32_t>(frameIndex);
        Submit();
    }
    else
        CLIENT_DIRECT(SwapDynamicVBOBuffers(frameIndex));
}

bool GfxDeviceClient::IsValidState()
{
    return m_RealDevice != nullptr ? m_RealDevice->IsValidState() : true;
}

bool GfxDeviceClient::HandleInvalidState()
{
    if (IsValidState())
        return true;
    CommonReloadResources(1);
    const bool wasInsideFrame = m_InsideFrame;
    if (wasInsideFrame)
        EndFrame();
    AcquireThreadOwnership();
    const bool recovered = m_RealDevice != nullptr && m_RealDevice->HandleInvalidState();
    ReleaseThreadOwnership();
    if (wasInsideFrame && recovered)
    {
        BeginFrame();
        return true;
    }
    return recovered;
}

void GfxDeviceClient::ResetDynamicResources()
{
    GfxDevice* real = GetUncheckedRealGfxDevice();
    if (real != nullptr && real != this)
        real->ResetDynamicResources();
}

void GfxDeviceClient::FinishRendering()
{
    TopLevelScope topLevel(*this);
    if (m_Serialize)
    {
        Write(kGfxCmd_FinishRendering);
        SubmitAndWait();
    }
    else
        CLIENT_DIRECT(FinishRendering());
}

unsigned GfxDeviceClient::InsertCPUFence()
{
    TopLevelScope topLevel(*this);
    if (!m_Threaded)
        return 0;
    Write(kGfxCmd_InsertCPUFence);
    Submit();
    return ++m_CPUFence;
}

unsigned GfxDeviceClient::GetNextCPUFence()
{
    return m_Threaded ? m_CPUFence + 1 : 0;
}

void GfxDeviceClient::WaitOnCPUFence(unsigned fence)
{
    if (!m_Threaded)
        return;
    // The signed difference stays right across the counter's wrap-around.
    if ((int32_t)(fence - m_CPUFence) > 0)
    {
        DebugStringToFile("CPU fence is invalid or very old!", 0, __FILE__, __LINE__, 1);
        return;
    }
    if (m_Worker != nullptr && m_Worker->IsThreaded())
        m_Worker->WaitOnCPUFence(fence);
}

void GfxDeviceClient::AcquireThreadOwnership()
{
    TopLevelScope topLevel(*this);
    if (!m_Threaded)
        return;
    if (m_ThreadOwnershipCount++ != 0)
        return;
    Write(kGfxCmd_AcquireThreadOwnership);
    SubmitAndWait();
    CLIENT_DIRECT(AcquireThreadOwnership());
    SetRealGfxDeviceThreadOwnership();
    m_Serialize = m_RecordingDepth > 0;
}

void GfxDeviceClient::ReleaseThreadOwnership()
{
    TopLevelScope topLevel(*this);
    if (!m_Threaded || m_ThreadOwnershipCount == 0)
        return;
    if (--m_ThreadOwnershipCount != 0)
        return;
    CLIENT_DIRECT(ReleaseThreadOwnership());
    m_Serialize = true;
    Write(kGfxCmd_ReleaseThreadOwnership);
    SubmitAndWait();
}

// ---------------------------------------------------------------- display lists

bool GfxDeviceClient::BeginRecording()
{
    if (m_RecordingDepth > 0)
    {
        ErrorString("BeginRecording while recording: display lists record one level only");
        return false;
    }
    DisplayListContext& recording = m_Contexts[1];
    std::copy(m_CurrentContext->shadersActive, m_CurrentContext->shadersActive + kShaderTypeCount, recording.shadersActive);
    recording.hasSetShaders = false;
    recording.stencilRef = 0;
    ++m_RecordingDepth;
    m_IsRecording = true;
    m_CurrentContext = &recording;
    m_CommandQueue = recording.commandQueue;
    m_Serialize = true;
    return true;
}

bool GfxDeviceClient::EndRecording(GfxDisplayList** outList, const ShaderPropertySheet& properties)
{
    *outList = nullptr;
    if (m_RecordingDepth == 0)
    {
        ErrorString("EndRecording without BeginRecording");
        return false;
    }
    Write(kGfxCmd_DisplayListEnd);
    DisplayListContext& recording = m_Contexts[1];
    const bool oneShot = recording.oneShot;
    ThreadedDisplayList* list = ZUVEV_NEW_ALIGNED(ThreadedDisplayList, kMemGfxDevice, 16)(
        recording.commandQueue->GetBuffer(), recording.commandQueue->GetCurrentSize(), recording);
    recording.Reset();
    --m_RecordingDepth;
    m_IsRecording = m_RecordingDepth > 0;
    // A thread that holds the real device keeps calling it directly.
    m_Serialize = m_RecordingDepth > 0 || (m_Threaded && m_ThreadOwnershipCount == 0);
    m_CurrentContext = &m_Contexts[0];
    m_CommandQueue = m_Threaded ? m_Contexts[0].commandQueue : nullptr;
    list->CallOn(*this, properties);
    if (oneShot)
    {
        list->Release(kMemGfxDevice);
        return false;
    }
    *outList = list;
    return true;
}

void GfxDeviceClient::UpdateShadersActive(const bool active[kShaderTypeCount])
{
    std::copy(active, active + kShaderTypeCount, m_CurrentContext->shadersActive);
}

void GfxDeviceClient::NoteCalledDisplayList(ThreadedDisplayList* list)
{
    m_Contexts[1].calledLists.push_back(list);
}

void GfxDeviceClient::SetStencilRefWhenStencilWasSkipped(int stencilRef)
{
    GfxDevice::SetStencilRefWhenStencilWasSkipped(stencilRef);
    m_CurrentContext->stencilRef = stencilRef;
}

// ---------------------------------------------------------------- immediate mode

void GfxDeviceClient::ImmediateVertex(float x, float y, float z)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_ImmediateVertex);
        WriteValue(Vector3f(x, y, z));
        Submit();
    }
    else
        CLIENT_DIRECT(ImmediateVertex(x, y, z));
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_ImmediateNormal);
        WriteValue(Vector3f(x, y, z));
    }
    else
        CLIENT_DIRECT(ImmediateNormal(x, y, z));
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_ImmediateColor);
        WriteValue(ColorRGBAf(r, g, b, a));
    }
    else
        CLIENT_DIRECT(ImmediateColor(r, g, b, a));
}

void GfxDeviceClient::ImmediateTexCoordAll(float x, float y, float z)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_ImmediateTexCoordAll);
        WriteValue(Vector3f(x, y, z));
    }
    else
        CLIENT_DIRECT(ImmediateTexCoordAll(x, y, z));
}

void GfxDeviceClient::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_ImmediateTexCoord);
        WriteValue<int32_t>(unit);
        WriteValue(Vector3f(x, y, z));
    }
    else
        CLIENT_DIRECT(ImmediateTexCoord(unit, x, y, z));
}

void GfxDeviceClient::ImmediateBegin(GfxPrimitiveType type, const ChannelAssigns* channels)
{
    if (m_Serialize)
    {
        GfxCmdImmediateBegin record = {};
        record.primitiveType = (uint32_t)type;
        record.hasAssigns = channels != nullptr ? 1 : 0;
        Write(kGfxCmd_ImmediateBegin);
        WriteValue(record);
        if (channels != nullptr)
            WriteValue(*channels);
        Submit();
    }
    else
        CLIENT_DIRECT(ImmediateBegin(type, channels));
}

void GfxDeviceClient::ImmediateEnd()
{
    if (m_Serialize)
    {
        Write(kGfxCmd_ImmediateEnd);
        Submit();
    }
    else
        CLIENT_DIRECT(ImmediateEnd());
}

// ---------------------------------------------------------------- readback

bool GfxDeviceClient::CaptureScreenshot(int left, int bottom, int width, int height, unsigned char* rgba32)
{
    TopLevelScope topLevel(*this);
    if (!m_Serialize)
        return m_RealDevice != nullptr && m_RealDevice->CaptureScreenshot(left, bottom, width, height, rgba32);
    uint8_t result = 0;
    Write(kGfxCmd_CaptureScreenshot);
    WriteValue(GfxCmdCaptureScreenshot{ left, bottom, width, height, rgba32, &result });
    SubmitAndWait();
    return result != 0;
}

bool GfxDeviceClient::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY)
{
    TopLevelScope topLevel(*this);
    if (!m_Serialize)
        return m_RealDevice != nullptr && m_RealDevice->ReadbackImage(image, left, bottom, width, height, destX, destY);
    uint8_t result = 0;
    Write(kGfxCmd_ReadbackImage);
    WriteValue(GfxCmdReadbackImage{ &image, left, bottom, width, height, destX, destY, &result });
    SubmitAndWait();
    return result != 0;
}

void GfxDeviceClient::SetActiveContext(void* context)
{
    TopLevelScope topLevel(*this);
    if (m_Serialize)
    {
        Write(kGfxCmd_SetActiveContext);
        WriteValue(context);
        SubmitAndWait();
    }
    else
        CLIENT_DIRECT(SetActiveContext(context));
}

// ---------------------------------------------------------------- statistics

void GfxDeviceClient::ResetFrameStats()
{
    m_Stats.ResetClientStats();
    if (m_Serialize)
        Write(kGfxCmd_ResetFrameStats);
    else
        CLIENT_DIRECT(ResetFrameStats());
}

void GfxDeviceClient::BeginFrameStats()
{
    m_ClientBackBufferColor->state = kClientSurfaceUnused;
    m_ClientBackBufferDepth->state = kClientSurfaceUnused;
    m_Stats.BeginFrameStats();
    if (m_Serialize)
    {
        m_CommandQueue->ResetWriteWaitTime();
        Write(kGfxCmd_BeginFrameStats);
    }
    else
        CLIENT_DIRECT(BeginFrameStats());
}

void GfxDeviceClient::EndFrameStats()
{
    m_Stats.EndClientFrameStats();
    if (m_Serialize)
    {
        // Time blocked on a full ring is not main-thread work.
        m_Stats.m_ClientFrameTime -= (float)m_CommandQueue->GetWriteWaitTime();
        Write(kGfxCmd_EndFrameStats);
    }
    else
        CLIENT_DIRECT(EndFrameStats());
}

void GfxDeviceClient::SaveDrawStats()
{
    m_SavedStats.CopyClientStats(m_Stats);
    if (m_Serialize)
        Write(kGfxCmd_SaveDrawStats);
    else
        CLIENT_DIRECT(SaveDrawStats());
}

void GfxDeviceClient::RestoreDrawStats()
{
    m_Stats.CopyClientStats(m_SavedStats);
    if (m_Serialize)
        Write(kGfxCmd_RestoreDrawStats);
    else
        CLIENT_DIRECT(RestoreDrawStats());
}

void GfxDeviceClient::SynchronizeStats()
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_Stats.CopyAllDrawStats(m_RealDevice->GetFrameStats());
        return;
    }
    if (m_Worker != nullptr)
        m_Worker->GetLastFrameStats(m_Stats);
    Write(kGfxCmd_SynchronizeStats);
}

void GfxDeviceClient::SetGlobalDepthBias(float bias, float slopeBias)
{
    GfxDevice::SetGlobalDepthBias(bias, slopeBias);
    if (m_Serialize)
    {
        Write(kGfxCmd_SetGlobalDepthBias);
        WriteValue(bias);
        WriteValue(slopeBias);
    }
    else
        CLIENT_DIRECT(SetGlobalDepthBias(bias, slopeBias));
}

// ---------------------------------------------------------------- names

void GfxDeviceClient::WriteName(GfxCommand command, void* object, const char* name)
{
    MarkOneShot();
    Write(command);
    WriteValue(GfxCmdSetObjectName{ object, ThreadedCommandStream::GetNameLength(name), 0 });
    ThreadedCommandStream::WriteName(*m_CommandQueue, name);
}

void GfxDeviceClient::SetTextureName(TextureID texture, const char* name)
{
    if (!m_Serialize)
    {
        CLIENT_DIRECT(SetTextureName(texture, name));
        return;
    }
    MarkOneShot();
    Write(kGfxCmd_SetTextureName);
    WriteValue(GfxCmdSetTextureName{ texture, ThreadedCommandStream::GetNameLength(name) });
    ThreadedCommandStream::WriteName(*m_CommandQueue, name);
}

void GfxDeviceClient::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (m_Serialize)
        WriteName(kGfxCmd_SetRenderSurfaceName, surface, name);
    else if (Real(surface) != nullptr)
        CLIENT_DIRECT(SetRenderSurfaceName(Real(surface), name));
}

void GfxDeviceClient::SetBufferName(GfxBuffer* buffer, const char* name)
{
    if (m_Serialize)
        WriteName(kGfxCmd_SetBufferName, buffer, name);
    else if (Real(buffer) != nullptr)
        CLIENT_DIRECT(SetBufferName(Real(buffer), name));
}

void GfxDeviceClient::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (m_Serialize)
        WriteName(kGfxCmd_SetGpuProgramName, program, name);
    else
        CLIENT_DIRECT(SetGpuProgramName(program, name));
}

// ---------------------------------------------------------------- queries of the real device

void GfxDeviceClient::WakeRenderThread()
{
    if (m_Threaded)
        m_Contexts[0].commandQueue->SendWriteSignal();
}

RenderTextureFormat GfxDeviceClient::GetDefaultRTFormat() const
{
    return m_RealDevice != nullptr ? m_RealDevice->GetDefaultRTFormat() : GfxDevice::GetDefaultRTFormat();
}

RenderTextureFormat GfxDeviceClient::GetDefaultHDRRTFormat() const
{
    return m_RealDevice != nullptr ? m_RealDevice->GetDefaultHDRRTFormat() : GfxDevice::GetDefaultHDRRTFormat();
}

void* GfxDeviceClient::GetNativeGfxDevice()
{
    if (m_RealDevice == nullptr)
        return nullptr;
    AcquireThreadOwnership();
    void* native = m_RealDevice->GetNativeGfxDevice();
    ReleaseThreadOwnership();
    return native;
}

intptr_t GfxDeviceClient::GetNativeTexturePointer(TextureID texture)
{
    if (m_RealDevice == nullptr)
        return 0;
    AcquireThreadOwnership();
    intptr_t native = m_RealDevice->GetNativeTexturePointer(texture);
    ReleaseThreadOwnership();
    return native;
}

int GfxDeviceClient::GetMultiGPUCount()
{
    return m_RealDevice != nullptr ? m_RealDevice->GetMultiGPUCount() : 1;
}

void GfxDeviceClient::InsertCustomMarker(int eventId)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_InsertCustomMarker);
        WriteValue<int32_t>(eventId);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->InsertCustomMarker(eventId);
    else
        GfxDevice::InsertCustomMarker(eventId);
}

void GfxDeviceClient::InsertCustomMarkerCallback(void (*callback)(int), int eventId)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_InsertCustomMarkerCallback);
        WriteValue(callback);
        WriteValue<int32_t>(eventId);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->InsertCustomMarkerCallback(callback, eventId);
    else
        GfxDevice::InsertCustomMarkerCallback(callback, eventId);
}

// ---------------------------------------------------------------- compute

void GfxDeviceClient::SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size)
{
    if (!m_Serialize)
    {
        CLIENT_DIRECT(SetComputeBufferData(buffer, data, size));
        return;
    }
    if (size > UINT32_MAX)
    {
        ErrorString("GfxDevice: compute buffer data of more than 4 GiB cannot be passed to the render thread");
        return;
    }
    MarkOneShot();
    Write(kGfxCmd_SetComputeBufferData);
    WriteValue<uint32_t>((uint32_t)buffer);
    WriteValue<uint64_t>(size);
    m_CommandQueue->WriteStreamingData(data, (uint32_t)size, 4, kGfxCmdStreamChunkSize);
}

void GfxDeviceClient::GetComputeBufferData(ComputeBufferID buffer, void* dest, size_t destSize)
{
    TopLevelScope topLevel(*this);
    if (!m_Serialize)
    {
        CLIENT_DIRECT(GetComputeBufferData(buffer, dest, destSize));
        return;
    }
    Write(kGfxCmd_GetComputeBufferData);
    WriteValue<uint32_t>((uint32_t)buffer);
    WriteValue<uint64_t>(destSize);
    WriteValue(dest);
    SubmitAndWait();
}

void GfxDeviceClient::CopyComputeBufferCount(ComputeBufferID src, ComputeBufferID dst, unsigned dstOffset)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_CopyComputeBufferCount);
        WriteValue<uint32_t>((uint32_t)src);
        WriteValue<uint32_t>((uint32_t)dst);
        WriteValue<uint32_t>(dstOffset);
    }
    else
        CLIENT_DIRECT(CopyComputeBufferCount(src, dst, dstOffset));
}

void GfxDeviceClient::SetRandomWriteTargetTexture(int index, TextureID texture)
{
    m_RandomWriteActive = true;
    if (m_Serialize)
    {
        Write(kGfxCmd_SetRandomWriteTargetTexture);
        WriteValue<int32_t>(index);
        WriteValue<uint32_t>((uint32_t)texture);
    }
    else
        CLIENT_DIRECT(SetRandomWriteTargetTexture(index, texture));
}

void GfxDeviceClient::SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer)
{
    m_RandomWriteActive = true;
    if (m_Serialize)
    {
        Write(kGfxCmd_SetRandomWriteTargetBuffer);
        WriteValue<int32_t>(index);
        WriteValue<uint32_t>((uint32_t)buffer);
    }
    else
        CLIENT_DIRECT(SetRandomWriteTargetBuffer(index, buffer));
}

void GfxDeviceClient::ClearRandomWriteTargets()
{
    m_RandomWriteActive = false;
    if (m_Serialize)
        Write(kGfxCmd_ClearRandomWriteTargets);
    else
        CLIENT_DIRECT(ClearRandomWriteTargets());
}

bool GfxDeviceClient::HasActiveRandomWriteTarget() const
{
    return GetGraphicsCaps().hasComputeShaders && m_RandomWriteActive;
}

ComputeProgramHandle GfxDeviceClient::CreateComputeProgram(const unsigned char* code, size_t codeSize)
{
    ClientDeviceComputeProgram* cell = ZUVEV_NEW_ALIGNED(ClientDeviceComputeProgram, kMemGfxThread, 16)();
    if (m_Serialize)
    {
        if (codeSize > UINT32_MAX)
            codeSize = 0;  // no real program comes of it; the cell stays empty
        MarkOneShot();
        Write(kGfxCmd_CreateComputeProgram);
        WriteValue(cell);
        WriteValue<uint64_t>(codeSize);
        m_CommandQueue->WriteStreamingData(code, (uint32_t)codeSize, 4, kGfxCmdStreamChunkSize);
    }
    else if (m_RealDevice != nullptr)
        cell->program = m_RealDevice->CreateComputeProgram(code, codeSize);
    return ComputeProgramHandle(cell);
}

void GfxDeviceClient::DestroyComputeProgram(ComputeProgramHandle& program)
{
    ClientDeviceComputeProgram* cell = static_cast<ClientDeviceComputeProgram*>(program.object);
    if (cell == nullptr)
        return;
    program = ComputeProgramHandle();
    if (m_Serialize)
    {
        // The worker destroys the real program and frees the cell.
        Write(kGfxCmd_DestroyComputeProgram);
        WriteValue(cell);
        return;
    }
    if (m_RealDevice != nullptr)
        m_RealDevice->DestroyComputeProgram(cell->program);
    ZUVEV_DELETE(cell, kMemGfxThread);
}

void GfxDeviceClient::ResolveComputeProgramResources(ComputeProgramHandle program, ComputeShaderKernel& kernel,
                                                     std::vector<ComputeShaderCB>& constantBuffers, std::vector<ComputeShaderParam>& uniforms,
                                                     bool preserveSlots)
{
    ClientDeviceComputeProgram* cell = static_cast<ClientDeviceComputeProgram*>(program.object);
    if (cell == nullptr)
        return;
    TopLevelScope topLevel(*this);
    if (m_Serialize)
    {
        GfxCmdResolveComputeProgramResources record = {};
        record.program = cell;
        record.kernel = &kernel;
        record.constantBuffers = &constantBuffers;
        record.uniforms = &uniforms;
        record.preserveSlots = preserveSlots ? 1 : 0;
        Write(kGfxCmd_ResolveComputeProgramResources);
        WriteValue(record);
        SubmitAndWait();
    }
    else
        CLIENT_DIRECT(ResolveComputeProgramResources(cell->program, kernel, constantBuffers, uniforms, preserveSlots));
}

void GfxDeviceClient::CreateComputeConstantBuffers(unsigned count, const unsigned* sizes, ConstantBufferHandle* outBuffers)
{
    for (unsigned i = 0; i < count; ++i)
    {
        ClientDeviceConstantBuffer* record = ZUVEV_NEW_ALIGNED(ClientDeviceConstantBuffer, kMemGfxThread, 16)();
        record->size = sizes[i];
        outBuffers[i] = ConstantBufferHandle(record);
    }
    if (m_Serialize)
    {
        Write(kGfxCmd_CreateComputeConstantBuffers);
        WriteValue<uint32_t>(count);
        for (unsigned i = 0; i < count; ++i)
            WriteValue(outBuffers[i].object);
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    for (unsigned first = 0; first < count; first += kClientConstantBufferBatch)
    {
        const unsigned batch = std::min(count - first, kClientConstantBufferBatch);
        ConstantBufferHandle real[kClientConstantBufferBatch];
        m_RealDevice->CreateComputeConstantBuffers(batch, sizes + first, real);
        for (unsigned i = 0; i < batch; ++i)
            static_cast<ClientDeviceConstantBuffer*>(outBuffers[first + i].object)->handle = real[i];
    }
}

void GfxDeviceClient::DestroyComputeConstantBuffers(unsigned count, ConstantBufferHandle* buffers)
{
    if (m_Serialize)
    {
        // The worker destroys the real buffers and frees the records.
        Write(kGfxCmd_DestroyComputeConstantBuffers);
        WriteValue<uint32_t>(count);
        for (unsigned i = 0; i < count; ++i)
            WriteValue(buffers[i].object);
    }
    else
    {
        for (unsigned first = 0; first < count; first += kClientConstantBufferBatch)
        {
            const unsigned batch = std::min(count - first, kClientConstantBufferBatch);
            ConstantBufferHandle real[kClientConstantBufferBatch];
            for (unsigned i = 0; i < batch; ++i)
            {
                ClientDeviceConstantBuffer* record = static_cast<ClientDeviceConstantBuffer*>(buffers[first + i].object);
                real[i] = record != nullptr ? record->handle : ConstantBufferHandle();
                if (record != nullptr)
                    ZUVEV_DELETE(record, kMemGfxThread);
            }
            CLIENT_DIRECT(DestroyComputeConstantBuffers(batch, real));
        }
    }
    for (unsigned i = 0; i < count; ++i)
        buffers[i] = ConstantBufferHandle();
}

void GfxDeviceClient::CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, unsigned flags)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_CreateComputeBuffer);
        WriteValue<uint32_t>((uint32_t)id);
        WriteValue<uint64_t>(count);
        WriteValue<uint64_t>(stride);
        WriteValue<uint32_t>(flags);
    }
    else
        CLIENT_DIRECT(CreateComputeBuffer(id, count, stride, flags));
}

void GfxDeviceClient::DestroyComputeBuffer(ComputeBufferID handle)
{
    if (handle == 0)
        return;
    if (m_Serialize)
    {
        Write(kGfxCmd_DestroyComputeBuffer);
        WriteValue<uint32_t>((uint32_t)handle);
    }
    else
        CLIENT_DIRECT(DestroyComputeBuffer(handle));
}

void GfxDeviceClient::UpdateComputeConstantBuffers(unsigned count, ConstantBufferHandle* buffers, unsigned dirtyMask, size_t dataSize,
                                                   const unsigned char* data, const unsigned* sizes, const unsigned* offsets, const int* bindPoints)
{
    if (count == 0)
        return;
    if (m_Serialize)
    {
        if (dataSize > UINT32_MAX)
        {
            ErrorString("GfxDevice: constant buffer data of more than 4 GiB cannot be passed to the render thread");
            return;
        }
        Write(kGfxCmd_UpdateComputeConstantBuffers);
        WriteValue<uint32_t>(count);
        WriteValue<uint32_t>(dirtyMask);
        for (unsigned i = 0; i < count; ++i)
        {
            WriteValue(buffers[i].object);
            WriteValue<uint32_t>(sizes[i]);
            WriteValue<uint32_t>(offsets[i]);
            WriteValue<int32_t>(bindPoints[i]);
        }
        WriteValue<uint64_t>(dataSize);
        m_CommandQueue->WriteStreamingData(data, (uint32_t)dataSize, 4, kGfxCmdStreamChunkSize);
        return;
    }
    for (unsigned first = 0; first < count; first += kClientConstantBufferBatch)
    {
        const unsigned batch = std::min(count - first, kClientConstantBufferBatch);
        ConstantBufferHandle real[kClientConstantBufferBatch];
        for (unsigned i = 0; i < batch; ++i)
        {
            const ClientDeviceConstantBuffer* record = static_cast<const ClientDeviceConstantBuffer*>(buffers[first + i].object);
            real[i] = record != nullptr ? record->handle : ConstantBufferHandle();
        }
        CLIENT_DIRECT(UpdateComputeConstantBuffers(batch, real, dirtyMask >> first, dataSize, data, sizes + first, offsets + first, bindPoints + first));
    }
}

void GfxDeviceClient::UpdateComputeResources(unsigned textureCount, const TextureID* textures, const TextureDimension* textureDims,
                                             const int* textureBindPoints, unsigned samplerCount, const unsigned* samplers, unsigned bufferCount,
                                             const ComputeBufferID* buffers, const int* bufferBindPoints, const ComputeBufferCounter* bufferCounters,
                                             unsigned randomWriteCount, const ComputeBufferID* randomWriteBuffers, const TextureID* randomWriteTextures,
                                             const TextureDimension* randomWriteDims, const int* randomWriteBindPoints,
                                             const ComputeBufferCounter* randomWriteCounters)
{
    if (!m_Serialize)
    {
        CLIENT_DIRECT(UpdateComputeResources(textureCount, textures, textureDims, textureBindPoints, samplerCount, samplers, bufferCount, buffers,
                                             bufferBindPoints, bufferCounters, randomWriteCount, randomWriteBuffers, randomWriteTextures, randomWriteDims,
                                             randomWriteBindPoints, randomWriteCounters));
        return;
    }
    Write(kGfxCmd_UpdateComputeResources);
    WriteValue<uint32_t>(textureCount);
    for (unsigned i = 0; i < textureCount; ++i)
    {
        WriteValue<uint32_t>((uint32_t)textures[i]);
        WriteValue<uint32_t>((uint32_t)textureDims[i]);
        WriteValue<int32_t>(textureBindPoints[i]);
    }
    WriteValue<uint32_t>(samplerCount);
    for (unsigned i = 0; i < samplerCount; ++i)
        WriteValue<uint32_t>(samplers[i]);
    WriteValue<uint32_t>(bufferCount);
    for (unsigned i = 0; i < bufferCount; ++i)
    {
        WriteValue<uint32_t>((uint32_t)buffers[i]);
        WriteValue<int32_t>(bufferBindPoints[i]);
        WriteValue(bufferCounters[i]);
    }
    WriteValue<uint32_t>(randomWriteCount);
    for (unsigned i = 0; i < randomWriteCount; ++i)
    {
        WriteValue<uint32_t>((uint32_t)randomWriteBuffers[i]);
        WriteValue<uint32_t>((uint32_t)randomWriteTextures[i]);
        WriteValue<uint32_t>((uint32_t)randomWriteDims[i]);
        WriteValue<int32_t>(randomWriteBindPoints[i]);
        WriteValue(randomWriteCounters[i]);
    }
}

void GfxDeviceClient::SetComputeProgram(void* program)
{
    ClientDeviceComputeProgram* cell = static_cast<ClientDeviceComputeProgram*>(program);
    if (cell == nullptr)
        return;
    if (m_Serialize)
    {
        Write(kGfxCmd_SetComputeProgram);
        WriteValue(cell);
    }
    else
        CLIENT_DIRECT(SetComputeProgram(cell->program.object));
}

void GfxDeviceClient::DispatchComputeProgram(ComputeProgramHandle program, unsigned threadGroupsX, unsigned threadGroupsY, unsigned threadGroupsZ)
{
    ClientDeviceComputeProgram* cell = static_cast<ClientDeviceComputeProgram*>(program.object);
    if (cell == nullptr)
        return;
    if (m_Serialize)
    {
        Write(kGfxCmd_DispatchComputeProgram);
        WriteValue(cell);
        WriteValue<uint32_t>(threadGroupsX);
        WriteValue<uint32_t>(threadGroupsY);
        WriteValue<uint32_t>(threadGroupsZ);
    }
    else
        CLIENT_DIRECT(DispatchComputeProgram(cell->program, threadGroupsX, threadGroupsY, threadGroupsZ));
}

void GfxDeviceClient::DrawNullGeometry(GfxPrimitiveType topology, int vertexCount, int instanceCount)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_DrawNullGeometry);
        WriteValue<uint32_t>((uint32_t)topology);
        WriteValue<int32_t>(vertexCount);
        WriteValue<int32_t>(instanceCount);
    }
    else
        CLIENT_DIRECT(DrawNullGeometry(topology, vertexCount, instanceCount));
}

void GfxDeviceClient::DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID bufferHandle, unsigned bufferOffset)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_DrawNullGeometryIndirect);
        WriteValue<uint32_t>((uint32_t)topology);
        WriteValue<uint32_t>((uint32_t)bufferHandle);
        WriteValue<uint32_t>(bufferOffset);
    }
    else
        CLIENT_DIRECT(DrawNullGeometryIndirect(topology, bufferHandle, bufferOffset));
}

// ---------------------------------------------------------------- stereo, displays, asynchronous uploads

void GfxDeviceClient::SetStereoTarget(StereoscopicEye eye)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_SetStereoTarget);
        WriteValue<uint32_t>((uint32_t)eye);
    }
    else
        CLIENT_DIRECT(SetStereoTarget(eye));
}

void GfxDeviceClient::BeginFrameVR(unsigned frame)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_BeginFrameVR);
        WriteValue<uint32_t>(frame);
    }
    else
        CLIENT_DIRECT(BeginFrameVR(frame));
}

void GfxDeviceClient::EndFrameVR(unsigned frame)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_EndFrameVR);
        WriteValue<uint32_t>(frame);
    }
    else
        CLIENT_DIRECT(EndFrameVR(frame));
}

void GfxDeviceClient::EndEyeVR(unsigned eye)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_EndEyeVR);
        WriteValue<uint32_t>(eye);
    }
    else
        CLIENT_DIRECT(EndEyeVR(eye));
}

bool GfxDeviceClient::SetDisplayTarget(unsigned displayId)
{
    if (!m_Serialize)
        return m_RealDevice != nullptr && m_RealDevice->SetDisplayTarget(displayId);
    Write(kGfxCmd_SetDisplayTarget);
    WriteValue<uint32_t>(displayId);
    Submit();
    return false;
}

void GfxDeviceClient::AsyncResourceUpload(int timeSliceMs, int bufferSizeMB)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_AsyncResourceUpload);
        WriteValue<int32_t>(timeSliceMs);
        WriteValue<int32_t>(bufferSizeMB);
        Submit();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->AsyncResourceUpload(timeSliceMs, bufferSizeMB);
}

void GfxDeviceClient::SyncAsyncResourceUpload(TextureID texture, AsyncFence fence, int bufferSizeMB)
{
    if (m_Serialize)
    {
        Write(kGfxCmd_SyncAsyncResourceUpload);
        WriteValue<uint32_t>((uint32_t)texture);
        WriteValue(fence);
        WriteValue<int32_t>(bufferSizeMB);
        Submit();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SyncAsyncResourceUpload(texture, fence, bufferSizeMB);
}

void GfxDeviceClient::CopyContextDataFrom(const GfxDevice* other)
{
    if (other == this || other == nullptr)
        return;
    m_BuiltinParamValues = other->GetBuiltinParamValues();
    m_Targets.Forget();
}

DynamicVBO* GfxDeviceClient::CreateDynamicVBO()
{
    return ZUVEV_NEW(ThreadedDynamicVBO, kMemGfxThread)(*this);
}

// ---------------------------------------------------------------- creation

GfxDevice* CreateClientGfxDevice(GfxDeviceRenderer renderer, unsigned flags)
{
    const bool deviceFlag = (flags & GfxDeviceClient::kFlagDeviceFlag) != 0;
    if ((flags & GfxDeviceClient::kFlagDirect) != 0)
        return CreateRealGfxDevice(renderer, deviceFlag);
    const bool threaded = (flags & GfxDeviceClient::kFlagThreaded) != 0;
    printf_console("GfxDevice: creating device client; threaded=%i\n", threaded ? 1 : 0);
    SetGfxThreadingMode(threaded ? kGfxThreadingModeThreaded : kGfxThreadingModeNonThreaded);
    GfxDeviceClient* client = ZUVEV_NEW_ALIGNED(GfxDeviceClient, kMemGfxDevice, alignof(GfxDeviceClient))(threaded, flags);
    if ((flags & GfxDeviceClient::kFlagNoRealDevice) != 0)
    {
        client->SetRealGfxDevice(nullptr);
        return client;
    }
    const bool runThread = (flags & (GfxDeviceClient::kFlagThreaded | GfxDeviceClient::kFlagWorkerWithoutThread)) == GfxDeviceClient::kFlagThreaded;
    GfxThreadableDevice* real = client->GetWorker()->Startup(renderer, runThread, deviceFlag);
    if (real == nullptr)
    {
        SetGfxThreadingMode(kGfxThreadingModeDirect);
        ZUVEV_DELETE(client, kMemGfxDevice);
        return nullptr;
    }
    client->SetRealGfxDevice(real);
    // The real device finishes its creation on this thread while the worker waits.
    client->AcquireThreadOwnership();
    real->OnDeviceCreated(false);
    client->ReleaseThreadOwnership();
    return client;
}
