#pragma once
// Streamed texture upload: a texture fills a FileTextureUploadInstruction and
// queues it; the read thread reads its pixel data from the data file straight
// into a staging ring buffer, a job makes the scaled and padded copies where
// the texture needs them, and the main thread uploads to the device within a
// per-frame time budget (TimeSlicedUpdate, or the device's
// AsyncResourceUpload). Code that needs a texture at once waits for its fence
// (the device's SyncAsyncResourceUpload).
//
// Threads: CreateInstruction, UploadStreamingTexture, HasCompleted and
// GetAsyncFence on any thread; the slice, the ring and the read commands on
// the main thread. The read thread writes into ring memory and sets the
// commands' status; conversion jobs write only into their instruction's area.
// Queues and pools are lock-free; counters and ring positions are atomic.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Jobs/AtomicQueue.h"
#include "Runtime/Jobs/ConcurrentFreeList.h"
#include "Runtime/Jobs/JobFence.h"

class GfxDevice;
class Object;

// One image set of an instruction: its pointer, bytes per image, size, image
// count, format and mip count.
struct TextureData
{
    uint8_t* data = nullptr;
    size_t imageSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t imageCount = 0;
    TextureFormat format = kTexFormatNone;
    int32_t mipCount = 0;
};

// The settings word of an instruction.
enum TextureUploadSettingsBits
{
    kUploadSettingsMipCountShift = 0,        // 8 bits
    kUploadSettingsAnisoShift = 8,           // 6 bits
    kUploadSettingsDimensionShift = 14,      // 4 bits: 2 = 2D, 4 = cube
    kUploadSettingsUsageModeShift = 18,      // 4 bits: TextureUsageMode
    kUploadSettingsFilterShift = 22,         // 3 bits
    kUploadSettingsWrapShift = 25,           // 2 bits
    kUploadSettingsColorSpaceShift = 27,     // 2 bits
    kUploadSettingsConvertedCopies = 1u << 29,
    kUploadSettingsPaddedToUnscaled = 1u << 30,
    kUploadSettingsMipMap = 1u << 31,
};

// The usage mode whose converted upload is the padded copy alone.
const int kTexUsageAlwaysPadded = 6;

struct UploadSettings
{
    int mipCount = 1;
    int aniso = 1;
    int dimension = kTexDim2D;
    int usageMode = 0;
    int filter = kTexFilterBilinear;
    int wrap = kTexWrapRepeat;
    int colorSpace = kTexColorSpaceLinear;
    bool convertedCopies = false;
    bool paddedToUnscaled = false;
    bool mipMap = false;
};
uint32_t PackUploadSettings(const UploadSettings& settings);
UploadSettings UnpackUploadSettings(uint32_t word);

struct FileTextureUploadInstruction : AtomicNode  // the link: first member
{
    TextureID textureID = 0;
    TextureID unscaledTextureID = 0;  // receives the padded copy with kUploadSettingsPaddedToUnscaled
    size_t imageSize = 0;             // bytes per image (the mip chain)
    size_t faceDataSize = 0;          // cube maps: bytes per face
    int32_t imageCount = 1;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t uploadFlags = 0;
    float mipBias = 0.0F;
    TextureFormat format = kTexFormatRGBA32;
    uint32_t settings = 0;
    uint8_t* data = nullptr;  // into the ring
    // Used instead of the ring data when set; allocated under TempJobAlloc
    // and freed after the upload.
    uint8_t* alternativeData = nullptr;
    TextureData scaled;  // converted copies: the scaled one ...
    TextureData padded;  // ... and the padded one
    void* userPointer = nullptr;
    uint64_t fileOffset = 0;
    std::atomic<uint32_t> fence{ 0 };  // 1 for a new instruction, +1 when it completes
    uint32_t ringBytes = 0;
    // Ring bytes of failed reads queued after it, released with its own: the
    // ring gives bytes back in the order it handed them out.
    uint32_t trailingRingBytes = 0;
    JobFence conversionFence;
    std::string path;
    std::string name;
    bool conversionScheduled = false;
};

// The staging ring: one contiguous power-of-two block. The writer takes
// space from the main thread; the reader side releases it in the order it
// was taken.
struct UploadRingBuffer
{
    uint8_t* data = nullptr;
    bool owned = false;
    MemLabelIdentifier label = kMemGfxDevice;
    uint32_t capacity = 0;
    std::atomic<uint32_t> readPosition{ 0 };
    std::atomic<uint32_t> writePosition{ 0 };
    std::atomic<int32_t> wrapCount{ 0 };  // 1 while the writer has wrapped behind the reader
    std::atomic<uint32_t> wrapEnd{ 0 };   // where valid data ended when the writer wrapped
};
// n bytes at the write position (wrapping to 0 when only the head holds
// them); null when there is no room.
uint8_t* AcquireWritePtr(UploadRingBuffer& ring, uint32_t bytes);
// Gives back the oldest n bytes taken.
void ReleaseReadBytes(UploadRingBuffer& ring, uint32_t bytes);

