#pragma once
// The threaded client device's own objects: handles the caller gets at once
// while the real object may only be made later by the render-thread worker.
// Each holds a pointer to its real-device object, filled by the client when it
// calls the real device directly, or by the worker when it performs the
// creating command. Textures, compute buffers and GPU programs need none:
// they are plain ids, or made synchronously.
//
// Threads: made and deleted on the client's thread; the worker writes only
// the real-object pointers, and frees an object only on a written deletion.

#include <cstring>
#include <map>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderTargetSetup.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

// ---------------------------------------------------------------- render states
// Each entry begins with the description it was made from, so callers can
// read it back from the device state they were given.
struct ClientDeviceBlendState
{
    GfxBlendState sourceState;
    DeviceBlendState* internalState = nullptr;
};
struct ClientDeviceDepthState
{
    GfxDepthState sourceState;
    DeviceDepthState* internalState = nullptr;
};
struct ClientDeviceStencilState
{
    GfxStencilState sourceState;
    DeviceStencilState* internalState = nullptr;
};
struct ClientDeviceRasterState
{
    GfxRasterState sourceState;
    DeviceRasterState* internalState = nullptr;
};

// The client's render-state entries: the fast tables of the common states,
// made directly on the real device, and one cache per kind of the rest, keyed
// by the bytes of the zero-filled description. Entries live as long as the
// tables; real states are never released.
class ClientDeviceRenderStates
{
public:
    enum
    {
        kFastBlendCount = 16,  // write mask m
        kFastDepthCount = 18,  // 9 × depth write + compare function
        kFastRasterCount = 3,  // cull mode
    };

    // The fast entries' descriptions, without real states.
    ClientDeviceRenderStates();
    // Makes every fast entry's real state on `realDevice`: raster, depth, then blend.
    void CreateFastStates(GfxDevice& realDevice);

    // The entry for a description. `isNew` is set when the entry was made by
    // this call and has no real state yet: the caller writes its creation or
    // makes it directly. Fast entries are never new.
    ClientDeviceBlendState* GetBlendState(const GfxBlendState& state, bool& isNew);
    ClientDeviceDepthState* GetDepthState(const GfxDepthState& state, bool& isNew);
    ClientDeviceStencilState* GetStencilState(const GfxStencilState& state, bool& isNew);
    ClientDeviceRasterState* GetRasterState(const GfxRasterState& state, bool& isNew);

    ClientDeviceBlendState& GetFastBlendState(int writeMask) { return m_FastBlend[writeMask]; }
    ClientDeviceDepthState& GetFastDepthState(int index) { return m_FastDepth[index]; }
    ClientDeviceRasterState& GetFastRasterState(int cullMode) { return m_FastRaster[cullMode]; }
    size_t GetCachedCount() const { return m_Blend.size() + m_Depth.size() + m_Stencil.size() + m_Raster.size(); }

    // The fast-table descriptions.
    static GfxBlendState MakeFastBlendDesc(int writeMask);
    static GfxDepthState MakeFastDepthDesc(int index);
    static GfxRasterState MakeFastRasterDesc(int cullMode);

private:
    template<typename T> struct BytewiseLess
    {
        bool operator()(const T& a, const T& b) const { return memcmp(&a, &b, sizeof(T)) < 0; }
    };
    template<typename Desc, typename Entry>
    static Entry* FindOrInsert(std::map<Desc, Entry, BytewiseLess<Desc>>& cache, const Desc& state, bool& isNew);

    ClientDeviceBlendState m_FastBlend[kFastBlendCount];
    ClientDeviceDepthState m_FastDepth[kFastDepthCount];
    ClientDeviceRasterState m_FastRaster[kFastRasterCount];
    // Map nodes do not move: the entries' addresses are the handles.
    std::map<GfxBlendState, ClientDeviceBlendState, BytewiseLess<GfxBlendState>> m_Blend;
    std::map<GfxDepthState, ClientDeviceDepthState, BytewiseLess<GfxDepthState>> m_Depth;
    std::map<GfxStencilState, ClientDeviceStencilState, BytewiseLess<GfxStencilState>> m_Stencil;
    std::map<GfxRasterState, ClientDeviceRasterState, BytewiseLess<GfxRasterState>> m_Raster;
};

// ---------------------------------------------------------------- buffers
// A vertex or index buffer (memory label GfxThread, alignment 16). Between
// BeginStaging and EndStaging the caller writes into staging memory, which
// the client copies into the stream.
class ThreadedBuffer : public GfxBuffer
{
public:
    explicit ThreadedBuffer(GfxBufferTarget target) { m_Target = target; }
    ~ThreadedBuffer() override { FreeStaging(); }

