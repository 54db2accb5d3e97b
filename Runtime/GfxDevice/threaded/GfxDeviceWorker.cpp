#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/threaded/ClientDeviceObjects.h"
#include "Runtime/GfxDevice/threaded/ThreadedCommandStream.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
    GfxDeviceWorker::RealDeviceMaker* s_RealDeviceMaker = nullptr;

    // Client devices handed to the render thread and given back by it.
    struct ClientDeviceLists
    {
        Mutex mutex;
        std::vector<GfxDevice*> reserved;
        std::vector<GfxDevice*> released;
    };
    ClientDeviceLists& GetClientDeviceLists()
    {
        static ClientDeviceLists s_Lists;
        return s_Lists;
    }

    template<typename T> const T& Read(ThreadedStreamBuffer& stream) { return *stream.ReadValueType<T>(); }
    bool ReadBool(ThreadedStreamBuffer& stream) { return Read<uint32_t>(stream) != 0; }

    GfxBuffer* RealBuffer(GfxBuffer* buffer) { return buffer != nullptr ? static_cast<ThreadedBuffer*>(buffer)->m_RealBuffer : nullptr; }
    RenderSurfaceBase* RealSurface(RenderSurfaceBase* surface)
    {
        return surface != nullptr ? static_cast<ClientDeviceRenderSurface*>(surface)->internalHandle : nullptr;
    }
    VertexDeclaration* RealDecl(VertexDeclaration* declaration)
    {
        return declaration != nullptr ? static_cast<ThreadedVertexDeclaration*>(declaration)->m_RealDecl : nullptr;
    }
    ComputeProgramHandle RealProgram(ClientDeviceComputeProgram* cell) { return cell != nullptr ? cell->program : ComputeProgramHandle(); }

    // The instructions with the client's buffers replaced by the real ones.
    void ToRealBuffers(GeometryJobInstruction* instructions, unsigned count)
    {
        for (unsigned i = 0; i < count; ++i)
        {
            instructions[i].vertexBuffer = RealBuffer(instructions[i].vertexBuffer);
            instructions[i].indexBuffer = RealBuffer(instructions[i].indexBuffer);
        }
    }

    const unsigned kMaxListEntries = 16;

    // The real state of the entry a creation command names, made from the
    // description the entry holds.
    template<typename Entry, typename RealState, typename Desc>
    void MakeRealState(ThreadedStreamBuffer& stream, GfxDevice& device, RealState* (GfxDevice::*create)(const Desc&))
    {
        Entry* entry = Read<Entry*>(stream);
        entry->internalState = (device.*create)(entry->sourceState);
    }
}

void GfxDeviceWorker::ReleaseTempBuffer()
{
    m_TempBuffer.clear();
    m_TempBuffer.shrink_to_fit();
}

void GfxDeviceWorker::SetRealDeviceMakerForTests(RealDeviceMaker* maker)
{
    s_RealDeviceMaker = maker;
}

void GfxDeviceWorker::ReserveClientDeviceForTests(GfxDevice* device)
{
    ClientDeviceLists& lists = GetClientDeviceLists();
    Mutex::AutoLock lock(lists.mutex);
    lists.reserved.push_back(device);
}

std::vector<GfxDevice*> GfxDeviceWorker::GetReservedClientDevicesForTests()
{
    ClientDeviceLists& lists = GetClientDeviceLists();
    Mutex::AutoLock lock(lists.mutex);
    return lists.reserved;
}

std::vector<GfxDevice*> GfxDeviceWorker::GetReleasedClientDevicesForTests()
{
    ClientDeviceLists& lists = GetClientDeviceLists();
    Mutex::AutoLock lock(lists.mutex);
    return lists.released;
}

void GfxDeviceWorker::ClearClientDeviceListsForTests()
{
    ClientDeviceLists& lists = GetClientDeviceLists();
    Mutex::AutoLock lock(lists.mutex);
    lists.reserved.clear();
    lists.released.clear();
}

void ReleaseClientDevice(GfxDevice* device)
{
    if (Thread::CurrentThreadIsMainThread())
        return;
    ClientDeviceLists& lists = GetClientDeviceLists();
    Mutex::AutoLock lock(lists.mutex);
    const std::vector<GfxDevice*>::iterator found = std::find(lists.reserved.begin(), lists.reserved.end(), device);
    if (found == lists.reserved.end())
        return;
    lists.released.push_back(device);
    lists.reserved.erase(found);
}

GfxDeviceWorker* CreateGfxDeviceWorker(int maxCallDepth, ThreadedStreamBuffer* commandQueue)
{
    return ZUVEV_NEW(GfxDeviceWorker, kMemGfxThread)(maxCallDepth, commandQueue);
}

GfxDeviceWorker::GfxDeviceWorker(int maxCallDepth, ThreadedStreamBuffer* commandQueue)
    : m_TempBuffer(kMemGfxThread), m_CommandQueue(commandQueue), m_MainCommandQueue(commandQueue), m_MaxCallDepth(maxCallDepth)
{
    m_FrameStats.ResetFrame();
    m_PlaybackCommandQueues.resize_initialized(maxCallDepth > 0 ? maxCallDepth : 0, nullptr);
    m_PlaybackDisplayLists.resize_initialized(m_PlaybackCommandQueues.size(), nullptr);
    for (ThreadedStreamBuffer*& queue : m_PlaybackCommandQueues)
        queue = ZUVEV_NEW_ALIGNED(ThreadedStreamBuffer, kMemGfxThread, 64)();
}

GfxDeviceWorker::~GfxDeviceWorker()
{
    if (m_WorkerThread != nullptr)
    {
        m_WorkerThread->WaitForExit(true);
        ZUVEV_DELETE(m_WorkerThread, kMemGfxThread);
    }
    if (m_Device != nullptr)
    {
        SetRealGfxDeviceThreadOwnership();
        DestroyRealGfxDevice();
        m_Device = nullptr;
    }
    // A list still being played (a worker told to quit inside one) loses the
    // reference its call added.
    for (ThreadedDisplayList*& list : m_PlaybackDisplayLists)
        if (list != nullptr)
            list->Release(kMemGfxDevice);
    for (ThreadedStreamBuffer*& queue : m_PlaybackCommandQueues)
        ZUVEV_DELETE(queue, kMemGfxThread);
}

bool GfxDeviceWorker::EnterDisplayList(ThreadedDisplayList* list)
{
    const int depth = m_CallDepth;
    if (depth + list->GetNestingDepth() > (int)m_PlaybackCommandQueues.size())
    {
        ErrorString("Display lists nest deeper than the render thread plays; the list is skipped");
        return false;
    }
    m_PlaybackDisplayLists[depth] = list;
    ThreadedStreamBuffer* queue = m_PlaybackCommandQueues[depth];
    queue->CreateReadOnly(list->GetData(), (uint32_t)list->GetSize());
    m_CommandQueue = queue;
    m_CallDepth = depth + 1;
    return true;
}

void GfxDeviceWorker::LeaveDisplayList()
{
    if (m_CallDepth == 0)
        return;  // an end without a call: nothing to return to
    const int depth = --m_CallDepth;
    if (m_PlaybackDisplayLists[depth] != nullptr)
    {
        m_PlaybackDisplayLists[depth]->Release(kMemGfxDevice);
        m_PlaybackDisplayLists[depth] = nullptr;
    }
    m_CommandQueue = depth >= 1 ? m_PlaybackCommandQueues[depth - 1] : m_MainCommandQueue;
}

