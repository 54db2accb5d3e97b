#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"

namespace
{
    class RecordedGpuProgram : public GpuProgram
    {
    public:
        explicit RecordedGpuProgram(bool supported) { m_NotSupported = !supported; }
        void ApplyGpuProgram(const GpuProgramParameters&, const unsigned char*) override {}
    };
}

const char* RecordingGfxDevice::GetOpName(Op op)
{
    static const char* const kNames[] = {
#define RECORDING_GFX_DEVICE_NAME(name) #name,
        RECORDING_GFX_DEVICE_OPS(RECORDING_GFX_DEVICE_NAME)
#undef RECORDING_GFX_DEVICE_NAME
    };
    return op >= 0 && op < kOpCount ? kNames[op] : "";
}

RecordingGfxDevice::RecordingGfxDevice()
{
    m_Renderer = kGfxRendererNone;
    m_IsThreadable = true;
}

RecordingGfxDevice::~RecordingGfxDevice()
{
    ReleaseKeptTextureData();
    EndGeometryJobFrame();
    DeleteDynamicVBO();
    CleanupSharedBuffers();
}

void RecordingGfxDevice::SetDynamicVBOMode(GfxBufferMode mode, unsigned minVertexBufferSize, unsigned minIndexBufferSize)
{
    m_VBOMode = mode;
    m_VBOMinVertexSize = minVertexBufferSize;
    m_VBOMinIndexSize = minIndexBufferSize;
}

void RecordingGfxDevice::Record(Op op, std::initializer_list<double> args) const
{
    ++m_Counts[op];
    if (!m_CountingOnly)
        m_Calls.push_back(Call{ op, std::vector<double>(args) });
}

void RecordingGfxDevice::RecordMatrix(Op op, const Matrix4x4f& matrix)
{
    ++m_Counts[op];
    if (!m_CountingOnly)
        m_Calls.push_back(Call{ op, std::vector<double>(matrix.GetPtr(), matrix.GetPtr() + 16) });
}

std::vector<RecordingGfxDevice::Call> RecordingGfxDevice::GetCalls(Op op) const
{
    std::vector<Call> calls;
    for (const Call& call : m_Calls)
        if (call.op == op)
            calls.push_back(call);
    return calls;
}

void RecordingGfxDevice::ReleaseSharedTextureData(SharedTextureData* data)
{
    if (data != nullptr)
        m_KeptTextureData.push_back(data);
}

void RecordingGfxDevice::ReleaseKeptTextureData()
{
    for (SharedTextureData* data : m_KeptTextureData)
        GfxDevice::ReleaseSharedTextureData(data);
    m_KeptTextureData.clear();
}

void RecordingGfxDevice::ClearRecord()
{
    m_Calls.clear();
    m_Draws.clear();
    std::fill(std::begin(m_Counts), std::end(m_Counts), 0);
}

void RecordingGfxDevice::Clear(unsigned clearFlags, const ColorRGBAf& color, float depth, unsigned stencil)
{
    Record(kClear, { (double)clearFlags, color.r, color.g, color.b, color.a, depth, (double)stencil });
}

// The device owns no state objects: each description answers null.
DeviceBlendState* RecordingGfxDevice::CreateBlendState(const GfxBlendState& state) { Record(kCreateBlendState, { Address(&state) }); return nullptr; }
DeviceDepthState* RecordingGfxDevice::CreateDepthState(const GfxDepthState& state) { Record(kCreateDepthState, { Address(&state) }); return nullptr; }
DeviceStencilState* RecordingGfxDevice::CreateStencilState(const GfxStencilState& state) { Record(kCreateStencilState, { Address(&state) }); return nullptr; }
DeviceRasterState* RecordingGfxDevice::CreateRasterState(const GfxRasterState& state) { Record(kCreateRasterState, { Address(&state) }); return nullptr; }

void RecordingGfxDevice::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    Record(kSetSRGBWrite, { (double)enable });
}