// The bytes of ring space an instruction needs: its images and, with
// converted copies, theirs, each plus one pixel, rounded up to 4.
uint64_t CalculateUploadRingBytes(const FileTextureUploadInstruction& instruction);
// The largest instruction the ring takes: 2^31 - 1 bytes.
const uint64_t kMaxUploadRingBytes = 0x7FFFFFFFull;

// Makes the scaled (unless usage mode 6) and padded copies of every image
// and mip level of the instruction's data. A job function.
void DoScaledPaddedJob(void* instruction);

class AsyncUploadManager
{
public:
    enum { kReadCommandCount = 32, kPoolSize = 32 };

    // The one manager: made by the runtime's initializer (or on first use),
    // destroyed at shutdown.
    static void StaticInitialize(void* = nullptr);
    static void StaticDestroy(void* = nullptr);

    AsyncUploadManager();
    ~AsyncUploadManager();
    AsyncUploadManager(const AsyncUploadManager&) = delete;
    AsyncUploadManager& operator=(const AsyncUploadManager&) = delete;

    // From the pool; its fence counter is at least 1.
    FileTextureUploadInstruction* CreateInstruction();
    // Gives back one that was never queued (its texture could not fill it).
    void ReleaseInstruction(FileTextureUploadInstruction* instruction);
    // Queues it for reading; the fence completes when it leaves the pipeline.
    AsyncFence UploadStreamingTexture(FileTextureUploadInstruction* instruction);
    static bool HasCompleted(const AsyncFence& fence);
    // A texture's pending upload (through the texture service); the null
    // fence for other objects.
    AsyncFence GetAsyncFence(const Object* object);

    // Once per frame: the current device's slice with the quality level's
    // time slice and buffer size. Nothing without a device.
    void TimeSlicedUpdate();
    // One slice: finished reads, uploads while the budget lasts, the ring's
    // size, new reads.
    void AsyncResourceUpload(GfxDevice& device, int timeSliceMs, int bufferSizeMB);
    // Blocks until the oldest read in flight, or its conversion, is done;
    // returns at once when there is none. Lets a waiter sleep between slices.
    void WaitForOutstandingWork();

    // State, for tests and diagnostics.
    int GetIssuedReads() const { return m_IssuedReads.load(); }
    int GetCompleted() const { return m_Completed.load(); }
    int GetQueued() const { return m_Queued.load(); }
    // Instructions taken from the pool and not given back yet.
    int GetInstructionsOut() const { return m_InstructionsOut.load(); }
    int GetRingSize() const { return m_RingSize; }
    int GetRequestedRingSize() const { return m_RequestedRingSize; }
    int GetLargestRingSize() const { return m_LargestRingSize; }
    const UploadRingBuffer* GetRing() const { return m_Ring; }
    // Reads handed to the read thread and not handled yet.
    int GetReadsInFlight() const;

private:
    void HandleAsyncReadCommands();
    void ScheduleAsyncReads();
    // False (the node deferred) when the ring has no room.
    bool ScheduleAsyncRead(AtomicNode* node, AsyncReadCommand& command);
    void ManageTextureUploadRingBufferMemory(int bufferSizeMB);
    void Upload(GfxDevice& device, FileTextureUploadInstruction& instruction);
    // Releases its ring bytes, completes its fence and returns it to the pool.
    void Retire(FileTextureUploadInstruction& instruction);
    // An instruction that never reaches the read thread.
    void FailUnread(AtomicNode* node, const char* message);
    void FreeRing();

    std::atomic<int32_t> m_IssuedReads{ 0 };
    std::atomic<int32_t> m_Completed{ 0 };
    std::atomic<int32_t> m_Queued{ 0 };
    std::atomic<int32_t> m_InstructionsOut{ 0 };
    int32_t m_RingSize = 0;
    int32_t m_RequestedRingSize = 0;
    int32_t m_ReadCursor = 0;
    int32_t m_WriteCursor = 0;
    int32_t m_LargestRingSize = 0;
    // A ring size that could not be had: instructions needing as much fail.
    int64_t m_FailedRingSize = 0;
    AtomicQueue m_PendingQueue;
    AtomicQueue m_ReadyQueue;
    AtomicNode* m_DeferredNode = nullptr;
    // The instruction last put on the ready queue while it waits there.
    FileTextureUploadInstruction* m_LastReady = nullptr;
    AsyncReadCommand m_ReadCommands[kReadCommandCount];
    UploadRingBuffer* m_Ring = nullptr;
    ConcurrentFreeList<AtomicNode> m_PendingNodes;
    ConcurrentFreeList<AtomicNode> m_ReadyNodes;
    ConcurrentFreeList<FileTextureUploadInstruction> m_Instructions;
};

AsyncUploadManager& GetAsyncUploadManager();
