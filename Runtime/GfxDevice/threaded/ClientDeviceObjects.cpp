#include "Runtime/GfxDevice/threaded/ClientDeviceObjects.h"

#include <cstddef>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
    // The description with its padding cleared, so that equal descriptions
    // compare equal byte for byte.
    template<typename T> T ZeroFilled(const T& state)
    {
        T key;
        memset(&key, 0, sizeof(key));
        key = state;
        return key;
    }
    template<> GfxBlendState ZeroFilled(const GfxBlendState& state)
    {
        // The assignment may copy the trailing padding byte as well.
        GfxBlendState key;
        memset(&key, 0, sizeof(key));
        memcpy(&key, &state, offsetof(GfxBlendState, alphaToMask) + sizeof(state.alphaToMask));
        return key;
    }

    template<typename T> bool BytewiseEqual(const T& a, const T& b) { return memcmp(&a, &b, sizeof(T)) == 0; }
}

GfxBlendState ClientDeviceRenderStates::MakeFastBlendDesc(int writeMask)
{
    GfxBlendState state;
    memset(&state, 0, sizeof(state));
    state.renderTargetWriteMask = (uint32_t)writeMask;
    state.srcBlend = 1;
    state.srcBlendAlpha = 1;
    return state;
}

GfxDepthState ClientDeviceRenderStates::MakeFastDepthDesc(int index)
{
    GfxDepthState state;
    memset(&state, 0, sizeof(state));
    state.depthWrite = index >= 9;
    state.depthFunc = (uint8_t)(index % 9);
    return state;
}

GfxRasterState ClientDeviceRenderStates::MakeFastRasterDesc(int cullMode)
{
    GfxRasterState state;
    memset(&state, 0, sizeof(state));
    state.cullMode = cullMode;
    return state;
}

ClientDeviceRenderStates::ClientDeviceRenderStates()
{
    for (int i = 0; i < kFastRasterCount; ++i)
        m_FastRaster[i].sourceState = MakeFastRasterDesc(i);
    for (int i = 0; i < kFastDepthCount; ++i)
        m_FastDepth[i].sourceState = MakeFastDepthDesc(i);
    for (int i = 0; i < kFastBlendCount; ++i)
        m_FastBlend[i].sourceState = MakeFastBlendDesc(i);
}

void ClientDeviceRenderStates::CreateFastStates(GfxDevice& realDevice)
{
    for (ClientDeviceRasterState& entry : m_FastRaster)
        entry.internalState = realDevice.CreateRasterState(entry.sourceState);
    for (ClientDeviceDepthState& entry : m_FastDepth)
        entry.internalState = realDevice.CreateDepthState(entry.sourceState);
    for (ClientDeviceBlendState& entry : m_FastBlend)
        entry.internalState = realDevice.CreateBlendState(entry.sourceState);
}

template<typename Desc, typename Entry>
Entry* ClientDeviceRenderStates::FindOrInsert(std::map<Desc, Entry, BytewiseLess<Desc>>& cache, const Desc& state, bool& isNew)
{
    Desc key = ZeroFilled(state);
    auto found = cache.find(key);
    isNew = found == cache.end();
    if (!isNew)
        return &found->second;
    Entry& entry = cache[key];
    entry.sourceState = key;
    return &entry;
}

ClientDeviceBlendState* ClientDeviceRenderStates::GetBlendState(const GfxBlendState& state, bool& isNew)
{
    if (state.renderTargetWriteMask < kFastBlendCount)
    {
        ClientDeviceBlendState& fast = m_FastBlend[state.renderTargetWriteMask];
        if (BytewiseEqual(ZeroFilled(state), fast.sourceState))
        {
            isNew = false;
            return &fast;
        }
    }
    return FindOrInsert(m_Blend, state, isNew);
}

ClientDeviceDepthState* ClientDeviceRenderStates::GetDepthState(const GfxDepthState& state, bool& isNew)
{
    // Every valid description has a fast entry; one outside the table's
    // range goes through the cache rather than past the table's end.
    if (state.depthFunc <= 8)
    {
        isNew = false;
        return &m_FastDepth[9 * (state.depthWrite ? 1 : 0) + state.depthFunc];
    }
    return FindOrInsert(m_Depth, state, isNew);
}

ClientDeviceStencilState* ClientDeviceRenderStates::GetStencilState(const GfxStencilState& state, bool& isNew)
{
    return FindOrInsert(m_Stencil, state, isNew);
}

ClientDeviceRasterState* ClientDeviceRenderStates::GetRasterState(const GfxRasterState& state, bool& isNew)
{
    if (state.depthBias == 0 && state.slopeScaledDepthBias == 0.0F && state.cullMode >= 0 && state.cullMode < kFastRasterCount)
    {
        isNew = false;
        return &m_FastRaster[state.cullMode];
    }
    return FindOrInsert(m_Raster, state, isNew);
}

void* ThreadedBuffer::BeginStaging(size_t offset, size_t size)
{
    FreeStaging();
    if (offset == 0 && size == 0)
        size = m_BufferSize;
    if (size == 0)
        return nullptr;
    m_Staging = ZUVEV_MALLOC_ALIGNED(kMemGfxThread, size, 32);
    m_StagingOffset = offset;
    m_StagingSize = size;
    return m_Staging;
}