bool RecordingGfxDevice::GetSRGBWrite()
{
    Record(kGetSRGBWrite, {});
    return m_SRGBWrite;
}

bool RecordingGfxDevice::GetWireframe() const
{
    Record(kGetWireframe, {});
    return m_Wireframe;
}

void RecordingGfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    MultiplyMatrices3x4(m_View, m_World, m_WorldView);
    RecordMatrix(kSetWorldMatrix, matrix);
}

void RecordingGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    MultiplyMatrices3x4(m_View, m_World, m_WorldView);
    RecordMatrix(kSetViewMatrix, matrix);
}

void RecordingGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    RecordMatrix(kSetProjectionMatrix, matrix);
}

const Matrix4x4f& RecordingGfxDevice::GetWorldViewMatrix() const { Record(kGetWorldViewMatrix, {}); return m_WorldView; }
const Matrix4x4f& RecordingGfxDevice::GetWorldMatrix() const { Record(kGetWorldMatrix, {}); return m_World; }
const Matrix4x4f& RecordingGfxDevice::GetViewMatrix() const { Record(kGetViewMatrix, {}); return m_View; }
const Matrix4x4f& RecordingGfxDevice::GetProjectionMatrix() const { Record(kGetProjectionMatrix, {}); return m_Projection; }
const Matrix4x4f& RecordingGfxDevice::GetDeviceProjectionMatrix() const { Record(kGetDeviceProjectionMatrix, {}); return m_Projection; }

void RecordingGfxDevice::SetViewport(const RectT<int>& rect)
{
    m_Viewport = rect;
    Record(kSetViewport, { (double)rect.x, (double)rect.y, (double)rect.width, (double)rect.height });
}

const RectT<int>& RecordingGfxDevice::GetViewport() const { Record(kGetViewport, {}); return m_Viewport; }

void RecordingGfxDevice::SetScissorRect(const RectT<int>& rect)
{
    m_Scissor = rect;
    m_ScissorEnabled = true;
    Record(kSetScissorRect, { (double)rect.x, (double)rect.y, (double)rect.width, (double)rect.height });
}

void RecordingGfxDevice::DisableScissor()
{
    m_ScissorEnabled = false;
    Record(kDisableScissor, {});
}

bool RecordingGfxDevice::IsScissorEnabled() const { Record(kIsScissorEnabled, {}); return m_ScissorEnabled; }
const RectT<int>& RecordingGfxDevice::GetScissorRect() const { Record(kGetScissorRect, {}); return m_Scissor; }

void RecordingGfxDevice::SetTextures(ShaderType shaderType, int count, const GfxTextureParam* textures)
{
    ++m_Counts[kSetTextures];
    if (m_CountingOnly)
        return;
    Call call{ kSetTextures, { (double)shaderType, (double)count } };
    for (int i = 0; i < count; ++i)
    {
        call.args.push_back(textures[i].textureID);
        call.args.push_back(textures[i].unit);
        call.args.push_back(textures[i].sampler);
        call.args.push_back(textures[i].dimension);
    }
    m_Calls.push_back(call);
}

void RecordingGfxDevice::SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap, int anisoLevel, float mipBias,
                                          bool hasMipMap, TextureColorSpace colorSpace, ShadowSamplingMode shadowSamplingMode)
{
    Record(kSetTextureParams, { (double)texture, (double)dim, (double)filter, (double)wrap, (double)anisoLevel, mipBias, (double)hasMipMap,
                                (double)colorSpace, (double)shadowSamplingMode });
}

void RecordingGfxDevice::SetShadersThreadable(GpuProgram** programs, const GpuProgramParameters** params, const unsigned char* const* paramsBuffer)
{
    Record(kSetShadersThreadable, { Address(programs), Address(params), Address(paramsBuffer) });
}

bool RecordingGfxDevice::IsShaderActive(ShaderType type) const
{
    Record(kIsShaderActive, { (double)type });
    return false;
}

