#pragma once
// Stand-in for the pool of temporary render textures: it pools none, so its
// clean-up and its collection of textures unused for some frames do nothing.
// A temporary texture is a new render texture of the asked size, destroyed
// when it is handed back; requests and returns are counted, and a test can
// make requests fail. Exists between InitRenderBufferManager and
// CleanupRenderBufferManager. Header-only, so that the shader code below the
// scene reaches it.
//
// Threads: main thread.

#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Graphics/RenderTextureStandIn.h"
#include "Runtime/Utilities/StandInCallLog.h"

class RenderBufferManager
{
public:
    void Cleanup() { StandInCallLog::Note("RenderBufferManager::Cleanup"); }
    // Releases textures not used for more than the given number of frames.
    void GarbageCollect(int /*frames*/) { StandInCallLog::Note("RenderBufferManager::GarbageCollect"); }

    // A temporary render texture of the size (formats 7 and 9 are the
    // device's default and default HDR formats), or null.
    RenderTexture* GetTempBuffer(int width, int height, int depthFormat, int colorFormat, unsigned flags, int readWrite, int antiAliasing)
    {
        (void)depthFormat, (void)flags, (void)readWrite, (void)antiAliasing;
        ++m_TempBufferRequests;
        m_LastColorFormat = colorFormat;
        if (m_FailRequests || width <= 0 || height <= 0)
            return nullptr;
        RenderTexture* texture = CreateObjectFromCode<RenderTexture>(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
        texture->SetWidth(width);
        texture->SetHeight(height);
        return texture;
    }
    // Hands a temporary texture back (null does nothing).
    void ReleaseTempBuffer(RenderTexture* texture)
    {
        if (texture == nullptr)
            return;
        ++m_TempBufferReleases;
        DestroySingleObject(texture);
    }

    // Stand-in control and counts.
    void SetFailRequests(bool fail) { m_FailRequests = fail; }
    int GetTempBufferRequestCount() const { return m_TempBufferRequests; }
    int GetTempBufferReleaseCount() const { return m_TempBufferReleases; }
    int GetLastColorFormat() const { return m_LastColorFormat; }

private:
    bool m_FailRequests = false;
    int m_TempBufferRequests = 0;
    int m_TempBufferReleases = 0;
    int m_LastColorFormat = -1;
};

namespace RenderBufferManagerStandIn
{
    inline RenderBufferManager*& Instance()
    {
        static RenderBufferManager* manager = nullptr;
        return manager;
    }
}

inline void InitRenderBufferManager()
{
    if (RenderBufferManagerStandIn::Instance() == nullptr)
        RenderBufferManagerStandIn::Instance() = new RenderBufferManager();
}
inline void CleanupRenderBufferManager()
{
    delete RenderBufferManagerStandIn::Instance();
    RenderBufferManagerStandIn::Instance() = nullptr;
}
inline RenderBufferManager* GetRenderBufferManagerPtr() { return RenderBufferManagerStandIn::Instance(); }
inline RenderBufferManager& GetRenderBufferManager() { return *RenderBufferManagerStandIn::Instance(); }
