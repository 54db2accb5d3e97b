#pragma once
// The byte format in which the threaded client device hands device calls to
// the render-thread worker, and in which display lists are recorded: every
// command is a 32-bit id followed by its payload, each value at its natural
// alignment (4 for 32-bit values and records of them, 8 for pointers, 64-bit
// values and records holding one), never split across the ring's end. The
// payload records below are written and read whole; their sizes are part of
// the format and are pinned here.
//
// The stream lives only in memory, inside the process: it carries raw
// pointers to client objects and client memory and is never stored.
//
// Threads: written by the client's thread, read by the worker's.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxRenderTargetSetup.h"
#include "Runtime/GfxDevice/Types/GfxComputeTypes.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

class GfxBuffer;
class GPUSkinPoseBuffer;
class GpuProgram;
class GpuProgramParameters;
class ImageReference;
struct ComputeShaderKernel;
struct CreateGpuProgramOutput;
struct RenderSurfaceBase;

// Ids 10002, 10092, 10107-10112, 10118-10126 and 10148 are unassigned: the
// worker hands any id it does not know to its extension hook.
enum GfxCommand : uint32_t
{
    kGfxCmd_InvalidateState = 10001,
    kGfxCmd_SetMaxBufferedFrames = 10003,
    kGfxCmd_Clear = 10004,
    kGfxCmd_SetUserBackfaceMode = 10005,
    kGfxCmd_SetForceCullMode = 10006,
    kGfxCmd_SetInvertProjectionMatrix = 10007,
    kGfxCmd_RenderTargetBarrier = 10008,
    kGfxCmd_CreateBlendState = 10009,
    kGfxCmd_CreateDepthState = 10010,
    kGfxCmd_CreateStencilState = 10011,
    kGfxCmd_CreateRasterState = 10012,
    kGfxCmd_SetBlendState = 10013,
    kGfxCmd_SetDepthState = 10014,
    kGfxCmd_SetStencilState = 10015,
    kGfxCmd_SetRasterState = 10016,
    kGfxCmd_SetSRGBWrite = 10017,
    kGfxCmd_SetWorldMatrix = 10018,
    kGfxCmd_SetViewMatrix = 10019,
    kGfxCmd_SetProjectionMatrix = 10020,
    kGfxCmd_SetLODFade = 10021,
    kGfxCmd_SetBackfaceMode = 10022,
    kGfxCmd_SetViewport = 10023,
    kGfxCmd_SetScissorRect = 10024,
    kGfxCmd_DisableScissor = 10025,
    kGfxCmd_SetTextures = 10026,
    kGfxCmd_SetTextureParams = 10027,
    kGfxCmd_SetShaderPropertiesCopied = 10028,
    kGfxCmd_SetShaderPropertiesShared = 10029,
    kGfxCmd_CreateGpuProgram = 10030,
    kGfxCmd_SetShaders = 10031,
    kGfxCmd_DestroySubProgram = 10032,
    kGfxCmd_SetConstantBufferInfo = 10033,
    kGfxCmd_EndGeometryJobFrame = 10034,
    kGfxCmd_PutGeometryJobFence = 10035,
    kGfxCmd_ScheduleGeometryJobs = 10036,
    kGfxCmd_ScheduleDynamicVBOGeometryJobs = 10037,
    kGfxCmd_BeginDynamicBatching = 10038,
    kGfxCmd_AddStaticBatchStats = 10039,
    kGfxCmd_DynamicBatchMesh = 10040,
    kGfxCmd_EndDynamicBatching = 10041,
    kGfxCmd_AddBatchingStats = 10042,
    kGfxCmd_AddSetPassStat = 10043,
    kGfxCmd_ReleaseSharedMeshData = 10044,
    kGfxCmd_ReleaseSharedTextureData = 10045,
    kGfxCmd_ReleaseAsyncCommandHeader = 10046,
    kGfxCmd_CreateGPUSkinPoseBuffer = 10047,
    kGfxCmd_DeleteGPUSkinPoseBuffer = 10048,
    kGfxCmd_UpdateSkinPoseBuffer = 10049,
    kGfxCmd_SkinOnGPU = 10050,
    kGfxCmd_CreateColorRenderSurfacePlatform = 10051,
    kGfxCmd_CreateDepthRenderSurfacePlatform = 10052,
    kGfxCmd_DestroyRenderSurfacePlatform = 10053,
    kGfxCmd_DiscardContents = 10054,
    kGfxCmd_SetRenderTargets = 10055,
    kGfxCmd_ResolveColorSurface = 10056,
    kGfxCmd_ResolveDepthIntoTexture = 10057,
    kGfxCmd_SetSurfaceFlags = 10058,
    kGfxCmd_RegisterNativeTexture = 10059,
    kGfxCmd_UnregisterNativeTexture = 10060,
    kGfxCmd_UploadTexture2D = 10061,
    kGfxCmd_UploadTextureSubData2D = 10062,
    kGfxCmd_UploadTextureCube = 10063,
    kGfxCmd_UploadTexture3D = 10064,
    kGfxCmd_DeleteTexture = 10065,
    kGfxCmd_CreateSparseTexture = 10066,
    kGfxCmd_UploadSparseTextureTile = 10067,
    kGfxCmd_BeginFrame = 10068,
    kGfxCmd_EndFrame = 10069,
    kGfxCmd_PresentFrame = 10070,
    kGfxCmd_HandleInvalidState = 10071,
    kGfxCmd_FinishRendering = 10072,
    kGfxCmd_InsertCPUFence = 10073,
    kGfxCmd_ImmediateVertex = 10074,
    kGfxCmd_ImmediateNormal = 10075,
    kGfxCmd_ImmediateColor = 10076,
    kGfxCmd_ImmediateTexCoordAll = 10077,
    kGfxCmd_ImmediateTexCoord = 10078,
    kGfxCmd_ImmediateBegin = 10079,
    kGfxCmd_ImmediateEnd = 10080,
    kGfxCmd_CaptureScreenshot = 10081,
    kGfxCmd_ReadbackImage = 10082,
    kGfxCmd_GrabIntoRenderTexture = 10083,
    kGfxCmd_SetActiveContext = 10084,
    kGfxCmd_ResetFrameStats = 10085,
    kGfxCmd_BeginFrameStats = 10086,
    kGfxCmd_EndFrameStats = 10087,
    kGfxCmd_SaveDrawStats = 10088,
    kGfxCmd_RestoreDrawStats = 10089,
    kGfxCmd_SynchronizeStats = 10090,
    kGfxCmd_SetGlobalDepthBias = 10091,
    kGfxCmd_SetWireframe = 10093,
    kGfxCmd_Quit = 10094,
    kGfxCmd_CreateIndexBuffer = 10095,
    kGfxCmd_CreateVertexBuffer = 10096,
    kGfxCmd_DeleteBuffer = 10097,
    kGfxCmd_UpdateBuffer = 10098,
    kGfxCmd_EndBufferWrite = 10099,
    kGfxCmd_GetVertexDeclaration = 10100,
    kGfxCmd_DrawBuffers = 10101,
    kGfxCmd_DynVBO_ReleaseChunk = 10102,
    kGfxCmd_DynVBO_DrawChunk = 10103,
    kGfxCmd_SwapDynamicVBOBuffers = 10104,
    kGfxCmd_CallDisplayList = 10105,
    kGfxCmd_DisplayListEnd = 10106,
    kGfxCmd_AllocRenderSurface = 10113,
    kGfxCmd_CopyRenderSurfaceDesc = 10114,
    kGfxCmd_DeallocRenderSurface = 10115,
    kGfxCmd_ReleaseThreadOwnership = 10116,
    kGfxCmd_AcquireThreadOwnership = 10117,
    kGfxCmd_InsertCustomMarker = 10127,
    kGfxCmd_InsertCustomMarkerCallback = 10128,
    kGfxCmd_SetComputeBufferData = 10129,
    kGfxCmd_GetComputeBufferData = 10130,
    kGfxCmd_CopyComputeBufferCount = 10131,
    kGfxCmd_SetRandomWriteTargetTexture = 10132,
    kGfxCmd_SetRandomWriteTargetBuffer = 10133,
    kGfxCmd_ClearRandomWriteTargets = 10134,
    kGfxCmd_CreateComputeProgram = 10135,
    kGfxCmd_DestroyComputeProgram = 10136,
    kGfxCmd_ResolveComputeProgramResources = 10137,
    kGfxCmd_CreateComputeConstantBuffers = 10138,
    kGfxCmd_DestroyComputeConstantBuffers = 10139,
    kGfxCmd_CreateComputeBuffer = 10140,
    kGfxCmd_DestroyComputeBuffer = 10141,
    kGfxCmd_UpdateComputeConstantBuffers = 10142,
    kGfxCmd_SetComputeProgram = 10143,
    kGfxCmd_UpdateComputeResources = 10144,
    kGfxCmd_DispatchComputeProgram = 10145,
    kGfxCmd_DrawNullGeometry = 10146,
    kGfxCmd_DrawNullGeometryIndirect = 10147,
    kGfxCmd_DestroyGpuProgram = 10149,
    kGfxCmd_SetStereoTarget = 10150,
    kGfxCmd_BeginFrameVR = 10151,
    kGfxCmd_EndFrameVR = 10152,
    kGfxCmd_EndEyeVR = 10153,
    kGfxCmd_SwitchCommandQueue = 10154,
    kGfxCmd_ReleaseClientDevice = 10155,
    kGfxCmd_SetTextureName = 10156,
    kGfxCmd_SetRenderSurfaceName = 10157,
    kGfxCmd_SetBufferName = 10158,
    kGfxCmd_SetGpuProgramName = 10159,
    kGfxCmd_SetDisplayTarget = 10160,
    kGfxCmd_AsyncResourceUpload = 10161,
    kGfxCmd_SyncAsyncResourceUpload = 10162,
    kGfxCmd_SetBackBufferColorDepthSurface = 10163,
};