RenderSurfaceHandle RecordingGfxDevice::GetActiveRenderColorSurface(int index) const
{
    Record(kGetActiveRenderColorSurface, { (double)index });
    return index == 0 ? m_ActiveColor : RenderSurfaceHandle();
}

RenderSurfaceHandle RecordingGfxDevice::GetActiveRenderDepthSurface() const
{
    Record(kGetActiveRenderDepthSurface, {});
    return m_ActiveDepth;
}

void RecordingGfxDevice::SetRenderTargets(const GfxRenderTargetSetup& targets)
{
    Record(kSetRenderTargets, { Address(&targets) });
    m_LastRenderTargets = targets;
    m_ActiveColor = RenderSurfaceHandle(targets.colorCount > 0 ? targets.color[0] : nullptr);
    m_ActiveDepth = RenderSurfaceHandle(targets.depth);
}

int RecordingGfxDevice::GetActiveRenderTargetCount() const
{
    Record(kGetActiveRenderTargetCount, {});
    return m_ActiveColor.IsValid() ? 1 : 0;
}

size_t RecordingGfxDevice::RenderSurfaceStructMemorySize(bool colorSurface)
{
    Record(kRenderSurfaceStructMemorySize, { (double)colorSurface });
    return sizeof(RenderSurfaceBase);
}

bool RecordingGfxDevice::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, RenderTextureFormat format)
{
    Record(kCreateColorRenderSurfacePlatform, { Address(surface), (double)format });
    return !m_SurfaceCreationFails;
}

bool RecordingGfxDevice::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, DepthBufferFormat format)
{
    Record(kCreateDepthRenderSurfacePlatform, { Address(surface), (double)format });
    return !m_SurfaceCreationFails;
}

void RecordingGfxDevice::SetSurfaceFlags(RenderSurfaceHandle surface, unsigned flags, unsigned keepFlags)
{
    Record(kSetSurfaceFlags, { Address(surface.object), (double)flags, (double)keepFlags });
}

void RecordingGfxDevice::UploadTexture2D(TextureID texture, TextureDimension dimension, const unsigned char* srcData, int srcSize, int width, int height,
                                         TextureFormat format, int mipCount, unsigned uploadFlags, TextureUsageMode usageMode, TextureColorSpace colorSpace)
{
    Record(kUploadTexture2D, { (double)texture, (double)dimension, Address(srcData), (double)srcSize, (double)width, (double)height, (double)format,
                               (double)mipCount, (double)uploadFlags, (double)usageMode, (double)colorSpace });
}

void RecordingGfxDevice::UploadTextureSubData2D(TextureID texture, const unsigned char* srcData, int srcSize, int mipLevel, int x, int y, int width,
                                                int height, TextureFormat format, TextureColorSpace colorSpace)
{
    Record(kUploadTextureSubData2D, { (double)texture, Address(srcData), (double)srcSize, (double)mipLevel, (double)x, (double)y, (double)width,
                                      (double)height, (double)format, (double)colorSpace });
}

void RecordingGfxDevice::UploadTextureCube(TextureID texture, const unsigned char* srcData, int srcSize, int faceDataSize, int size, TextureFormat format,
                                           int mipCount, unsigned uploadFlags, TextureColorSpace colorSpace)
{
    Record(kUploadTextureCube, { (double)texture, Address(srcData), (double)srcSize, (double)faceDataSize, (double)size, (double)format,
                                 (double)mipCount, (double)uploadFlags, (double)colorSpace });
}

void RecordingGfxDevice::UploadTexture3D(TextureID texture, const unsigned char* srcData, int srcSize, int width, int height, int depth, TextureFormat format,
                                         int mipCount, unsigned uploadFlags)
{
    Record(kUploadTexture3D, { (double)texture, Address(srcData), (double)srcSize, (double)width, (double)height, (double)depth, (double)format,
                               (double)mipCount, (double)uploadFlags });
}