void ThreadedBuffer::FreeStaging()
{
    if (m_Staging != nullptr)
        ZUVEV_FREE(kMemGfxThread, m_Staging);
    m_Staging = nullptr;
    m_StagingOffset = 0;
    m_StagingSize = 0;
}

VertexDeclaration* ThreadedVertexDeclarationCache::CreateVertexDeclaration(const VertexChannelsInfo& channels)
{
    return ZUVEV_NEW_ALIGNED(ThreadedVertexDeclaration, kMemGfxThread, 16)();
}

void ThreadedVertexDeclarationCache::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    ZUVEV_DELETE(declaration, kMemGfxThread);
}

ClientDeviceRenderSurface* AllocClientRenderSurface(bool colorSurface)
{
    void* memory = ZUVEV_MALLOC_ALIGNED(kMemGfxDevice, sizeof(ClientDeviceRenderSurface), 16);
    memset(memory, 0, sizeof(ClientDeviceRenderSurface));
    ClientDeviceRenderSurface* surface = new (memory) ClientDeviceRenderSurface();
    surface->samples = 1;
    surface->dim = 2;
    surface->colorSurface = colorSurface ? 1 : 0;
    surface->backBuffer = 0;
    return surface;
}

void FreeClientRenderSurface(ClientDeviceRenderSurface* surface)
{
    if (surface != nullptr)
        ZUVEV_FREE(kMemGfxDevice, surface);
}

void CopyClientRenderSurfaceDesc(ClientDeviceRenderSurface& destination, const ClientDeviceRenderSurface& source)
{
    RenderSurfaceBase* real = destination.internalHandle;
    destination = source;
    destination.internalHandle = real;
}

namespace
{
    void SetState(ClientDeviceRenderSurface* surface, ClientSurfaceState state)
    {
        if (surface != nullptr)
            surface->state = state;
    }
    void MarkLeft(ClientDeviceRenderSurface* surface)
    {
        if (surface != nullptr && surface->state != kClientSurfaceUnused)
            surface->state = kClientSurfaceLeft;
    }
}

void ClientDeviceRenderTargets::OnClear(unsigned clearFlags, bool collecting)
{
    if (!collecting)
        return;
    if ((clearFlags & 1) != 0)
        for (int i = 0; i < m_ColorCount; ++i)
            SetState(m_Color[i], kClientSurfaceCleared);
    if ((clearFlags & 6) != 0)
        SetState(m_Depth, kClientSurfaceCleared);
}

void ClientDeviceRenderTargets::OnBeforeDraw(bool collecting)
{
    if (!collecting)
        return;
    for (int i = 0; i < m_ColorCount; ++i)
        SetState(m_Color[i], kClientSurfaceDrawn);
    SetState(m_Depth, kClientSurfaceDrawn);
}

void ClientDeviceRenderTargets::Set(const GfxRenderTargetSetup& setup, bool collecting)
{
    int count = setup.colorCount;
    if (count < 0)
        count = 0;
    if (count > kMaxSupportedRenderTargets)
        count = kMaxSupportedRenderTargets;
    ClientDeviceRenderSurface* newDepth = static_cast<ClientDeviceRenderSurface*>(setup.depth);
    if (collecting)
    {
        for (int i = 0; i < m_ColorCount; ++i)
            if (i >= count || setup.color[i] != m_Color[i])
                MarkLeft(m_Color[i]);
        if (newDepth != m_Depth)
            MarkLeft(m_Depth);
    }
    for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
        m_Color[i] = i < count ? static_cast<ClientDeviceRenderSurface*>(setup.color[i]) : nullptr;
    m_Depth = newDepth;
    m_ColorCount = count;

    const ClientDeviceRenderSurface* color = m_Color[0];
    if (color != nullptr && color->backBuffer == 0 && m_Depth != nullptr && (color->width != m_Depth->width || color->height != m_Depth->height))
        DebugStringToFile("Dimensions of color surface does not match dimensions of depth surface", 0, __FILE__, __LINE__, 1);
}

void ClientDeviceRenderTargets::ResetActiveStates()
{
    for (int i = 0; i < m_ColorCount; ++i)
        SetState(m_Color[i], kClientSurfaceUnused);
    SetState(m_Depth, kClientSurfaceUnused);
}

void ClientDeviceRenderTargets::Forget()
{
    for (ClientDeviceRenderSurface*& color : m_Color)
        color = nullptr;
    m_Depth = nullptr;
    m_ColorCount = 0;
}

int ClientDeviceRenderTargets::GetWidth() const
{
    const ClientDeviceRenderSurface* color = m_Color[0];
    if (color->width == 0 && color->internalHandle != nullptr)
        return color->internalHandle->width;
    return color->width;
}

int ClientDeviceRenderTargets::GetHeight() const
{
    const ClientDeviceRenderSurface* color = m_Color[0];
    if (color->height == 0 && color->internalHandle != nullptr)
        return color->internalHandle->height;
    return color->height;
}