// The marker that follows every chunk of streamed data.
enum { kGfxCmdStreamMarker = 1234 };
// Streamed data travels in chunks of this many bytes, each released by the
// reader on its own.
enum { kGfxCmdStreamChunkSize = 4096 };
// The top-level ring of a threaded client.
enum { kGfxCmdRingSize = 8 * 1024 * 1024 };

// ---------------------------------------------------------------- payload records
// Fields carry the arguments of the device operation of the same name, in
// declaration order; enums travel as their 32-bit integers.

struct GfxCmdClear
{
    uint32_t clearFlags;
    ColorRGBAf color;
    float depth;
    uint32_t stencil;
};

struct GfxCmdSetTextureParams
{
    TextureID texture;
    uint32_t dimension;
    uint32_t filter;
    uint32_t wrap;
    int32_t anisoLevel;
    float mipBias;
    uint8_t hasMipMap;
    uint8_t padding[3];
    uint32_t colorSpace;
    uint32_t shadowSamplingMode;
};

// Synchronous: the worker stores the program into *result, then signals.
struct GfxCmdCreateGpuProgram
{
    uint32_t programType;
    uint32_t padding0;
    const unsigned char* data;
    uint32_t dataSize;
    uint32_t padding1;
    CreateGpuProgramOutput* output;
    GpuProgram** result;
};

