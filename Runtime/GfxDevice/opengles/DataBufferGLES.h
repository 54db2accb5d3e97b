#pragma once
// GL buffer objects of the OpenGL ES device: DataBufferGLES (one GL buffer
// with its size, usage and the frames of its last update and render), the
// process-wide BufferManagerGLES pool that hands buffers out by size and usage
// and takes them back only once the GPU can no longer be reading them, and
// ConstantBuffersGLES, the CPU copies of uniform blocks uploaded before draws.
//
// Threads: the thread that owns the GL context; no locking.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class BufferManagerGLES;

// Frames a buffer stays out of the pool after its last render: a buffer drawn
// in frame N is handed out again from frame N + 4.
enum { kBufferReuseFrameDistance = 4 };

class DataBufferGLES
{
public:
    // Each usage selects a GL usage hint and a group of buffer targets.
    enum BufferUsage
    {
        kStaticVertex = 0,
        kDynamicVertex = 1,
        kStreamVertex = 2,
        kStaticCopy = 3,
        kStaticIndex = 4,
        kDynamicIndex = 5,
        kStreamIndex = 6,
        kStaticGeneral = 7,
        kDynamicGeneral = 8,
        kComputeGeneral = 9,
        kSkinningGeneral = 10,
        kBufferUsageCount = 11,
    };

    // No GL object until first use, unless clear creates and clears it at once.
    // A usage above 10 logs an error and takes the dynamic hint.
    DataBufferGLES(BufferManagerGLES& manager, int size, int usage, bool clear);
    ~DataBufferGLES();
    DataBufferGLES(const DataBufferGLES&) = delete;
    DataBufferGLES& operator=(const DataBufferGLES&) = delete;

    // Hands the buffer back to its manager.
    void Release();

    void RecreateWithData(int size, const void* data);
    void EnsureStorage(int size);
    // Without storage, a whole-buffer upload creates it with the data and
    // records no update; data null only makes sure the storage exists.
    void Upload(int offset, int size, const void* data);
    // Null when the driver refuses the mapping.
    void* Map(int offset, int size, unsigned accessBits);
    void FlushMappedRange(int offset, int size);
    void Unmap();
    void CopySubData(const DataBufferGLES& source, int srcOffset, int dstOffset, int size);
    void RecordUpdate();
    void RecordRender();

    uint32_t GetBuffer() const { return m_Buffer; }
    int GetSize() const { return m_Size; }
    int GetUsage() const { return m_Usage; }
    uint32_t GetGLUsage() const { return m_GLUsage; }
    bool HasStorage() const { return m_HasStorage; }
    uint32_t GetLastUpdateFrame() const { return m_LastUpdateFrame; }
    uint32_t GetLastRenderFrame() const { return m_LastRenderFrame; }
    uint32_t GetStorageFrame() const { return m_StorageFrame; }
    // The GL target group of the usage (a gl::BufferTarget).
    int GetTarget() const;

private:
    friend class BufferManagerGLES;
    friend bool BufferUpdateCausesStallGLES(const DataBufferGLES* buffer);
    uint32_t CurrentFrame() const { return *m_FrameCounter; }

    const uint32_t* m_FrameCounter;
    BufferManagerGLES* m_Manager;
    uint32_t m_Buffer = 0;
    int m_Size;
    int m_Usage;
    uint32_t m_GLUsage;
    bool m_HasStorage = false;
    bool m_MappedReadOnly = false;
    uint32_t m_StorageFrame = 0;
    uint32_t m_LastUpdateFrame = 0;
    uint32_t m_LastRenderFrame = 0;
};

// True while the GPU may still read the buffer (drawn within the last 3 frames).
bool BufferUpdateCausesStallGLES(const DataBufferGLES* buffer);

// The gl::BufferTarget of a usage; 0xDEADDEAD for a usage above 10.
uint32_t TranslateBufferUsageToTarget(int usage);

class BufferManagerGLES
{
public:
    BufferManagerGLES() = default;
    ~BufferManagerGLES();
    BufferManagerGLES(const BufferManagerGLES&) = delete;
    BufferManagerGLES& operator=(const BufferManagerGLES&) = delete;

    // The smallest pooled buffer of the usage that holds size bytes and is
    // below twice the request, else a new one (usage 0 to 10).
    DataBufferGLES* AcquireBuffer(int size, int usage, bool clear);
    void ReleaseBuffer(DataBufferGLES* buffer);
    // Once per presented frame: moves buffers the GPU is done with into the
    // pools and, every 10th frame, deletes buffers idle for long enough.
    void AdvanceFrame();
    // Deletes every pending and pooled buffer with its GL object.
    void Clear();
    // The same without deleting GL objects: they are already gone.
    void InvalidateAll();

    uint32_t GetFrame() const { return m_Frame; }
    size_t GetPendingCount() const { return m_Pending.size(); }
    size_t GetPooledCount() const;

private:
    friend class DataBufferGLES;
    void UpdateLiveSetFromPending();
    void PruneFreeBuffers();
    void InsertIntoPool(DataBufferGLES* buffer);

    uint32_t m_Frame = 0;
    // A released buffer cannot be drawn again, so its last render frame is
    // kept beside it: the per-frame scan touches no buffer that stays.
    struct PendingBuffer
    {
        uint32_t lastRender;
        DataBufferGLES* buffer;
    };
    std::vector<PendingBuffer> m_Pending;
    std::multimap<int, DataBufferGLES*> m_Pools[DataBufferGLES::kBufferUsageCount];
};

// The process-wide manager, made on first use; Release destroys it.
BufferManagerGLES* GetBufferManagerGLES();
void ReleaseBufferManagerGLES();

// CPU copies of uniform blocks, uploaded to their GL buffers before a draw
// when a constant changed.
class ConstantBuffersGLES
{
public:
    enum { kBindingTableSize = 16 };

    ConstantBuffersGLES();
    ~ConstantBuffersGLES();
    ConstantBuffersGLES(const ConstantBuffersGLES&) = delete;
    ConstantBuffersGLES& operator=(const ConstantBuffersGLES&) = delete;

    // Makes a zeroed block of that size for the name unless one exists.
    void SetCBInfo(int nameIndex, int size);
    // The block index or -1; a binding index of 0 or more is stored.
    int FindAndBindCB(int nameIndex, int bindIndex, int size);
    void SetCBConstant(int blockIndex, int offset, const void* data, int size);
    // Before each draw: uploads changed blocks and binds bound ones.
    void UpdateBuffers();
    void Clear();
    // After a context loss: every block gets a new GL buffer, the names of the
    // lost context are forgotten (never deleted: they may name new objects by
    // now), and the CPU copies are uploaded again at the next draw.
    void RecreateBuffers();

    size_t GetBlockCount() const { return m_Buffers.size(); }
    bool IsDirty(int blockIndex) const { return m_Buffers[blockIndex].dirty; }
    uint32_t GetBufferName(int blockIndex) const { return m_Buffers[blockIndex].buffer; }

private:
    struct ConstBuffer
    {
        unsigned char* data;
        uint32_t buffer;
        int16_t bindIndex;
        bool dirty;
    };
    std::vector<uint32_t> m_BufferKeys;
    std::vector<ConstBuffer> m_Buffers;
    uint32_t m_ActiveBuffers[kBindingTableSize];
};