void GfxDeviceWorker::CallImmediate(ThreadedDisplayList& list)
{
    list.AddRef();
    if (!EnterDisplayList(&list))
    {
        list.Release(kMemGfxDevice);
        return;
    }
    while (m_CallDepth > 0 && !m_Quit)
        RunCommand(*m_CommandQueue);
}

GfxThreadableDevice* GfxDeviceWorker::Startup(GfxDeviceRenderer renderer, bool threaded, bool deviceFlag)
{
    GfxThreadableDevice* device = s_RealDeviceMaker != nullptr ? s_RealDeviceMaker(renderer, deviceFlag)
                                                               : static_cast<GfxThreadableDevice*>(CreateRealGfxDevice(renderer, deviceFlag));
    if (device == nullptr)
        return nullptr;
    m_Device = device;
    SetRealGfxDevice(device);
    if (threaded)
    {
        m_WorkerThread = ZUVEV_NEW(Thread, kMemGfxThread)();
        m_WorkerThread->SetName("ZuvevGfxDeviceWorker");
        device->ReleaseThreadOwnership();
        m_WorkerThread->Run(&GfxDeviceWorker::RunGfxDeviceWorker, this, 0, GetDeviceWorkerProcessor());
        m_WorkerThread->SetPriority(GetDeviceWorkerPriority());
    }
    return device;
}

void* GfxDeviceWorker::RunGfxDeviceWorker(void* argument)
{
    GfxDeviceWorker* worker = static_cast<GfxDeviceWorker*>(argument);
    worker->m_Device->AcquireThreadOwnership();
    SetRealGfxDeviceThreadOwnership();
    worker->m_Device->OnDeviceCreated(true);
    worker->Run();
    return nullptr;
}

void GfxDeviceWorker::Run()
{
    while (!m_Quit)
        RunCommand(*m_CommandQueue);
}

void GfxDeviceWorker::WaitOnCPUFence(unsigned fence)
{
    while ((int32_t)(fence - (unsigned)m_CurrentCPUFence.load()) > 0)
        m_EventSemaphores[kEventTypeCPUFence].WaitForSignal();
}

void GfxDeviceWorker::GetLastFrameStats(GfxDeviceStats& stats)
{
    Mutex::AutoLock lock(m_StatsMutex);
    stats.CopyAllDrawStats(m_FrameStats);
}

void GfxDeviceWorker::RunCommandExt(int lastCommand, int command, ThreadedStreamBuffer& stream)
{
    char message[96];
    snprintf(message, sizeof(message), "Gfx command not handled: %d (Last command: %d)", command, lastCommand);
    DebugStringToFile(message, 0, __FILE__, __LINE__, 1);
}

const void* GfxDeviceWorker::ReadBufferData(ThreadedStreamBuffer& stream, size_t size, bool byReference)
{
    if (byReference)
    {
        const void* data = Read<const void*>(stream);
        stream.ReadReleaseData();
        return data;
    }
    if (m_CallDepth == 0 && size > stream.GetMaxNonStreamSize() && stream.GetMode() == ThreadedStreamBuffer::kModeThreaded)
        return ThreadedCommandStream::ReadData(stream, size, false, false, m_TempBuffer);
    stream.ReadReleaseData();
    return ThreadedCommandStream::ReadBlock(stream, size);
}