// Per stage (ShaderType order) the program and its table, null for a stage
// without program; each present stage's prepared values follow as a u32
// byte count and a block.
struct GfxCmdSetShaders
{
    GpuProgram* programs[kShaderTypeCount];
    const GpuProgramParameters* params[kShaderTypeCount];
};

struct GfxCmdBeginDynamicBatching
{
    ChannelAssigns channels;
    uint32_t channelMask;
    uint32_t stride;
    uint32_t padding0;
    VertexDeclaration* vertexDecl;  // client object
    uint64_t maxVertices;
    uint64_t maxIndices;
    uint32_t topology;
    uint32_t padding1;
};

struct GfxCmdDynamicBatchMesh
{
    Matrix4x4f matrix;
    VertexBufferData vertices;
    uint32_t firstVertex;
    uint32_t vertexCount;
    const uint16_t* indices;  // by reference
    uint32_t indexCount;
    uint32_t transformFlags;
};

struct GfxCmdSkinOnGPU
{
    VertexStreamSource sourceMesh;  // its buffer a client object
    GfxBuffer* skinBuffer;
    GPUSkinPoseBuffer* poseBuffer;
    GfxBuffer* destBuffer;
    int32_t vertexCount;
    int32_t bonesPerVertex;
    uint32_t channelMask;
    uint8_t lastThisFrame;
    uint8_t padding[3];
};

