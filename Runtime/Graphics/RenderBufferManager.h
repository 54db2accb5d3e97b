#pragma once
// The pool of temporary render textures. Rendering passes borrow a texture
// for a frame (GetTempBuffer) and give it back (ReleaseTempBuffer); a
// returned texture waits in a free list stamped with the frame count, a
// later request with the same settings gets it back, and a free texture left
// unused for more than the collection's frame count is destroyed. One pool
// per process, between InitRenderBufferManager and CleanupRenderBufferManager.
//
// Threads: main thread.

#include <list>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/MemoryPool.h"

class RenderTexture;

// Request flags of GetTempBuffer.
enum RenderBufferFlags
{
    kRBCubemap = 1 << 0,      // a cube (else two-dimensional)
    kRBCreatedLazy = 1 << 1,  // a new texture is created on first activation; a reused one is discarded
    kRBSampleOnlyDepth = 1 << 2,  // the depth surface is sampled (the texture's depth-sample flag)
};

enum RenderTextureReadWrite
{
    kRTReadWriteDefault = 0,  // sRGB in linear rendering
    kRTReadWriteLinear = 1,
    kRTReadWriteSRGB = 2,
};

class RenderBufferManager
{
public:
    RenderBufferManager() = default;
    // Frees the containers; the textures are left alone.
    ~RenderBufferManager() = default;
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    static void InitRenderBufferManager();
    static void CleanupRenderBufferManager();

    // A free texture matching the request or a new one; null for an invalid
    // request (no message). A width or height below 1 takes the current
    // camera's viewport edge (-n: divided by n).
    RenderTexture* GetTempBuffer(int width, int height, DepthBufferFormat depthFormat, RenderTextureFormat colorFormat, unsigned flags,
                                 RenderTextureReadWrite readWrite, int antiAliasing = 1);
    // Gives a borrowed texture back; null does nothing; any other texture is
    // refused with a logged error.
    void ReleaseTempBuffer(RenderTexture* texture);
    // Advances the frame count and destroys free textures returned more than
    // frames collections ago.
    void GarbageCollect(int frames);
    // Destroys every pooled texture, borrowed or free.
    void Cleanup();

    int GetFrameCount() const { return m_FrameCount; }
    int GetCreatedCount() const { return m_CreatedCount; }
    size_t GetFreeCount() const { return m_FreeTextures.size(); }
    size_t GetTakenCount() const { return m_TakenTextures.size(); }

private:
    // Enters a texture in the taken set.
    void Take(RenderTexture* texture);

    typedef std::pair<int, PPtr<RenderTexture> > FreeEntry;
    typedef std::list<FreeEntry, memory_pool<FreeEntry> > FreeList;
    typedef std::set<PPtr<RenderTexture>, std::less<PPtr<RenderTexture> >, memory_pool<PPtr<RenderTexture> > > TakenSet;

    FreeList m_FreeTextures;
    TakenSet m_TakenTextures;
    // Nodes of entries that moved between the two, kept for the next move so
    // that a frame of reuses takes no node from the shared pools.
    FreeList m_SpareFreeNodes;
    std::vector<TakenSet::node_type> m_SpareTakenNodes;
    int m_FrameCount = 0;
    int m_CreatedCount = 0;
};

// The player's names for the pool's life cycle and access.
void InitRenderBufferManager();
void CleanupRenderBufferManager();
RenderBufferManager& GetRenderBufferManager();
// Null before InitRenderBufferManager and after CleanupRenderBufferManager.
RenderBufferManager* GetRenderBufferManagerPtr();
