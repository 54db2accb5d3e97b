#include "Runtime/Graphics/RenderBufferManager.h"

#include <cstdio>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/CameraUtils.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorSpaceConversion.h"

namespace
{
    RenderBufferManager* s_Manager = nullptr;

    // Hidden and not saved.
    const int kTempBufferHideFlags = 61;

    // The pool's own textures by instance ID; null once destroyed elsewhere.
    // Only textures the pool made are listed, so the type is known.
    RenderTexture* Resolve(const PPtr<RenderTexture>& texture) { return static_cast<RenderTexture*>(Object::IDToPointer(texture.GetInstanceID())); }

    bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

    // An edge from the viewport's: -n is the viewport edge divided by n, any other the viewport edge.
    int EdgeFromViewport(int edge, int viewportEdge) { return edge < 0 ? viewportEdge / -edge : viewportEdge; }
}

void RenderBufferManager::InitRenderBufferManager()
{
    if (s_Manager == nullptr)
        s_Manager = ZUVEV_NEW(RenderBufferManager, kMemRenderer)();
}

void RenderBufferManager::CleanupRenderBufferManager()
{
    if (s_Manager != nullptr)
        ZUVEV_DELETE(s_Manager, kMemRenderer);
    s_Manager = nullptr;
}

void InitRenderBufferManager() { RenderBufferManager::InitRenderBufferManager(); }
void CleanupRenderBufferManager() { RenderBufferManager::CleanupRenderBufferManager(); }
RenderBufferManager& GetRenderBufferManager() { return *s_Manager; }
RenderBufferManager* GetRenderBufferManagerPtr() { return s_Manager; }

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, DepthBufferFormat depthFormat, RenderTextureFormat colorFormat, unsigned flags,
                                                  RenderTextureReadWrite readWrite, int antiAliasing)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    const RenderTextureFormat defaultHDR = device != nullptr ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    if (colorFormat == kRTFormatDefaultHDR)
        colorFormat = defaultHDR;
    else if (colorFormat == kRTFormatDefault)
        colorFormat = device != nullptr ? device->GetDefaultRTFormat() : kRTFormatARGB32;

    const bool sRGB = (readWrite == kRTReadWriteSRGB || (readWrite == kRTReadWriteDefault && GetActiveColorSpace() == kLinearColorSpace)) &&
                      colorFormat != defaultHDR;
    const bool cube = (flags & kRBCubemap) != 0;
    if (width < 1 || height < 1)
    {
        if (cube)
            return nullptr;
        RenderManager* manager = GetRenderManagerPtr();
        if (manager == nullptr || !manager->HasCurrentCamera())
            return nullptr;
        const RectInt viewport = RectfToRectInt(manager->GetCurrentCameraRect());
        // Both edges come from the viewport then, the positive one whole.
        width = EdgeFromViewport(width, viewport.width);
        height = EdgeFromViewport(height, viewport.height);
        // An empty viewport gives no texture rather than one that cannot be created.
        if (width < 1 || height < 1)
            return nullptr;
    }
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;
    if (cube && (width != height || !IsPowerOfTwo(width)))
        return nullptr;

    const int dimension = cube ? kTexDimCube : kTexDim2D;
    const bool depthSample = (flags & kRBSampleOnlyDepth) != 0;
    const bool lazy = (flags & kRBCreatedLazy) != 0;
    for (FreeList::iterator it = m_FreeTextures.begin(); it != m_FreeTextures.end(); ++it)
    {
        RenderTexture* texture = Resolve(it->second);
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat || texture->GetColorFormat() != colorFormat ||
            texture->GetDimension() != dimension || texture->GetSRGBReadWrite() != sRGB || texture->GetAntiAliasing() != antiAliasing ||
            texture->GetDepthSampleFlag() != depthSample || texture->GetWidth() != width || texture->GetHeight() != height)
            continue;
        m_SpareFreeNodes.splice(m_SpareFreeNodes.end(), m_FreeTextures, it);
        Take(texture);
        TextureSettings& settings = texture->GetSettings();
        settings.Reset();
        settings.m_WrapMode = kTexWrapClamp;
        settings.m_Aniso = 0;
        texture->ApplySettings();
        texture->SetDiscardOnReuseFlag(lazy);
        if (lazy)
            texture->DiscardContents();
        return texture;
    }

    ++m_CreatedCount;
    RenderTexture* texture = ZUVEV_NEW_ALIGNED(RenderTexture, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateAndAssignInstanceID(texture);
    texture->Reset();
    texture->SetHideFlags(kTempBufferHideFlags);
    char name[64];
    std::snprintf(name, sizeof(name), "TempBuffer %d %ix%i", m_CreatedCount, width, height);
    texture->SetName(name);
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthSampleFlag(depthSample);
    texture->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (!lazy)
        texture->Create();
    Take(texture);
    return texture;
}

void RenderBufferManager::Take(RenderTexture* texture)
{
    if (m_SpareTakenNodes.empty())
    {
        m_TakenTextures.insert(PPtr<RenderTexture>(texture));
        return;
    }
    TakenSet::node_type node = std::move(m_SpareTakenNodes.back());
    m_SpareTakenNodes.pop_back();
    node.value() = PPtr<RenderTexture>(texture);
    m_TakenTextures.insert(std::move(node));
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    TakenSet::iterator found = m_TakenTextures.find(PPtr<RenderTexture>(texture));
    if (found == m_TakenTextures.end())
    {
        DebugStringToFile("Attempting to release RenderTexture that were not gotten as a temp buffer", 0, __FILE__, __LINE__, kError,
                          texture->GetInstanceID());
        return;
    }
    m_SpareTakenNodes.push_back(m_TakenTextures.extract(found));
    if (m_SpareFreeNodes.empty())
        m_FreeTextures.push_back(FreeEntry(m_FrameCount, PPtr<RenderTexture>(texture)));
    else
    {
        m_FreeTextures.splice(m_FreeTextures.end(), m_SpareFreeNodes, m_SpareFreeNodes.begin());
        m_FreeTextures.back() = FreeEntry(m_FrameCount, PPtr<RenderTexture>(texture));
    }
}

void RenderBufferManager::GarbageCollect(int frames)
{
    ++m_FrameCount;
    for (FreeList::iterator it = m_FreeTextures.begin(); it != m_FreeTextures.end();)
    {
        const int age = m_FrameCount - it->first;
        if (age > frames || age < 0)
        {
            // A texture destroyed elsewhere resolves to nothing and just leaves the list.
            RenderTexture* texture = Resolve(it->second);
            it = m_FreeTextures.erase(it);
            DestroySingleObject(texture);
        }
        else
            ++it;
    }
}

void RenderBufferManager::Cleanup()
{
    TakenSet taken;
    taken.swap(m_TakenTextures);
    FreeList free;
    free.swap(m_FreeTextures);
    m_SpareFreeNodes.clear();
    m_SpareTakenNodes.clear();
    for (const PPtr<RenderTexture>& texture : taken)
        DestroySingleObject(Resolve(texture));
    for (const FreeEntry& entry : free)
        DestroySingleObject(Resolve(entry.second));
}