GfxDevice::PresentMode RecordingGfxDevice::GetPresentMode()
{
    Record(kGetPresentMode, {});
    return 1;
}

void RecordingGfxDevice::BeginFrame()
{
    m_InsideFrame = true;
    Record(kBeginFrame, {});
}

void RecordingGfxDevice::EndFrame()
{
    m_InsideFrame = false;
    Record(kEndFrame, {});
}

bool RecordingGfxDevice::IsValidState()
{
    Record(kIsValidState, {});
    return true;
}

bool RecordingGfxDevice::CaptureScreenshot(int left, int bottom, int width, int height, unsigned char* rgba32)
{
    Record(kCaptureScreenshot, { (double)left, (double)bottom, (double)width, (double)height });
    return false;
}

bool RecordingGfxDevice::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY)
{
    Record(kReadbackImage, { Address(&image), (double)left, (double)bottom, (double)width, (double)height, (double)destX, (double)destY });
    return false;
}

void RecordingGfxDevice::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width, int height)
{
    Record(kGrabIntoRenderTexture, { Address(color.object), Address(depth.object), (double)x, (double)y, (double)width, (double)height });
}

DynamicVBO* RecordingGfxDevice::CreateDynamicVBO()
{
    Record(kCreateDynamicVBO, {});
    return ZUVEV_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, m_VBOMode, m_VBOMinVertexSize, m_VBOMinIndexSize);
}

// ---------------------------------------------------------------- buffers

GfxBuffer* RecordingGfxDevice::CreateIndexBuffer()
{
    Record(kCreateIndexBuffer, {});
    Buffer* buffer = ZUVEV_NEW(Buffer, kMemGfxDevice)();
    buffer->m_Target = kGfxBufferTargetIndex;
    OnCreateBuffer(buffer);
    return buffer;
}

GfxBuffer* RecordingGfxDevice::CreateVertexBuffer()
{
    Record(kCreateVertexBuffer, {});
    Buffer* buffer = ZUVEV_NEW(Buffer, kMemGfxDevice)();
    buffer->m_Target = kGfxBufferTargetVertex;
    OnCreateBuffer(buffer);
    return buffer;
}

void RecordingGfxDevice::UpdateBuffer(GfxBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size, const void* data, unsigned flags)
{
    Record(kUpdateBuffer, { Address(buffer), (double)mode, (double)label, (double)size, Address(data), (double)flags });
    Buffer* own = static_cast<Buffer*>(buffer);
    own->data.assign(size, 0);
    if (data != nullptr && size != 0)
        std::memcpy(own->data.data(), data, size);
    own->m_BufferSize = size;
}

void* RecordingGfxDevice::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    Record(kBeginBufferWrite, { Address(buffer), (double)offset, (double)size });
    Buffer* own = static_cast<Buffer*>(buffer);
    if (offset > own->data.size() || size > own->data.size() - offset)
        return nullptr;
    return own->data.data() + offset;
}

void RecordingGfxDevice::EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten)
{
    Record(kEndBufferWrite, { Address(buffer), (double)bytesWritten });
}

void RecordingGfxDevice::DeleteBuffer(GfxBuffer* buffer)
{
    Record(kDeleteBuffer, { Address(buffer) });
    if (buffer == nullptr)
        return;
    OnDeleteBuffer(buffer);
    Buffer* own = static_cast<Buffer*>(buffer);
    ZUVEV_DELETE(own, kMemGfxDevice);
}

VertexDeclaration* RecordingGfxDevice::GetVertexDeclaration(const VertexChannelsInfo& channels)
{
    Record(kGetVertexDeclaration, { (double)channels.GetChannelMask() });
    auto found = std::find(m_Declarations.begin(), m_Declarations.end(), channels);
    size_t index = (size_t)(found - m_Declarations.begin());
    if (found == m_Declarations.end())
        m_Declarations.push_back(channels);
    // A token, never dereferenced: the layout's position in the list, plus one.
    return reinterpret_cast<VertexDeclaration*>(index + 1);
}