    // Staging memory (label GfxThread, alignment 32) for `size` bytes at
    // `offset`; offset and size both 0 stage the whole buffer. Null for
    // nothing to stage.
    void* BeginStaging(size_t offset, size_t size);
    void FreeStaging();

    GfxBufferMode m_Mode = (GfxBufferMode)0;
    GfxBufferLabel m_Label = (GfxBufferLabel)0;
    void* m_Staging = nullptr;
    size_t m_StagingOffset = 0;
    size_t m_StagingSize = 0;
    GfxBuffer* m_RealBuffer = nullptr;
};

// The bone matrices of one GPU-skinned mesh (label GfxThread, alignment 16).
class ThreadedGPUSkinPoseBuffer : public GPUSkinPoseBuffer
{
public:
    void SetBoneCount(int count) { m_BoneCount = count; }

    GPUSkinPoseBuffer* m_RealBuffer = nullptr;
};

// ---------------------------------------------------------------- vertex declarations
// Made without a real declaration; the worker (or the client, unthreaded)
// stores the real device's own, which the client never destroys.
class ThreadedVertexDeclaration : public VertexDeclaration
{
public:
    VertexDeclaration* m_RealDecl = nullptr;
    bool m_Created = false;  // written by the client only
};

class ThreadedVertexDeclarationCache : public VertexDeclarationCache
{
public:
    ~ThreadedVertexDeclarationCache() override { Clear(); }
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& channels) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};

// ---------------------------------------------------------------- render surfaces
// What a client surface records of its use within a statistics frame.
enum ClientSurfaceState
{
    kClientSurfaceUnused = 0,
    kClientSurfaceCleared = 1,
    kClientSurfaceDrawn = 2,
    kClientSurfaceLeft = 3,
};

// The client's render surface (label GfxDevice, alignment 16): the
// description, then the real surface and the use state.
struct ClientDeviceRenderSurface : RenderSurfaceBase
{
    RenderSurfaceBase* internalHandle;
    int32_t state;
};
static_assert(sizeof(ClientDeviceRenderSurface) == 48, "the client's RenderSurfaceStructMemorySize");

// A zeroed surface: sample count 1, dimension 2, the colour flag, not a back buffer.
ClientDeviceRenderSurface* AllocClientRenderSurface(bool colorSurface);
void FreeClientRenderSurface(ClientDeviceRenderSurface* surface);
// Copies the whole client surface, the state included, except the
// destination's real surface.
void CopyClientRenderSurfaceDesc(ClientDeviceRenderSurface& destination, const ClientDeviceRenderSurface& source);

// The client's mirror of the active render targets (client surfaces) and
// the use states it keeps on them. `collecting`: the frame statistics are
// being gathered (between BeginFrameStats and EndFrameStats), the only time
// clears, draws and target changes are recorded.
class ClientDeviceRenderTargets
{
public:
    // Clear flag bit 0 marks the colour targets cleared, bit 1 or 2 the depth target.
    void OnClear(unsigned clearFlags, bool collecting);
    // Every active target drawn into.
    void OnBeforeDraw(bool collecting);
    // Marks as left each target the setup drops (when it has a state), then
    // takes the setup's targets. Logs when colour target 0 (not a back
    // buffer) and the depth target differ in size; the targets are set all the same.
    void Set(const GfxRenderTargetSetup& setup, bool collecting);
    // Every active target to nothing to report.
    void ResetActiveStates();
    // No active targets and a count of 0, as after another device's context data.
    void Forget();

    ClientDeviceRenderSurface* GetColor(int index) const { return m_Color[index]; }
    ClientDeviceRenderSurface* GetDepth() const { return m_Depth; }
    int GetColorCount() const { return m_ColorCount; }
    // Of colour target 0, which must be set: the stored size, or the real
    // surface's when the stored one is 0.
    int GetWidth() const;
    int GetHeight() const;

private:
    ClientDeviceRenderSurface* m_Color[kMaxSupportedRenderTargets] = {};
    ClientDeviceRenderSurface* m_Depth = nullptr;
    int m_ColorCount = 1;
};

// ---------------------------------------------------------------- compute
// The client hands out the cell's address as the program handle (label
// GfxThread, alignment 16).
struct ClientDeviceComputeProgram
{
    ComputeProgramHandle program;
};
struct ClientDeviceConstantBuffer
{
    ConstantBufferHandle handle;
    uint32_t size = 0;
};