void GfxDeviceWorker::RunCommand(ThreadedStreamBuffer& stream)
{
    const uint32_t* idPointer = stream.ReadValueType<uint32_t>();
    if (idPointer == nullptr)
    {
        m_Quit = true;  // the stream cannot deliver: nothing more can be read in step
        return;
    }
    const uint32_t command = *idPointer;
    GfxThreadableDevice& device = *m_Device;
    bool release = false;
    switch (command)
    {
        case kGfxCmd_InvalidateState: device.InvalidateState(); break;
        case kGfxCmd_SetMaxBufferedFrames: device.SetMaxBufferedFrames(Read<int32_t>(stream)); break;
        case kGfxCmd_Clear:
        {
            const GfxCmdClear& clear = Read<GfxCmdClear>(stream);
            device.Clear(clear.clearFlags, clear.color, clear.depth, clear.stencil);
            release = true;
            break;
        }
        case kGfxCmd_SetUserBackfaceMode: device.SetUserBackfaceMode(ReadBool(stream)); break;
        case kGfxCmd_SetForceCullMode: device.SetForceCullMode((CullMode)Read<uint32_t>(stream)); break;
        case kGfxCmd_SetInvertProjectionMatrix: device.SetInvertProjectionMatrix(ReadBool(stream)); break;
        case kGfxCmd_RenderTargetBarrier: device.RenderTargetBarrier(); break;
        case kGfxCmd_CreateBlendState: MakeRealState<ClientDeviceBlendState>(stream, device, &GfxDevice::CreateBlendState); release = true; break;
        case kGfxCmd_CreateDepthState: MakeRealState<ClientDeviceDepthState>(stream, device, &GfxDevice::CreateDepthState); release = true; break;
        case kGfxCmd_CreateStencilState: MakeRealState<ClientDeviceStencilState>(stream, device, &GfxDevice::CreateStencilState); release = true; break;
        case kGfxCmd_CreateRasterState: MakeRealState<ClientDeviceRasterState>(stream, device, &GfxDevice::CreateRasterState); release = true; break;
        case kGfxCmd_SetBlendState:
        {
            const ClientDeviceBlendState* entry = Read<const ClientDeviceBlendState*>(stream);
            device.SetBlendState(entry != nullptr ? entry->internalState : nullptr);
            break;
        }
        case kGfxCmd_SetDepthState:
        {
            const ClientDeviceDepthState* entry = Read<const ClientDeviceDepthState*>(stream);
            device.SetDepthState(entry != nullptr ? entry->internalState : nullptr);
            break;
        }
        case kGfxCmd_SetStencilState:
        {
            const ClientDeviceStencilState* entry = Read<const ClientDeviceStencilState*>(stream);
            const int32_t reference = Read<int32_t>(stream);
            device.SetStencilState(entry != nullptr ? entry->internalState : nullptr, reference);
            break;
        }
        case kGfxCmd_SetRasterState:
        {
            const ClientDeviceRasterState* entry = Read<const ClientDeviceRasterState*>(stream);
            device.SetRasterState(entry != nullptr ? entry->internalState : nullptr);
            break;
        }
        case kGfxCmd_SetSRGBWrite: device.SetSRGBWrite(ReadBool(stream)); break;
        case kGfxCmd_SetWorldMatrix: device.SetWorldMatrix(Read<Matrix4x4f>(stream)); break;
        case kGfxCmd_SetViewMatrix: device.SetViewMatrix(Read<Matrix4x4f>(stream)); break;
        case kGfxCmd_SetProjectionMatrix: device.SetProjectionMatrix(Read<Matrix4x4f>(stream)); break;
        case kGfxCmd_SetLODFade: device.SetLODFade(Read<float>(stream)); break;
        case kGfxCmd_SetBackfaceMode: device.SetBackfaceMode((Read<uint32_t>(stream) & 0xFF) != 0); break;
        case kGfxCmd_SetViewport: device.SetViewport(Read<RectT<int>>(stream)); break;
        case kGfxCmd_SetScissorRect: device.SetScissorRect(Read<RectT<int>>(stream)); break;
        case kGfxCmd_DisableScissor: device.DisableScissor(); break;
        case kGfxCmd_SetTextures:
        {
            const ShaderType stage = (ShaderType)Read<uint32_t>(stream);
            const int32_t count = Read<int32_t>(stream);
            const size_t bytes = count > 0 ? sizeof(GfxTextureParam) * (size_t)count : 0;
            const GfxTextureParam* textures = static_cast<const GfxTextureParam*>(ThreadedCommandStream::ReadBlock(stream, bytes));
            device.SetTextures(stage, count > 0 ? count : 0, textures);
            break;
        }
        case kGfxCmd_SetTextureParams:
        {
            const GfxCmdSetTextureParams& p = Read<GfxCmdSetTextureParams>(stream);
            device.SetTextureParams(p.texture, (TextureDimension)p.dimension, (TextureFilterMode)p.filter, (TextureWrapMode)p.wrap, p.anisoLevel,
                                    p.mipBias, p.hasMipMap != 0, (TextureColorSpace)p.colorSpace, (ShadowSamplingMode)p.shadowSamplingMode);
            release = true;
            break;
        }
        case kGfxCmd_SetShaderPropertiesCopied:
        {
            const uint64_t size = Read<uint64_t>(stream);
            const uint8_t* bytes = static_cast<const uint8_t*>(ReadBufferData(stream, (size_t)size, false));
            ShaderPropertySheet* sheet = ZUVEV_NEW(ShaderPropertySheet, kMemShader)();
            if (bytes != nullptr && sheet->SerializeFromExternal(bytes, (size_t)size))
                device.SetShaderPropertiesCopied(*sheet);
            sheet->Release(kMemShader);
            break;
        }
        case kGfxCmd_SetShaderPropertiesShared:
        {
            ShaderPropertySheet* sheet = const_cast<ShaderPropertySheet*>(Read<const ShaderPropertySheet*>(stream));
            device.SetShaderPropertiesShared(*sheet);
            sheet->Release(kMemShader);
            break;
        }
        case kGfxCmd_CreateGpuProgram:
        {
            const GfxCmdCreateGpuProgram record = Read<GfxCmdCreateGpuProgram>(stream);
            dynamic_array<unsigned char> source(kMemDynamicArray);
            source.assign(record.data, record.data + record.dataSize);
            *record.result = device.CreateGpuProgram((ShaderGpuProgramType)record.programType, source, *record.output);
            std::atomic_thread_fence(std::memory_order_seq_cst);
            Signal();
            stream.ReadReleaseData();
            break;
        }
        case kGfxCmd_SetShaders:
        {
            const GfxCmdSetShaders record = Read<GfxCmdSetShaders>(stream);
            GpuProgram* programs[kShaderTypeCount];
            const GpuProgramParameters* params[kShaderTypeCount];
            const unsigned char* values[kShaderTypeCount] = {};
            for (int stage = 0; stage < kShaderTypeCount; ++stage)
            {
                programs[stage] = record.programs[stage];
                params[stage] = record.params[stage];
                if (programs[stage] == nullptr)
                    continue;
                const uint32_t size = Read<uint32_t>(stream);
                values[stage] = static_cast<const unsigned char*>(ThreadedCommandStream::ReadBlock(stream, size));
            }
            device.SetShadersThreadable(programs, params, values);
            break;
        }
        case kGfxCmd_DestroySubProgram: device.DestroySubProgram(Read<DadedoRoz::SubProgram*>(stream)); break;
        case kGfxCmd_SetConstantBufferInfo:
        {
            const int32_t id = Read<int32_t>(stream);
            device.SetConstantBufferInfo(id, Read<int32_t>(stream));
            break;
        }
        case kGfxCmd_EndGeometryJobFrame:
            device.GetGeometryJobTasks().EndGeometryJobFrame(device);
            release = true;
            break;
        case kGfxCmd_PutGeometryJobFence: device.GetGeometryJobTasks().PutGeometryJobFence(device, Read<uint32_t>(stream)); break;
        case kGfxCmd_ScheduleGeometryJobs:
        case kGfxCmd_ScheduleDynamicVBOGeometryJobs:
        {
            GeometryJobFunc* function = Read<GeometryJobFunc*>(stream);
            const uint32_t count = Read<uint32_t>(stream);
            dynamic_array<GeometryJobInstruction> instructions(kMemGfxThread);
            instructions.resize_uninitialized(count);
            for (uint32_t i = 0; i < count; ++i)
                instructions[i] = Read<GeometryJobInstruction>(stream);
            ToRealBuffers(instructions.data(), count);
            if (command == kGfxCmd_ScheduleGeometryJobs)
                device.GetGeometryJobTasks().ScheduleGeometryJobs(device, function, instructions.data(), count, false);
            else
            {
                const GfxPrimitiveType topology = (GfxPrimitiveType)Read<uint32_t>(stream);
                DynamicVBOChunkHandle chunk = Read<DynamicVBOChunkHandle>(stream);
                device.GetGeometryJobTasks().ScheduleDynamicVBOGeometryJobs(device, function, instructions.data(), count, topology, &chunk);
            }
            release = true;
            break;
        }
        case kGfxCmd_BeginDynamicBatching:
        {
            const GfxCmdBeginDynamicBatching& r = Read<GfxCmdBeginDynamicBatching>(stream);
            device.BeginDynamicBatching(r.channels, r.channelMask, r.stride, RealDecl(r.vertexDecl), (size_t)r.maxVertices, (size_t)r.maxIndices,
                                        (GfxPrimitiveType)r.topology);
            break;
        }
        case kGfxCmd_AddStaticBatchStats:
        {
            const uint32_t triangles = Read<uint32_t>(stream);
            const uint32_t vertices = Read<uint32_t>(stream);
            device.AddStaticBatchStats(triangles, vertices, Read<uint32_t>(stream));
            release = true;
            break;
        }
        case kGfxCmd_DynamicBatchMesh:
        {
            const GfxCmdDynamicBatchMesh& r = Read<GfxCmdDynamicBatchMesh>(stream);
            device.DynamicBatchMesh(r.matrix, r.vertices, r.firstVertex, r.vertexCount, r.indices, r.indexCount, (GfxTransformVerticesFlags)r.transformFlags);
            release = true;
            break;
        }
        case kGfxCmd_EndDynamicBatching:
            device.EndDynamicBatching((TransformType)Read<uint32_t>(stream));
            release = true;
            break;
        case kGfxCmd_AddBatchingStats:
        {
            const int32_t triangles = Read<int32_t>(stream);
            const int32_t vertices = Read<int32_t>(stream);
            device.AddBatchingStats(triangles, vertices, Read<int32_t>(stream));
            release = true;
            break;
        }
        case kGfxCmd_AddSetPassStat: device.AddSetPassStat(); break;
        case kGfxCmd_ReleaseSharedMeshData: device.ReleaseSharedMeshData(Read<SharedMeshData*>(stream)); break;
        case kGfxCmd_ReleaseSharedTextureData: device.ReleaseSharedTextureData(Read<SharedTextureData*>(stream)); break;
        case kGfxCmd_ReleaseAsyncCommandHeader: device.ReleaseAsyncCommandHeader(Read<GfxDeviceAsyncCommand::Arg*>(stream)); break;
        case kGfxCmd_CreateGPUSkinPoseBuffer:
        {
            ThreadedGPUSkinPoseBuffer* buffer = Read<ThreadedGPUSkinPoseBuffer*>(stream);
            buffer->m_RealBuffer = device.CreateGPUSkinPoseBuffer();
            break;
        }
        case kGfxCmd_DeleteGPUSkinPoseBuffer:
        {
            ThreadedGPUSkinPoseBuffer* buffer = Read<ThreadedGPUSkinPoseBuffer*>(stream);
            if (buffer->m_RealBuffer != nullptr)
                device.DeleteGPUSkinPoseBuffer(buffer->m_RealBuffer);
            ZUVEV_DELETE(buffer, kMemGfxThread);
            break;
        }
        case kGfxCmd_UpdateSkinPoseBuffer:
        {
            ThreadedGPUSkinPoseBuffer* buffer = Read<ThreadedGPUSkinPoseBuffer*>(stream);
            const int32_t count = Read<int32_t>(stream);
            const size_t bytes = count > 0 ? sizeof(Matrix4x4f) * (size_t)count : 0;
            const Matrix4x4f* matrices = static_cast<const Matrix4x4f*>(ReadBufferData(stream, bytes, false));
            if (buffer->m_RealBuffer != nullptr)
                device.UpdateSkinPoseBuffer(buffer->m_RealBuffer, matrices, count);
            break;
        }
        case kGfxCmd_SkinOnGPU:
        {
            const GfxCmdSkinOnGPU& r = Read<GfxCmdSkinOnGPU>(stream);
            VertexStreamSource source = r.sourceMesh;
            source.buffer = RealBuffer(source.buffer);
            GPUSkinPoseBuffer* pose = r.poseBuffer != nullptr ? static_cast<ThreadedGPUSkinPoseBuffer*>(r.poseBuffer)->m_RealBuffer : nullptr;
            device.SkinOnGPU(source, RealBuffer(r.skinBuffer), pose, RealBuffer(r.destBuffer), r.vertexCount, r.bonesPerVertex, r.channelMask,
                             r.lastThisFrame != 0);
            release = true;
            break;
        }
        case kGfxCmd_CreateColorRenderSurfacePlatform:
        case kGfxCmd_CreateDepthRenderSurfacePlatform:
        {
            ClientDeviceRenderSurface* surface = Read<ClientDeviceRenderSurface*>(stream);
            const uint32_t format = Read<uint32_t>(stream);
            const RenderSurfaceBase description = Read<RenderSurfaceBase>(stream);
            RenderSurfaceBase* real = surface->internalHandle;
            if (real != nullptr)
            {
                *real = description;
                const bool created = command == kGfxCmd_CreateColorRenderSurfacePlatform
                                         ? device.CreateColorRenderSurfacePlatform(real, (RenderTextureFormat)format)
                                         : device.CreateDepthRenderSurfacePlatform(real, (DepthBufferFormat)format);
                if (!created)
                {
                    real->flags |= kSurfaceCreateFailed;
                    surface->flags |= kSurfaceCreateFailed;
                }
            }
            release = true;
            break;
        }
        case kGfxCmd_DestroyRenderSurfacePlatform:
        {
            RenderSurfaceBase* real = RealSurface(Read<RenderSurfaceBase*>(stream));
            if (real != nullptr)
                device.DestroyRenderSurfacePlatform(real);
            release = true;
            break;
        }
        case kGfxCmd_DiscardContents:
        {
            RenderSurfaceHandle real(RealSurface(Read<RenderSurfaceBase*>(stream)));
            device.DiscardContents(real);
            release = true;
            break;
        }
        case kGfxCmd_SetRenderTargets:
        {
            GfxRenderTargetSetup setup = Read<GfxRenderTargetSetup>(stream);
            const int count = std::max(0, std::min<int>(setup.colorCount, kMaxSupportedRenderTargets));
            for (int i = 0; i < count; ++i)
            {
                RenderSurfaceBase* real = RealSurface(setup.color[i]);
                setup.color[i] = real != nullptr ? real : device.GetBackBufferColorSurface().object;
            }
            RenderSurfaceBase* depth = RealSurface(setup.depth);
            setup.depth = depth != nullptr ? depth : device.GetBackBufferDepthSurface().object;
            device.SetRenderTargets(setup);
            release = true;
            break;
        }
        case kGfxCmd_ResolveColorSurface:
        {
            RenderSurfaceBase* source = RealSurface(Read<RenderSurfaceBase*>(stream));
            RenderSurfaceBase* destination = RealSurface(Read<RenderSurfaceBase*>(stream));
            device.ResolveColorSurface(RenderSurfaceHandle(source), RenderSurfaceHandle(destination));
            release = true;
            break;
        }
        case kGfxCmd_ResolveDepthIntoTexture:
        {
            RenderSurfaceBase* color = RealSurface(Read<RenderSurfaceBase*>(stream));
            RenderSurfaceBase* depth = RealSurface(Read<RenderSurfaceBase*>(stream));
            device.ResolveDepthIntoTexture(RenderSurfaceHandle(color), RenderSurfaceHandle(depth));
            release = true;
            break;
        }
        case kGfxCmd_SetSurfaceFlags:
        {
            const GfxCmdSetSurfaceFlags& r = Read<GfxCmdSetSurfaceFlags>(stream);
            device.SetSurfaceFlags(RenderSurfaceHandle(RealSurface(r.surface)), r.flags, r.keepFlags);
            release = true;
            break;
        }
        case kGfxCmd_RegisterNativeTexture:
        {
            const GfxCmdRegisterNativeTexture& r = Read<GfxCmdRegisterNativeTexture>(stream);
            device.RegisterNativeTexture(r.texture, (intptr_t)r.nativeTexture, (TextureDimension)r.dimension);
            break;
        }
        case kGfxCmd_UnregisterNativeTexture: device.UnregisterNativeTexture((TextureID)Read<uint32_t>(stream)); break;
        case kGfxCmd_UploadTexture2D:
        {
            const GfxCmdUploadTexture2D r = Read<GfxCmdUploadTexture2D>(stream);
            const unsigned char* data = static_cast<const unsigned char*>(ReadBufferData(stream, r.dataSize > 0 ? (size_t)r.dataSize : 0, (r.uploadFlags & 1) != 0));
            device.UploadTexture2D(r.texture, (TextureDimension)r.dimension, data, r.dataSize, r.width, r.height, (TextureFormat)r.format, r.mipCount,
                                   r.uploadFlags, (TextureUsageMode)r.usageMode, (TextureColorSpace)r.colorSpace);
            stream.ReadReleaseData();
            ReleaseTempBuffer();
            break;
        }
        case kGfxCmd_UploadTextureSubData2D:
        {
            const GfxCmdUploadTextureSubData2D r = Read<GfxCmdUploadTextureSubData2D>(stream);
            const unsigned char* data = static_cast<const unsigned char*>(ReadBufferData(stream, r.dataSize > 0 ? (size_t)r.dataSize : 0, false));
            device.UploadTextureSubData2D(r.texture, data, r.dataSize, r.mipLevel, r.x, r.y, r.width, r.height, (TextureFormat)r.format,
                                          (TextureColorSpace)r.colorSpace);
            stream.ReadReleaseData();
            ReleaseTempBuffer();
            break;
        }
        case kGfxCmd_UploadTextureCube:
        {
            const GfxCmdUploadTextureCube r = Read<GfxCmdUploadTextureCube>(stream);
            const unsigned char* data = static_cast<const unsigned char*>(ReadBufferData(stream, r.dataSize > 0 ? (size_t)r.dataSize : 0, (r.uploadFlags & 1) != 0));
            device.UploadTextureCube(r.texture, data, r.dataSize, r.faceDataSize, r.size, (TextureFormat)r.format, r.mipCount, r.uploadFlags,
                                     (TextureColorSpace)r.colorSpace);
            stream.ReadReleaseData();
            ReleaseTempBuffer();
            break;
        }
        case kGfxCmd_UploadTexture3D:
        {
            const GfxCmdUploadTexture3D r = Read<GfxCmdUploadTexture3D>(stream);
            const unsigned char* data = static_cast<const unsigned char*>(ReadBufferData(stream, r.dataSize > 0 ? (size_t)r.dataSize : 0, (r.uploadFlags & 1) != 0));
            device.UploadTexture3D(r.texture, data, r.dataSize, r.width, r.height, r.depth, (TextureFormat)r.format, r.mipCount, r.uploadFlags);
            stream.ReadReleaseData();
            ReleaseTempBuffer();
            break;
        }
        case kGfxCmd_DeleteTexture:
            device.DeleteTexture((TextureID)Read<uint32_t>(stream));
            release = true;
            break;
        case kGfxCmd_CreateSparseTexture:
        {
            const GfxCmdCreateSparseTexture r = Read<GfxCmdCreateSparseTexture>(stream);
            const std::pair<int, int> tile = device.CreateSparseTexture(r.texture, r.width, r.height, (TextureFormat)r.format, r.mipCount,
                                                                        (TextureColorSpace)r.colorSpace);
            r.result->tileWidth = tile.first;
            r.result->tileHeight = tile.second;
            stream.ReadReleaseData();
            Signal();
            break;
        }
        case kGfxCmd_UploadSparseTextureTile:
        {
            const GfxCmdUploadSparseTextureTile r = Read<GfxCmdUploadSparseTextureTile>(stream);
            const unsigned char* data = r.dataSize > 0 ? static_cast<const unsigned char*>(ReadBufferData(stream, (size_t)r.dataSize, false)) : nullptr;
            device.UploadSparseTextureTile(r.texture, r.tileX, r.tileY, r.mip, data, r.dataSize, r.rowPitch);
            stream.ReadReleaseData();
            ReleaseTempBuffer();
            break;
        }
        case kGfxCmd_BeginFrame: device.BeginFrame(); break;
        case kGfxCmd_EndFrame: device.EndFrame(); break;
        case kGfxCmd_PresentFrame:
        {
            const GfxCmdPresentFrame r = Read<GfxCmdPresentFrame>(stream);
            if (r.hasAssigns != 0)
                device.PresentFrame(&Read<ChannelAssigns>(stream));
            else
                device.PresentFrame();
            if (r.noFramePending == 1)
                m_EventSemaphores[kEventTypePresent].Signal();
            release = true;
            break;
        }
        case kGfxCmd_HandleInvalidState:
        {
            uint8_t* result = Read<uint8_t*>(stream);
            *result = device.HandleInvalidState() ? 1 : 0;
            Signal();
            break;
        }
        case kGfxCmd_FinishRendering:
            device.FinishRendering();
            Signal();
            break;
        case kGfxCmd_InsertCPUFence:
            stream.ReadReleaseData();
            m_CurrentCPUFence.fetch_add(1);
            m_EventSemaphores[kEventTypeCPUFence].Signal();
            break;
        case kGfxCmd_ImmediateVertex:
        case kGfxCmd_ImmediateNormal:
        case kGfxCmd_ImmediateTexCoordAll:
        {
            const Vector3f& v = Read<Vector3f>(stream);
            if (command == kGfxCmd_ImmediateVertex)
                device.ImmediateVertex(v.x, v.y, v.z);
            else if (command == kGfxCmd_ImmediateNormal)
                device.ImmediateNormal(v.x, v.y, v.z);
            else
                device.ImmediateTexCoordAll(v.x, v.y, v.z);
            release = true;
            break;
        }
        case kGfxCmd_ImmediateColor:
        {
            const ColorRGBAf& c = Read<ColorRGBAf>(stream);
            device.ImmediateColor(c.r, c.g, c.b, c.a);
            release = true;
            break;
        }
        case kGfxCmd_ImmediateTexCoord:
        {
            const int32_t unit = Read<int32_t>(stream);
            const Vector3f& v = Read<Vector3f>(stream);
            device.ImmediateTexCoord(unit, v.x, v.y, v.z);
            release = true;
            break;
        }
        case kGfxCmd_ImmediateBegin:
        {
            const GfxCmdImmediateBegin r = Read<GfxCmdImmediateBegin>(stream);
            const ChannelAssigns* channels = r.hasAssigns != 0 ? &Read<ChannelAssigns>(stream) : nullptr;
            device.ImmediateBegin((GfxPrimitiveType)r.primitiveType, channels);
            break;
        }
        case kGfxCmd_ImmediateEnd:
            device.ImmediateEnd();
            release = true;
            break;
        case kGfxCmd_CaptureScreenshot:
        {
            const GfxCmdCaptureScreenshot r = Read<GfxCmdCaptureScreenshot>(stream);
            *r.result = device.CaptureScreenshot(r.left, r.bottom, r.width, r.height, r.pixels) ? 1 : 0;
            stream.ReadReleaseData();
            Signal();
            break;
        }
        case kGfxCmd_ReadbackImage:
        {
            const GfxCmdReadbackImage r = Read<GfxCmdReadbackImage>(stream);
            *r.result = device.ReadbackImage(*r.image, r.left, r.bottom, r.width, r.height, r.destX, r.destY) ? 1 : 0;
            Signal();
            break;
        }
        case kGfxCmd_GrabIntoRenderTexture:
        {
            const GfxCmdGrabIntoRenderTexture& r = Read<GfxCmdGrabIntoRenderTexture>(stream);
            device.GrabIntoRenderTexture(RenderSurfaceHandle(RealSurface(r.source)), RenderSurfaceHandle(RealSurface(r.destination)), r.x, r.y, r.width,
                                         r.height);
            release = true;
            break;
        }
        case kGfxCmd_SetActiveContext:
            device.SetActiveContext(Read<void*>(stream));
            Signal();
            break;
        case kGfxCmd_ResetFrameStats: device.ResetFrameStats(); break;
        case kGfxCmd_BeginFrameStats:
            device.GetFrameStats().BeginFrameStats();
            stream.ResetReadWaitTime();
            break;
        case kGfxCmd_EndFrameStats:
            device.GetFrameStats().EndRenderFrameStats();
            device.GetFrameStats().m_RenderFrameTime -= (float)stream.GetReadWaitTime();
            break;
        case kGfxCmd_SaveDrawStats: device.SaveDrawStats(); break;
        case kGfxCmd_RestoreDrawStats: device.RestoreDrawStats(); break;
        case kGfxCmd_SynchronizeStats:
        {
            Mutex::AutoLock lock(m_StatsMutex);
            device.GetFrameStats().AccumulateUsedTextureUsage();
            m_FrameStats = device.GetFrameStats();
            break;
        }
        case kGfxCmd_SetGlobalDepthBias:
        {
            const float bias = Read<float>(stream);
            device.SetGlobalDepthBias(bias, Read<float>(stream));
            break;
        }
        case kGfxCmd_SetWireframe: device.SetWireframe(ReadBool(stream)); break;
        case kGfxCmd_Quit:
            m_Quit = true;
            Signal();
            break;
        case kGfxCmd_CallDisplayList:
        {
            ThreadedDisplayList* list = Read<ThreadedDisplayList*>(stream);
            list->Patch(stream);
            release = true;
            // A call inside a list's bytes plays as often as that list does;
            // each play takes its own reference (the recorded call's belongs
            // to the calling list).
            if (m_CallDepth > 0)
                list->AddRef();
            if (!EnterDisplayList(list))
                list->Release(kMemGfxDevice);
            break;
        }
        case kGfxCmd_DisplayListEnd: LeaveDisplayList(); break;
        case kGfxCmd_SwitchCommandQueue:
        {
            ThreadedStreamBuffer* queue = Read<ThreadedStreamBuffer*>(stream);
            release = true;
            if (queue != nullptr)
                m_CommandQueue = queue;
            break;
        }
        case kGfxCmd_ReleaseClientDevice:
            ReleaseClientDevice(Read<GfxDevice*>(stream));
            release = true;
            m_CommandQueue = m_MainCommandQueue;
            break;
        case kGfxCmd_CreateIndexBuffer:
        case kGfxCmd_CreateVertexBuffer:
        {
            ThreadedBuffer* buffer = Read<ThreadedBuffer*>(stream);
            buffer->m_RealBuffer = command == kGfxCmd_CreateIndexBuffer ? device.CreateIndexBuffer() : device.CreateVertexBuffer();
            break;
        }
        case kGfxCmd_DeleteBuffer:
        {
            ThreadedBuffer* buffer = Read<ThreadedBuffer*>(stream);
            if (buffer->m_RealBuffer != nullptr)
                device.DeleteBuffer(buffer->m_RealBuffer);
            ZUVEV_DELETE(buffer, kMemGfxThread);
            break;
        }
        case kGfxCmd_UpdateBuffer:
        {
            const GfxCmdUpdateBuffer r = Read<GfxCmdUpdateBuffer>(stream);
            const void* data = r.hasData != 0 ? ReadBufferData(stream, (size_t)r.size, (r.updateFlags & 1) != 0) : nullptr;
            GfxBuffer* real = RealBuffer(r.buffer);
            if (real != nullptr)
                device.UpdateBuffer(real, (GfxBufferMode)r.mode, (GfxBufferLabel)r.label, (size_t)r.size, data, r.updateFlags);
            break;
        }
        case kGfxCmd_EndBufferWrite:
        {
            const GfxCmdEndBufferWrite r = Read<GfxCmdEndBufferWrite>(stream);
            const void* data = ReadBufferData(stream, (size_t)r.size, false);
            GfxBuffer* real = RealBuffer(r.buffer);
            const uint64_t bufferSize = real != nullptr ? real->GetBufferSize() : 0;
            if (real == nullptr || r.offset > bufferSize || r.size > bufferSize || r.offset + r.size > bufferSize || r.offset + r.size < r.offset)
            {
                DebugStringToFile("Illegal offset/size in BeginBufferWrite()", 0, __FILE__, __LINE__, 1);
                break;
            }
            void* destination = device.BeginBufferWrite(real, (size_t)r.offset, (size_t)r.size);
            if (destination != nullptr)
            {
                memcpy(destination, data, (size_t)r.size);
                device.EndBufferWrite(real, (size_t)r.size);
            }
            break;
        }
        case kGfxCmd_GetVertexDeclaration:
        {
            ThreadedVertexDeclaration* declaration = Read<ThreadedVertexDeclaration*>(stream);
            declaration->m_RealDecl = device.GetVertexDeclaration(Read<VertexChannelsInfo>(stream));
            break;
        }
        case kGfxCmd_DrawBuffers:
        {
            const GfxCmdDrawBuffers r = Read<GfxCmdDrawBuffers>(stream);
            // The client never writes more than four streams.
            VertexStreamSource streams[kMaxVertexStreams];
            const int streamCount = std::max(0, std::min<int>(r.streamCount, kMaxVertexStreams));
            const VertexStreamSource* sources = streamCount > 0 ? static_cast<const VertexStreamSource*>(stream.GetReadDataPointer(
                                                                      sizeof(VertexStreamSource) * streamCount, alignof(VertexStreamSource)))
                                                                : nullptr;
            for (int i = 0; i < streamCount; ++i)
            {
                streams[i] = sources[i];
                streams[i].buffer = RealBuffer(sources[i].buffer);
            }
            const size_t rangeBytes = r.rangeCount > 0 ? sizeof(DrawBuffersRange) * (size_t)r.rangeCount : 0;
            const DrawBuffersRange* ranges = r.rangeCount > 0 ? static_cast<const DrawBuffersRange*>(stream.GetReadDataPointer((uint32_t)rangeBytes, 4)) : nullptr;
            if (r.rangeCount > 0 && ranges == nullptr)
                break;
            device.DrawBuffers(RealBuffer(r.indexBuffer), streams, streamCount, ranges, std::max(0, r.rangeCount), RealDecl(r.vertexDecl), r.channels);
            release = true;
            break;
        }
        case kGfxCmd_DynVBO_ReleaseChunk:
        {
            const GfxCmdDynVBOReleaseChunk r = Read<GfxCmdDynVBOReleaseChunk>(stream);
            DynamicVBOChunkHandle handle = r.handle;
            DynamicVBO& vbo = device.GetDynamicVBO();
            const bool ok = vbo.GetChunk(r.stride, r.vertexCount, r.indexCount, (GfxPrimitiveType)r.primitiveType, &handle);
            if (!ok)
            {
                handle.vbPtr = nullptr;
                handle.ibPtr = nullptr;
            }
            // A refused chunk still consumes its data, so the stream stays in step.
            stream.ReadStreamingData(handle.vbPtr, r.stride * r.vertexCount, 4, 4096);
            if (r.indexCount != 0)
                stream.ReadStreamingData(handle.ibPtr, r.indexCount * 2u, 4, 4096);
            if (ok)
                vbo.ReleaseChunk(handle, r.vertexCount, r.indexCount);
            break;
        }
        case kGfxCmd_DynVBO_DrawChunk:
        {
            const GfxCmdDynVBODrawChunk r = Read<GfxCmdDynVBODrawChunk>(stream);
            device.GetDynamicVBO().DrawChunk(r.handle, r.channels, r.availableChannels, RealDecl(r.vertexDecl), r.hasParams != 0 ? &r.params : nullptr);
            release = true;
            break;
        }
        case kGfxCmd_SwapDynamicVBOBuffers:
            device.SwapDynamicVBOBuffers(Read<uint32_t>(stream));
            release = true;
            break;
        case kGfxCmd_AllocRenderSurface:
        {
            ClientDeviceRenderSurface* surface = Read<ClientDeviceRenderSurface*>(stream);
            const uint32_t slot = Read<uint32_t>(stream);
            surface->internalHandle = device.AllocRenderSurface((slot & 0xFF) != 0);
            release = true;
            break;
        }
        case kGfxCmd_CopyRenderSurfaceDesc:
        {
            RenderSurfaceBase* destination = RealSurface(Read<RenderSurfaceBase*>(stream));
            RenderSurfaceBase* source = RealSurface(Read<RenderSurfaceBase*>(stream));
            if (destination != nullptr && source != nullptr)
                device.CopyRenderSurfaceDesc(destination, source);
            release = true;
            break;
        }
        case kGfxCmd_DeallocRenderSurface:
        {
            ClientDeviceRenderSurface* surface = Read<ClientDeviceRenderSurface*>(stream);
            if (surface->internalHandle != nullptr)
                device.DeallocRenderSurface(surface->internalHandle);
            FreeClientRenderSurface(surface);
            release = true;
            break;
        }
        case kGfxCmd_ReleaseThreadOwnership:
            device.AcquireThreadOwnership();
            SetRealGfxDeviceThreadOwnership();
            Signal();
            break;
        case kGfxCmd_AcquireThreadOwnership:
            device.ReleaseThreadOwnership();
            Signal();
            break;
        case kGfxCmd_InsertCustomMarker: device.InsertCustomMarker(Read<int32_t>(stream)); break;
        case kGfxCmd_InsertCustomMarkerCallback:
        {
            void (*callback)(int) = Read<void (*)(int)>(stream);
            device.InsertCustomMarkerCallback(callback, Read<int32_t>(stream));
            break;
        }
        case kGfxCmd_SetComputeBufferData:
        {
            const ComputeBufferID id = (ComputeBufferID)Read<uint32_t>(stream);
            const uint64_t size = Read<uint64_t>(stream);
            m_TempBuffer.resize_uninitialized((size_t)size);
            stream.ReadStreamingData(m_TempBuffer.data(), (uint32_t)size, 4, kGfxCmdStreamChunkSize);
            device.SetComputeBufferData(id, m_TempBuffer.data(), (size_t)size);
            break;
        }
        case kGfxCmd_GetComputeBufferData:
        {
            const ComputeBufferID id = (ComputeBufferID)Read<uint32_t>(stream);
            const uint64_t size = Read<uint64_t>(stream);
            void* destination = Read<void*>(stream);
            device.GetComputeBufferData(id, destination, (size_t)size);
            stream.ReadReleaseData();
            Signal();
            break;
        }
        case kGfxCmd_CopyComputeBufferCount:
        {
            const ComputeBufferID source = (ComputeBufferID)Read<uint32_t>(stream);
            const ComputeBufferID destination = (ComputeBufferID)Read<uint32_t>(stream);
            device.CopyComputeBufferCount(source, destination, Read<uint32_t>(stream));
            break;
        }
        case kGfxCmd_SetRandomWriteTargetTexture:
        {
            const int32_t index = Read<int32_t>(stream);
            device.SetRandomWriteTargetTexture(index, (TextureID)Read<uint32_t>(stream));
            break;
        }
        case kGfxCmd_SetRandomWriteTargetBuffer:
        {
            const int32_t index = Read<int32_t>(stream);
            device.SetRandomWriteTargetBuffer(index, (ComputeBufferID)Read<uint32_t>(stream));
            break;
        }
        case kGfxCmd_ClearRandomWriteTargets: device.ClearRandomWriteTargets(); break;
        case kGfxCmd_CreateComputeProgram:
        {
            ClientDeviceComputeProgram* cell = Read<ClientDeviceComputeProgram*>(stream);
            const uint64_t size = Read<uint64_t>(stream);
            m_TempBuffer.resize_uninitialized((size_t)size);
            stream.ReadStreamingData(m_TempBuffer.data(), (uint32_t)size, 4, kGfxCmdStreamChunkSize);
            cell->program = device.CreateComputeProgram(m_TempBuffer.data(), (size_t)size);
            break;
        }
        case kGfxCmd_DestroyComputeProgram:
        {
            ClientDeviceComputeProgram* cell = Read<ClientDeviceComputeProgram*>(stream);
            device.DestroyComputeProgram(cell->program);
            ZUVEV_DELETE(cell, kMemGfxThread);
            break;
        }
        case kGfxCmd_ResolveComputeProgramResources:
        {
            const GfxCmdResolveComputeProgramResources r = Read<GfxCmdResolveComputeProgramResources>(stream);
            device.ResolveComputeProgramResources(RealProgram(static_cast<ClientDeviceComputeProgram*>(r.program)), *r.kernel,
                                                  *static_cast<std::vector<ComputeShaderCB>*>(r.constantBuffers),
                                                  *static_cast<std::vector<ComputeShaderParam>*>(r.uniforms), r.preserveSlots != 0);
            Signal();
            break;
        }
        case kGfxCmd_CreateComputeConstantBuffers:
        case kGfxCmd_DestroyComputeConstantBuffers:
        {
            const uint32_t count = Read<uint32_t>(stream);
            ClientDeviceConstantBuffer* records[kMaxListEntries] = {};
            unsigned sizes[kMaxListEntries] = {};
            ConstantBufferHandle handles[kMaxListEntries];
            for (uint32_t i = 0; i < count; ++i)
            {
                ClientDeviceConstantBuffer* record = Read<ClientDeviceConstantBuffer*>(stream);
                if (i >= kMaxListEntries)
                    continue;
                records[i] = record;
                sizes[i] = record != nullptr ? record->size : 0;
                handles[i] = record != nullptr ? record->handle : ConstantBufferHandle();
                if (command == kGfxCmd_DestroyComputeConstantBuffers && record != nullptr)
                    ZUVEV_DELETE(record, kMemGfxThread);
            }
            const unsigned used = std::min(count, kMaxListEntries);
            if (command == kGfxCmd_CreateComputeConstantBuffers)
            {
                for (ConstantBufferHandle& handle : handles)
                    handle = ConstantBufferHandle();
                device.CreateComputeConstantBuffers(used, sizes, handles);
                for (unsigned i = 0; i < used; ++i)
                    if (records[i] != nullptr)
                        records[i]->handle = handles[i];
            }
            else
                device.DestroyComputeConstantBuffers(used, handles);
            release = true;
            break;
        }
        case kGfxCmd_CreateComputeBuffer:
        {
            const ComputeBufferID id = (ComputeBufferID)Read<uint32_t>(stream);
            const uint64_t count = Read<uint64_t>(stream);
            const uint64_t stride = Read<uint64_t>(stream);
            device.CreateComputeBuffer(id, (size_t)count, (size_t)stride, Read<uint32_t>(stream));
            break;
        }
        case kGfxCmd_DestroyComputeBuffer: device.DestroyComputeBuffer((ComputeBufferID)Read<uint32_t>(stream)); break;
        case kGfxCmd_UpdateComputeConstantBuffers:
        {
            const uint32_t count = Read<uint32_t>(stream);
            const uint32_t dirtyMask = Read<uint32_t>(stream);
            ConstantBufferHandle handles[kMaxListEntries];
            unsigned sizes[kMaxListEntries] = {};
            unsigned offsets[kMaxListEntries] = {};
            int bindPoints[kMaxListEntries] = {};
            for (uint32_t i = 0; i < count; ++i)
            {
                const ClientDeviceConstantBuffer* record = Read<const ClientDeviceConstantBuffer*>(stream);
                const uint32_t size = Read<uint32_t>(stream);
                const uint32_t offset = Read<uint32_t>(stream);
                const int32_t bindPoint = Read<int32_t>(stream);
                if (i >= kMaxListEntries)
                    continue;
                handles[i] = record != nullptr ? record->handle : ConstantBufferHandle();
                sizes[i] = size;
                offsets[i] = offset;
                bindPoints[i] = bindPoint;
            }
            const uint64_t dataSize = Read<uint64_t>(stream);
            m_TempBuffer.resize_uninitialized((size_t)dataSize);
            stream.ReadStreamingData(m_TempBuffer.data(), (uint32_t)dataSize, 4, kGfxCmdStreamChunkSize);
            device.UpdateComputeConstantBuffers(std::min(count, kMaxListEntries), handles, dirtyMask, (size_t)dataSize, m_TempBuffer.data(), sizes,
                                                offsets, bindPoints);
            release = true;
            break;
        }
        case kGfxCmd_SetComputeProgram:
        {
            ClientDeviceComputeProgram* cell = Read<ClientDeviceComputeProgram*>(stream);
            device.SetComputeProgram(cell != nullptr ? cell->program.object : nullptr);
            break;
        }
        case kGfxCmd_UpdateComputeResources:
        {
            TextureID textures[kMaxListEntries];
            TextureDimension textureDims[kMaxListEntries];
            int textureBindPoints[kMaxListEntries];
            unsigned samplers[kMaxListEntries];
            ComputeBufferID buffers[kMaxListEntries];
            int bufferBindPoints[kMaxListEntries];
            ComputeBufferCounter bufferCounters[kMaxListEntries];
            ComputeBufferID outBuffers[kMaxListEntries];
            TextureID outTextures[kMaxListEntries];
            TextureDimension outDims[kMaxListEntries];
            int outBindPoints[kMaxListEntries];
            ComputeBufferCounter outCounters[kMaxListEntries];
            const uint32_t textureCount = Read<uint32_t>(stream);
            for (uint32_t i = 0; i < textureCount; ++i)
            {
                const TextureID texture = (TextureID)Read<uint32_t>(stream);
                const TextureDimension dimension = (TextureDimension)Read<uint32_t>(stream);
                const int32_t bindPoint = Read<int32_t>(stream);
                if (i < kMaxListEntries)
                {
                    textures[i] = texture;
                    textureDims[i] = dimension;
                    textureBindPoints[i] = bindPoint;
                }
            }
            const uint32_t samplerCount = Read<uint32_t>(stream);
            for (uint32_t i = 0; i < samplerCount; ++i)
            {
                const uint32_t sampler = Read<uint32_t>(stream);
                if (i < kMaxListEntries)
                    samplers[i] = sampler;
            }
            const uint32_t bufferCount = Read<uint32_t>(stream);
            for (uint32_t i = 0; i < bufferCount; ++i)
            {
                const ComputeBufferID buffer = (ComputeBufferID)Read<uint32_t>(stream);
                const int32_t bindPoint = Read<int32_t>(stream);
                const ComputeBufferCounter counter = Read<ComputeBufferCounter>(stream);
                if (i < kMaxListEntries)
                {
                    buffers[i] = buffer;
                    bufferBindPoints[i] = bindPoint;
                    bufferCounters[i] = counter;
                }
            }
            const uint32_t outCount = Read<uint32_t>(stream);
            for (uint32_t i = 0; i < outCount; ++i)
            {
                const ComputeBufferID buffer = (ComputeBufferID)Read<uint32_t>(stream);
                const TextureID texture = (TextureID)Read<uint32_t>(stream);
                const TextureDimension dimension = (TextureDimension)Read<uint32_t>(stream);
                const int32_t bindPoint = Read<int32_t>(stream);
                const ComputeBufferCounter counter = Read<ComputeBufferCounter>(stream);
                if (i < kMaxListEntries)
                {
                    outBuffers[i] = buffer;
                    outTextures[i] = texture;
                    outDims[i] = dimension;
                    outBindPoints[i] = bindPoint;
                    outCounters[i] = counter;
                }
            }
            stream.ReadReleaseData();
            device.UpdateComputeResources(std::min(textureCount, kMaxListEntries), textures, textureDims, textureBindPoints,
                                          std::min(samplerCount, kMaxListEntries), samplers, std::min(bufferCount, kMaxListEntries), buffers,
                                          bufferBindPoints, bufferCounters, std::min(outCount, kMaxListEntries), outBuffers, outTextures, outDims,
                                          outBindPoints, outCounters);
            break;
        }
        case kGfxCmd_DispatchComputeProgram:
        {
            ClientDeviceComputeProgram* cell = Read<ClientDeviceComputeProgram*>(stream);
            const uint32_t x = Read<uint32_t>(stream);
            const uint32_t y = Read<uint32_t>(stream);
            device.DispatchComputeProgram(RealProgram(cell), x, y, Read<uint32_t>(stream));
            break;
        }
        case kGfxCmd_DrawNullGeometry:
        {
            const GfxPrimitiveType topology = (GfxPrimitiveType)Read<uint32_t>(stream);
            const int32_t vertexCount = Read<int32_t>(stream);
            device.DrawNullGeometry(topology, vertexCount, Read<int32_t>(stream));
            break;
        }
        case kGfxCmd_DrawNullGeometryIndirect:
        {
            const GfxPrimitiveType topology = (GfxPrimitiveType)Read<uint32_t>(stream);
            const ComputeBufferID buffer = (ComputeBufferID)Read<uint32_t>(stream);
            device.DrawNullGeometryIndirect(topology, buffer, Read<uint32_t>(stream));
            break;
        }
        case kGfxCmd_DestroyGpuProgram: device.DestroyGpuProgram(Read<const GpuProgram*>(stream)); break;
        case kGfxCmd_SetStereoTarget: device.SetStereoTarget((StereoscopicEye)Read<uint32_t>(stream)); break;
        case kGfxCmd_BeginFrameVR: device.BeginFrameVR(Read<uint32_t>(stream)); break;
        case kGfxCmd_EndFrameVR: device.EndFrameVR(Read<uint32_t>(stream)); break;
        case kGfxCmd_EndEyeVR: device.EndEyeVR(Read<uint32_t>(stream)); break;
        case kGfxCmd_SetTextureName:
        {
            const GfxCmdSetTextureName r = Read<GfxCmdSetTextureName>(stream);
            const char* name = static_cast<const char*>(ThreadedCommandStream::ReadBlock(stream, r.nameLength > 0 ? (size_t)r.nameLength : 0));
            device.SetTextureName(r.texture, name);
            break;
        }
        case kGfxCmd_SetRenderSurfaceName:
        case kGfxCmd_SetBufferName:
        case kGfxCmd_SetGpuProgramName:
        {
            const GfxCmdSetObjectName r = Read<GfxCmdSetObjectName>(stream);
            const char* name = static_cast<const char*>(ThreadedCommandStream::ReadBlock(stream, r.nameLength > 0 ? (size_t)r.nameLength : 0));
            if (command == kGfxCmd_SetRenderSurfaceName)
            {
                RenderSurfaceBase* real = RealSurface(static_cast<RenderSurfaceBase*>(r.object));
                if (real != nullptr)
                    device.SetRenderSurfaceName(real, name);
            }
            else if (command == kGfxCmd_SetBufferName)
            {
                GfxBuffer* real = RealBuffer(static_cast<GfxBuffer*>(r.object));
                if (real != nullptr)
                    device.SetBufferName(real, name);
            }
            else
                device.SetGpuProgramName(static_cast<GpuProgram*>(r.object), name);
            break;
        }
        case kGfxCmd_SetDisplayTarget: device.SetDisplayTarget(Read<uint32_t>(stream)); break;
        case kGfxCmd_AsyncResourceUpload:
        {
            const int32_t timeSlice = Read<int32_t>(stream);
            device.AsyncResourceUpload(timeSlice, Read<int32_t>(stream));
            break;
        }
        case kGfxCmd_SyncAsyncResourceUpload:
        {
            const TextureID texture = (TextureID)Read<uint32_t>(stream);
            const AsyncFence fence = Read<AsyncFence>(stream);
            device.SyncAsyncResourceUpload(texture, fence, Read<int32_t>(stream));
            break;
        }
        case kGfxCmd_SetBackBufferColorDepthSurface:
        {
            RenderSurfaceBase* color = RealSurface(Read<RenderSurfaceBase*>(stream));
            RenderSurfaceBase* depth = RealSurface(Read<RenderSurfaceBase*>(stream));
            device.SetBackBufferColorDepthSurface(color, depth);
            break;
        }
        default:
            RunCommandExt(m_LastCommand, (int)command, stream);
            break;
    }
    if (release)
        stream.ReadReleaseData();
    m_LastCommand = (int)command;
}