void RecordingGfxDevice::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int vertexStreamCount,
                                     const DrawBuffersRange* drawRanges, int drawRangeCount, VertexDeclaration* vertexDecl, const ChannelAssigns& channels)
{
    Record(kDrawBuffers, { Address(indexBuffer), (double)vertexStreamCount, (double)drawRangeCount, Address(vertexDecl) });
    if (m_CountingOnly)
        return;
    for (int r = 0; r < drawRangeCount; ++r)
    {
        Draw draw;
        draw.indexBuffer = indexBuffer;
        draw.streams.assign(vertexStreams, vertexStreams + vertexStreamCount);
        draw.range = drawRanges[r];
        draw.vertexDecl = vertexDecl;
        draw.channels = channels;
        if (m_CopyDrawnBytes)
        {
            const DrawBuffersRange& range = drawRanges[r];
            if (indexBuffer != nullptr)
            {
                const std::vector<uint8_t>& indices = static_cast<Buffer*>(indexBuffer)->data;
                const size_t end = (size_t)range.firstIndexByte + 2 * (size_t)range.indexCount;
                if (end <= indices.size())
                {
                    draw.indices.resize(range.indexCount);
                    std::memcpy(draw.indices.data(), indices.data() + range.firstIndexByte, 2 * (size_t)range.indexCount);
                }
            }
            if (vertexStreamCount > 0 && vertexStreams[0].buffer != nullptr)
            {
                const std::vector<uint8_t>& vertices = static_cast<Buffer*>(vertexStreams[0].buffer)->data;
                const size_t first = (size_t)(indexBuffer != nullptr ? range.baseVertex : range.firstVertex) * vertexStreams[0].stride;
                const size_t bytes = (size_t)range.vertexCount * vertexStreams[0].stride;
                if (first <= vertices.size() && bytes <= vertices.size() - first)
                    draw.vertexBytes.assign(vertices.begin() + (ptrdiff_t)first, vertices.begin() + (ptrdiff_t)(first + bytes));
            }
        }
        m_Draws.push_back(draw);
    }
}

// ---------------------------------------------------------------- programs

GpuProgram* RecordingGfxDevice::CreateGpuProgram(ShaderGpuProgramType type, const dynamic_array<unsigned char>& source, CreateGpuProgramOutput& output)
{
    if (!m_TestPrograms)
        return GfxThreadableDevice::CreateGpuProgram(type, source, output);
    const std::map<int, ProgramAnswer>::const_iterator named = m_ProgramAnswers.find((int)type);
    const ProgramAnswer answer = named != m_ProgramAnswers.end() ? named->second : kProgramSupported;
    GpuProgram* program = nullptr;
    if (answer != kProgramNone)
    {
        program = ZUVEV_NEW(RecordedGpuProgram, kMemShader)(answer == kProgramSupported);
        output.CreateParams().AddVectorParam(0, kShaderParamFloat, 4, "_RecordedVector", -1, output.propertyNames);
        output.CreateChannelAssigns().Bind(kShaderChannelVertex, 0);
    }
    Record(kCreateGpuProgram, { (double)type, Address(program) });
    return program;
}

void RecordingGfxDevice::SetGpuProgramName(GpuProgram* program, const char* name)
{
    Record(kSetGpuProgramName, { Address(program) });
    m_ProgramNames.push_back(name != nullptr ? name : "");
}

void RecordingGfxDevice::DestroyGpuProgram(const GpuProgram* program)
{
    Record(kDestroyGpuProgram, { Address(program) });
    GfxThreadableDevice::DestroyGpuProgram(program);
}

void RecordingGfxDevice::DestroySubProgram(DadedoRoz::SubProgram* subprogram)
{
    Record(kDestroySubProgram, { Address(subprogram) });
    DeleteSubProgramOnDevice(subprogram);
}