struct GfxCmdSetSurfaceFlags
{
    RenderSurfaceBase* surface;
    uint32_t flags;
    uint32_t keepFlags;
};

struct GfxCmdRegisterNativeTexture
{
    TextureID texture;
    uint32_t padding0;
    int64_t nativeTexture;
    uint32_t dimension;
    uint8_t zero;
    uint8_t padding1[3];
};

// The four uploads; the data follows by the buffer-data rule.
struct GfxCmdUploadTexture2D
{
    TextureID texture;
    uint32_t dimension;
    int32_t dataSize;
    int32_t width;
    int32_t height;
    uint32_t format;
    int32_t mipCount;
    uint32_t uploadFlags;
    uint32_t usageMode;
    uint32_t colorSpace;
};

struct GfxCmdUploadTextureSubData2D
{
    TextureID texture;
    int32_t dataSize;
    int32_t mipLevel;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    uint32_t format;
    uint32_t colorSpace;
};

struct GfxCmdUploadTextureCube
{
    TextureID texture;
    int32_t dataSize;
    int32_t faceDataSize;
    int32_t size;
    uint32_t format;
    int32_t mipCount;
    uint32_t uploadFlags;
    uint32_t colorSpace;
};

struct GfxCmdUploadTexture3D
{
    TextureID texture;
    int32_t dataSize;
    int32_t width;
    int32_t height;
    int32_t depth;
    uint32_t format;
    int32_t mipCount;
    uint32_t uploadFlags;
};

// The reply of CreateSparseTexture: set to 1, 1 before writing.
struct GfxCmdSparseTextureInfo
{
    int32_t tileWidth;
    int32_t tileHeight;
};

struct GfxCmdCreateSparseTexture
{
    TextureID texture;
    int32_t width;
    int32_t height;
    uint32_t format;
    int32_t mipCount;
    uint32_t colorSpace;
    GfxCmdSparseTextureInfo* result;
};

struct GfxCmdUploadSparseTextureTile
{
    TextureID texture;
    int32_t tileX;
    int32_t tileY;
    int32_t mip;
    int32_t dataSize;
    int32_t rowPitch;
};

struct GfxCmdPresentFrame
{
    uint8_t noFramePending;  // 1 when no earlier frame was still pending
    uint8_t hasAssigns;      // ChannelAssigns follow
    uint8_t padding[2];
    uint32_t presentCount;
};

struct GfxCmdImmediateBegin
{
    uint32_t primitiveType;
    uint8_t hasAssigns;  // ChannelAssigns follow
    uint8_t padding[3];
};

struct GfxCmdCaptureScreenshot
{
    int32_t left;
    int32_t bottom;
    int32_t width;
    int32_t height;
    uint8_t* pixels;
    uint8_t* result;  // 0 before writing, 1 on success
};

struct GfxCmdReadbackImage
{
    ImageReference* image;
    int32_t left;
    int32_t bottom;
    int32_t width;
    int32_t height;
    int32_t destX;
    int32_t destY;
    uint8_t* result;  // 0 before writing, 1 on success
};

struct GfxCmdGrabIntoRenderTexture
{
    RenderSurfaceBase* source;
    RenderSurfaceBase* destination;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// The data follows by the buffer-data rule when hasData is 1.
struct GfxCmdUpdateBuffer
{
    GfxBuffer* buffer;  // ThreadedBuffer
    uint32_t mode;
    uint32_t label;
    uint64_t size;
    uint32_t updateFlags;
    uint32_t hasData;
};

// The staged bytes follow by the buffer-data rule, never by reference.
struct GfxCmdEndBufferWrite
{
    GfxBuffer* buffer;  // ThreadedBuffer
    uint64_t offset;
    uint64_t size;
};

// streamCount VertexStreamSource (8-aligned) and rangeCount DrawBuffersRange follow.
struct GfxCmdDrawBuffers
{
    GfxBuffer* indexBuffer;  // ThreadedBuffer or null
    int32_t streamCount;
    int32_t rangeCount;
    VertexDeclaration* vertexDecl;  // ThreadedVertexDeclaration
    ChannelAssigns channels;
    uint32_t padding;
};

// A released dynamic-VBO chunk: the vertex bytes (stride x vertex count),
// then the index bytes when there are indices, stream after it.
struct GfxCmdDynVBOReleaseChunk
{
    uint32_t stride;
    uint32_t vertexCount;
    uint32_t indexCount;
    uint32_t primitiveType;
    DynamicVBOChunkHandle handle;
};

// The draw parameters are used only when hasParams is 1.
struct GfxCmdDynVBODrawChunk
{
    ChannelAssigns channels;
    uint32_t availableChannels;
    VertexDeclaration* vertexDecl;  // ThreadedVertexDeclaration
    DynamicVBOChunkHandle handle;
    DynamicVBO::DrawParams params;
    uint8_t hasParams;
    uint8_t padding[3];
};

struct GfxCmdResolveComputeProgramResources
{
    void* program;  // ClientDeviceComputeProgram
    ComputeShaderKernel* kernel;
    void* constantBuffers;  // std::vector<ComputeShaderCB>*
    void* uniforms;         // std::vector<ComputeShaderParam>*
    uint8_t preserveSlots;
    uint8_t padding[7];
};

// A block of nameLength bytes (the terminating zero included) follows.
struct GfxCmdSetTextureName
{
    TextureID texture;
    int32_t nameLength;
};

// SetRenderSurfaceName, SetBufferName and SetGpuProgramName: the object
// (client surface, ThreadedBuffer, GpuProgram) and a name block as above.
struct GfxCmdSetObjectName
{
    void* object;
    int32_t nameLength;
    uint32_t padding;
};

// The engine records the stream copies as stored.
static_assert(sizeof(ColorRGBAf) == 16 && alignof(ColorRGBAf) == 4, "ColorRGBAf");
static_assert(sizeof(RectT<int>) == 16 && alignof(RectT<int>) == 4, "RectT<int>");
static_assert(sizeof(Matrix4x4f) == 64 && alignof(Matrix4x4f) == 4, "Matrix4x4f");
static_assert(sizeof(ChannelAssigns) == 36 && alignof(ChannelAssigns) == 4, "ChannelAssigns");
static_assert(sizeof(VertexChannelsInfo) == 32 && alignof(VertexChannelsInfo) <= 4, "VertexChannelsInfo");
static_assert(sizeof(GfxTextureParam) == 12 && alignof(GfxTextureParam) == 4, "GfxTextureParam");
static_assert(sizeof(DrawBuffersRange) == 28 && alignof(DrawBuffersRange) == 4, "DrawBuffersRange");
static_assert(sizeof(ComputeBufferCounter) == 8 && alignof(ComputeBufferCounter) == 4, "ComputeBufferCounter");
static_assert(sizeof(VertexStreamSource) == 16 && alignof(VertexStreamSource) == 8, "VertexStreamSource");
static_assert(sizeof(GfxRenderTargetSetup) == 112 && alignof(GfxRenderTargetSetup) == 8, "GfxRenderTargetSetup");
static_assert(sizeof(VertexBufferData) == 96 && alignof(VertexBufferData) == 8, "VertexBufferData");
static_assert(sizeof(GeometryJobInstruction) == 80 && alignof(GeometryJobInstruction) == 8, "GeometryJobInstruction");
static_assert(sizeof(DynamicVBOChunkHandle) == 24 && alignof(DynamicVBOChunkHandle) == 8, "DynamicVBOChunkHandle");
static_assert(sizeof(AsyncFence) == 16 && alignof(AsyncFence) == 8, "AsyncFence");

// The payload records.
static_assert(sizeof(GfxCmdClear) == 28 && alignof(GfxCmdClear) == 4, "Clear");
static_assert(sizeof(GfxCmdSetTextureParams) == 36 && alignof(GfxCmdSetTextureParams) == 4, "SetTextureParams");
static_assert(sizeof(GfxCmdCreateGpuProgram) == 40 && alignof(GfxCmdCreateGpuProgram) == 8, "CreateGpuProgram");
static_assert(sizeof(GfxCmdSetShaders) == 96 && alignof(GfxCmdSetShaders) == 8, "SetShaders");
static_assert(sizeof(GfxCmdBeginDynamicBatching) == 80 && alignof(GfxCmdBeginDynamicBatching) == 8, "BeginDynamicBatching");
static_assert(sizeof(GfxCmdDynamicBatchMesh) == 184 && alignof(GfxCmdDynamicBatchMesh) == 8, "DynamicBatchMesh");
static_assert(sizeof(GfxCmdSkinOnGPU) == 56 && alignof(GfxCmdSkinOnGPU) == 8, "SkinOnGPU");
static_assert(sizeof(GfxCmdSetSurfaceFlags) == 16 && alignof(GfxCmdSetSurfaceFlags) == 8, "SetSurfaceFlags");
static_assert(sizeof(GfxCmdRegisterNativeTexture) == 24 && alignof(GfxCmdRegisterNativeTexture) == 8, "RegisterNativeTexture");
static_assert(sizeof(GfxCmdUploadTexture2D) == 40 && alignof(GfxCmdUploadTexture2D) == 4, "UploadTexture2D");
static_assert(sizeof(GfxCmdUploadTextureSubData2D) == 36 && alignof(GfxCmdUploadTextureSubData2D) == 4, "UploadTextureSubData2D");
static_assert(sizeof(GfxCmdUploadTextureCube) == 32 && alignof(GfxCmdUploadTextureCube) == 4, "UploadTextureCube");
static_assert(sizeof(GfxCmdUploadTexture3D) == 32 && alignof(GfxCmdUploadTexture3D) == 4, "UploadTexture3D");
static_assert(sizeof(GfxCmdCreateSparseTexture) == 32 && alignof(GfxCmdCreateSparseTexture) == 8, "CreateSparseTexture");
static_assert(sizeof(GfxCmdUploadSparseTextureTile) == 24 && alignof(GfxCmdUploadSparseTextureTile) == 4, "UploadSparseTextureTile");
static_assert(sizeof(GfxCmdPresentFrame) == 8 && alignof(GfxCmdPresentFrame) == 4, "PresentFrame");
static_assert(sizeof(GfxCmdImmediateBegin) == 8 && alignof(GfxCmdImmediateBegin) == 4, "ImmediateBegin");
static_assert(sizeof(GfxCmdCaptureScreenshot) == 32 && alignof(GfxCmdCaptureScreenshot) == 8, "CaptureScreenshot");
static_assert(sizeof(GfxCmdReadbackImage) == 40 && alignof(GfxCmdReadbackImage) == 8, "ReadbackImage");
static_assert(sizeof(GfxCmdGrabIntoRenderTexture) == 32 && alignof(GfxCmdGrabIntoRenderTexture) == 8, "GrabIntoRenderTexture");
static_assert(sizeof(GfxCmdUpdateBuffer) == 32 && alignof(GfxCmdUpdateBuffer) == 8, "UpdateBuffer");
static_assert(sizeof(GfxCmdEndBufferWrite) == 24 && alignof(GfxCmdEndBufferWrite) == 8, "EndBufferWrite");
static_assert(sizeof(GfxCmdDrawBuffers) == 64 && alignof(GfxCmdDrawBuffers) == 8, "DrawBuffers");
static_assert(sizeof(DynamicVBO::DrawParams) == 20 && alignof(DynamicVBO::DrawParams) == 4, "DynamicVBO::DrawParams");
static_assert(sizeof(GfxCmdDynVBOReleaseChunk) == 40 && alignof(GfxCmdDynVBOReleaseChunk) == 8, "DynVBO_ReleaseChunk");
static_assert(sizeof(GfxCmdDynVBODrawChunk) == 96 && alignof(GfxCmdDynVBODrawChunk) == 8, "DynVBO_DrawChunk");
static_assert(sizeof(GfxCmdResolveComputeProgramResources) == 40 && alignof(GfxCmdResolveComputeProgramResources) == 8, "ResolveComputeProgramResources");
static_assert(sizeof(GfxCmdSetTextureName) == 8 && alignof(GfxCmdSetTextureName) == 4, "SetTextureName");
static_assert(sizeof(GfxCmdSetObjectName) == 16 && alignof(GfxCmdSetObjectName) == 8, "SetObjectName");
