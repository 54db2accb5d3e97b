#include "Runtime/GfxDevice/AsyncUploadManager.h"

#include <algorithm>
#include <vector>

#include "Platform/Clock/PlatformClock.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

// ---------------------------------------------------------------- settings word

uint32_t PackUploadSettings(const UploadSettings& s)
{
    uint32_t word = (uint32_t)(s.mipCount & 0xFF) << kUploadSettingsMipCountShift;
    word |= (uint32_t)(s.aniso & 0x3F) << kUploadSettingsAnisoShift;
    word |= (uint32_t)(s.dimension & 0xF) << kUploadSettingsDimensionShift;
    word |= (uint32_t)(s.usageMode & 0xF) << kUploadSettingsUsageModeShift;
    word |= (uint32_t)(s.filter & 0x7) << kUploadSettingsFilterShift;
    word |= (uint32_t)(s.wrap & 0x3) << kUploadSettingsWrapShift;
    word |= (uint32_t)(s.colorSpace & 0x3) << kUploadSettingsColorSpaceShift;
    if (s.convertedCopies)
        word |= kUploadSettingsConvertedCopies;
    if (s.paddedToUnscaled)
        word |= kUploadSettingsPaddedToUnscaled;
    if (s.mipMap)
        word |= kUploadSettingsMipMap;
    return word;
}

UploadSettings UnpackUploadSettings(uint32_t word)
{
    UploadSettings s;
    s.mipCount = (int)((word >> kUploadSettingsMipCountShift) & 0xFF);
    s.aniso = (int)((word >> kUploadSettingsAnisoShift) & 0x3F);
    s.dimension = (int)((word >> kUploadSettingsDimensionShift) & 0xF);
    s.usageMode = (int)((word >> kUploadSettingsUsageModeShift) & 0xF);
    s.filter = (int)((word >> kUploadSettingsFilterShift) & 0x7);
    s.wrap = (int)((word >> kUploadSettingsWrapShift) & 0x3);
    s.colorSpace = (int)((word >> kUploadSettingsColorSpaceShift) & 0x3);
    s.convertedCopies = (word & kUploadSettingsConvertedCopies) != 0;
    s.paddedToUnscaled = (word & kUploadSettingsPaddedToUnscaled) != 0;
    s.mipMap = (word & kUploadSettingsMipMap) != 0;
    return s;
}

// ---------------------------------------------------------------- ring

uint8_t* AcquireWritePtr(UploadRingBuffer& ring, uint32_t bytes)
{
    const uint32_t r = ring.readPosition.load(std::memory_order_acquire);
    const uint32_t w = ring.writePosition.load(std::memory_order_acquire);
    uint32_t at = w;
    uint32_t space = 0;
    if (ring.wrapCount.load(std::memory_order_acquire) > 0)
        space = r > w ? r - w - 1 : 0;
    else if (r > w)
        space = 0;
    else
    {
        const uint32_t tail = ring.capacity - w;
        const uint32_t head = r == w ? ring.capacity : r;
        if (tail >= bytes)
            space = tail;
        else if (head >= bytes)
        {
            at = 0;
            space = head;
        }
        else
            space = tail;
    }
    if (space < bytes)
        return nullptr;
    if (at == 0 && w != 0)
    {
        ring.wrapEnd.store(w, std::memory_order_release);
        uint32_t expected = w;
        ring.writePosition.compare_exchange_strong(expected, 0, std::memory_order_acq_rel);
        ring.wrapCount.fetch_add(1, std::memory_order_acq_rel);
    }
    ring.writePosition.fetch_add(bytes, std::memory_order_acq_rel);
    return ring.data + at;
}

void ReleaseReadBytes(UploadRingBuffer& ring, uint32_t bytes)
{
    uint32_t r = ring.readPosition.load(std::memory_order_acquire);
    if (ring.wrapCount.load(std::memory_order_acquire) > 0)
    {
        const uint32_t end = ring.wrapEnd.load(std::memory_order_acquire);
        const uint32_t take = std::min(bytes, end > r ? end - r : 0u);
        r += take;
        bytes -= take;
        ring.readPosition.store(r, std::memory_order_release);
        if (r >= end && ring.writePosition.load(std::memory_order_acquire) != 0)
        {
            r = 0;
            ring.readPosition.store(0, std::memory_order_release);
            ring.wrapCount.fetch_sub(1, std::memory_order_acq_rel);
        }
        else
            return;
    }
    const uint32_t w = ring.writePosition.load(std::memory_order_acquire);
    const uint32_t available = w > r ? w - r : 0;
    ring.readPosition.fetch_add(std::min(bytes, available), std::memory_order_acq_rel);
}

uint64_t CalculateUploadRingBytes(const FileTextureUploadInstruction& instruction)
{
    uint64_t bytes = (uint64_t)instruction.imageSize * (uint64_t)std::max(instruction.imageCount, 0) +
                     (uint64_t)GetBytesForOnePixel(instruction.format);
    if ((instruction.settings & kUploadSettingsConvertedCopies) != 0)
    {
        for (const TextureData* copy : { &instruction.scaled, &instruction.padded })
            bytes += (uint64_t)copy->imageSize * (uint64_t)std::max(copy->imageCount, 0) + (uint64_t)GetBytesForOnePixel(copy->format);
    }
    return (bytes + 3) & ~(uint64_t)3;
}

// ---------------------------------------------------------------- conversion

namespace
{
    int LevelEdge(int edge, int mip) { return std::max(edge >> mip, 1); }

    uint8_t* LevelData(const TextureData& data, int image, int mip)
    {
        return data.data + (size_t)image * data.imageSize + (size_t)CalculateMipMapOffset(data.width, data.height, data.format, mip);
    }

    void ExtractImage(const TextureData& source, TextureData& target, int image, int mip, bool scale)
    {
        const int sourceWidth = LevelEdge(source.width, mip), sourceHeight = LevelEdge(source.height, mip);
        const int targetWidth = LevelEdge(target.width, mip), targetHeight = LevelEdge(target.height, mip);
        ImageReference destination(targetWidth, targetHeight, GetRowBytesFromWidthAndFormat(targetWidth, target.format), target.format,
                                   LevelData(target, image, mip));
        Image decompressed;
        ImageReference from;
        if (IsCompressedTextureFormat(source.format))
        {
            decompressed.SetImage(sourceWidth, sourceHeight, kTexFormatRGBA32, false);
            if (!decompressed.IsValid() ||
                !DecompressNativeTextureFormat(source.format, sourceWidth, sourceHeight, LevelData(source, image, mip), sourceWidth,
                                               sourceHeight, decompressed.GetImageData()))
                return;
            from = decompressed;
        }
        else
            from = ImageReference(sourceWidth, sourceHeight, GetRowBytesFromWidthAndFormat(sourceWidth, source.format), source.format,
                                  LevelData(source, image, mip));
        if (scale)
            destination.BlitImage(from, ImageReference::kBlitBilinearScale);
        else
        {
            destination.BlitImage(from, ImageReference::kBlitCopy);
            PadImageBorder(destination, std::min(sourceWidth, targetWidth), std::min(sourceHeight, targetHeight));
        }
    }

    void ExtractMipLevel(const TextureData& source, TextureData& target, int image, int mip, bool allowCompressedCopy, bool scale)
    {
        if (source.width == 0 || source.height == 0 || source.data == nullptr || target.data == nullptr)
            return;
        if (allowCompressedCopy && IsCompressedTextureFormat(target.format))
            BlitCopyCompressedImage(target.format, LevelData(source, image, mip), LevelEdge(source.width, mip), LevelEdge(source.height, mip),
                                    LevelData(target, image, mip), LevelEdge(target.width, mip), LevelEdge(target.height, mip), false);
        else
            ExtractImage(source, target, image, mip, scale);
    }
}

void DoScaledPaddedJob(void* userData)
{
    FileTextureUploadInstruction& instruction = *static_cast<FileTextureUploadInstruction*>(userData);
    const UploadSettings settings = UnpackUploadSettings(instruction.settings);
    TextureData source;
    source.data = instruction.alternativeData != nullptr ? instruction.alternativeData : instruction.data;
    source.imageSize = instruction.imageSize;
    source.width = instruction.width;
    source.height = instruction.height;
    source.imageCount = instruction.imageCount;
    source.format = instruction.format;
    source.mipCount = settings.mipCount;
    for (int image = 0; image < source.imageCount; ++image)
        for (int mip = 0; mip < settings.mipCount; ++mip)
        {
            if (settings.usageMode != kTexUsageAlwaysPadded)
                ExtractMipLevel(source, instruction.scaled, image, mip, false, true);
            ExtractMipLevel(source, instruction.padded, image, mip, true, false);
        }
}

// ---------------------------------------------------------------- manager

namespace
{
    AsyncUploadManager* s_Manager = nullptr;
    RegisterRuntimeInitializeAndCleanup s_ManagerInitializer(&AsyncUploadManager::StaticInitialize, &AsyncUploadManager::StaticDestroy);

    FileTextureUploadInstruction* InstructionOf(AtomicNode* node)
    {
        return static_cast<FileTextureUploadInstruction*>(node->GetData(0));
    }
}

void AsyncUploadManager::StaticInitialize(void*)
{
    if (s_Manager == nullptr)
        s_Manager = ZUVEV_NEW(AsyncUploadManager, kMemDefault)();
}

void AsyncUploadManager::StaticDestroy(void*)
{
    if (s_Manager != nullptr)
        ZUVEV_DELETE(s_Manager, kMemDefault);
}

AsyncUploadManager& GetAsyncUploadManager()
{
    if (s_Manager == nullptr)
        AsyncUploadManager::StaticInitialize();
    return *s_Manager;
}

AsyncUploadManager::AsyncUploadManager()
    : m_PendingNodes(kPoolSize, kMemThread), m_ReadyNodes(kPoolSize, kMemThread), m_Instructions(kPoolSize, kMemGfxDevice)
{
}

AsyncUploadManager::~AsyncUploadManager()
{
    // Reads still in flight write into the ring and jobs into their
    // instruction's area: let them finish before anything goes.
    for (AsyncReadCommand& command : m_ReadCommands)
    {
        AsyncReadWaitDone(&command);
        if (command.userData != nullptr)
        {
            FileTextureUploadInstruction* instruction = static_cast<FileTextureUploadInstruction*>(command.userData);
            SyncFence(instruction->conversionFence);
            m_Instructions.Push(instruction);
        }
    }
    for (AtomicNode* node = m_ReadyQueue.Dequeue(); node != nullptr; node = m_ReadyQueue.Dequeue())
    {
        SyncFence(InstructionOf(node)->conversionFence);
        m_ReadyNodes.Push(node);
    }
    if (m_DeferredNode != nullptr)
        m_PendingQueue.Enqueue(m_DeferredNode);
    for (AtomicNode* node = m_PendingQueue.Dequeue(); node != nullptr; node = m_PendingQueue.Dequeue())
    {
        FileTextureUploadInstruction* instruction = InstructionOf(node);
        if (instruction->alternativeData != nullptr)
            ZUVEV_FREE(kMemTempJobAlloc, instruction->alternativeData);
        m_Instructions.Push(instruction);
        m_PendingNodes.Push(node);
    }
    FreeRing();
}

FileTextureUploadInstruction* AsyncUploadManager::CreateInstruction()
{
    FileTextureUploadInstruction* instruction = m_Instructions.Allocate();
    if (instruction == nullptr)
        return nullptr;
    m_InstructionsOut.fetch_add(1, std::memory_order_relaxed);
    // A reused one starts over; only its fence counter goes on.
    instruction->textureID = instruction->unscaledTextureID = 0;
    instruction->imageSize = instruction->faceDataSize = 0;
    instruction->imageCount = 1;
    instruction->width = instruction->height = 0;
    instruction->uploadFlags = 0;
    instruction->mipBias = 0.0F;
    instruction->format = kTexFormatRGBA32;
    instruction->settings = 0;
    instruction->data = instruction->alternativeData = nullptr;
    instruction->scaled = instruction->padded = TextureData();
    instruction->userPointer = nullptr;
    instruction->fileOffset = 0;
    instruction->ringBytes = instruction->trailingRingBytes = 0;
    instruction->path.clear();
    instruction->name.clear();
    instruction->conversionScheduled = false;
    if (instruction->fence.load(std::memory_order_acquire) == 0)
        instruction->fence.store(1, std::memory_order_release);
    return instruction;
}

void AsyncUploadManager::ReleaseInstruction(FileTextureUploadInstruction* instruction)
{
    if (instruction == nullptr)
        return;
    m_InstructionsOut.fetch_sub(1, std::memory_order_relaxed);
    m_Instructions.Push(instruction);
}

AsyncFence AsyncUploadManager::UploadStreamingTexture(FileTextureUploadInstruction* instruction)
{
    AsyncFence fence;
    fence.instruction = instruction;
    fence.value = instruction->fence.load(std::memory_order_acquire);
    AtomicNode* node = m_PendingNodes.Allocate();
    node->SetData(0, instruction);
    m_Queued.fetch_add(1, std::memory_order_acq_rel);
    m_PendingQueue.Enqueue(node);
    return fence;
}

bool AsyncUploadManager::HasCompleted(const AsyncFence& fence)
{
    return fence.instruction == nullptr || fence.instruction->fence.load(std::memory_order_acquire) != fence.value;
}

AsyncFence AsyncUploadManager::GetAsyncFence(const Object* object)
{
    GfxTextureService* textures = GetGfxTextureService();
    return object != nullptr && textures != nullptr ? textures->GetAsyncFence(object) : AsyncFence();
}

void AsyncUploadManager::TimeSlicedUpdate()
{
    if (!IsGfxDevice())
        return;
    int timeSliceMs = 0, bufferSizeMB = 0;
    GetGfxAsyncUploadSettings(timeSliceMs, bufferSizeMB);
    GetGfxDevice().AsyncResourceUpload(timeSliceMs, bufferSizeMB);
}

void AsyncUploadManager::AsyncResourceUpload(GfxDevice& device, int timeSliceMs, int bufferSizeMB)
{
    const double start = GetTimeSinceStartup();
    const double budget = timeSliceMs / 1000.0;
    HandleAsyncReadCommands();
    while (GetTimeSinceStartup() - start < budget)
    {
        AtomicNode* node = m_ReadyQueue.Dequeue();
        if (node == nullptr)
            break;
        FileTextureUploadInstruction* instruction = InstructionOf(node);
        m_ReadyNodes.Push(node);
        SyncFence(instruction->conversionFence);
        Upload(device, *instruction);
    }
    ManageTextureUploadRingBufferMemory(bufferSizeMB);
    ScheduleAsyncReads();
}

void AsyncUploadManager::Upload(GfxDevice& device, FileTextureUploadInstruction& instruction)
{
    const UploadSettings settings = UnpackUploadSettings(instruction.settings);
    GfxTextureService* textures = GetGfxTextureService();
    const int limit = textures != nullptr ? textures->GetMasterTextureLimit() : 0;
    const uint8_t* data = instruction.alternativeData != nullptr ? instruction.alternativeData : instruction.data;
    bool uploaded = false;
    auto upload2D = [&](TextureID texture, const uint8_t* pixels, size_t imageSize, int width, int height, TextureFormat format) {
        const bool done = textures != nullptr &&
                          textures->UploadTexture2DData(texture, pixels, imageSize, width, height, settings.mipCount, format, instruction.uploadFlags,
                                                        settings.usageMode, settings.colorSpace, limit, device);
        device.SetTextureParams(texture, kTexDim2D, (TextureFilterMode)settings.filter, (TextureWrapMode)settings.wrap, settings.aniso,
                                instruction.mipBias, settings.mipMap, (TextureColorSpace)settings.colorSpace, kShadowSamplingNone);
        return done;
    };
    if (settings.dimension == kTexDim2D)
    {
        const bool padToUnscaled = settings.paddedToUnscaled;
        if (!settings.convertedCopies)
        {
            uploaded = upload2D(instruction.textureID, data, instruction.imageSize, instruction.width, instruction.height, instruction.format);
            if (padToUnscaled)
                uploaded = upload2D(instruction.unscaledTextureID, data, instruction.imageSize, instruction.width, instruction.height,
                                    instruction.format) && uploaded;
        }
        else if (settings.usageMode == kTexUsageAlwaysPadded)
        {
            const TextureData& padded = instruction.padded;
            uploaded = upload2D(instruction.textureID, padded.data, padded.imageSize, padded.width, padded.height, padded.format);
        }
        else
        {
            const TextureData& scaled = instruction.scaled;
            const TextureData& padded = instruction.padded;
            uploaded = upload2D(instruction.textureID, scaled.data, scaled.imageSize, scaled.width, scaled.height, scaled.format);
            if (padToUnscaled)
                uploaded = upload2D(instruction.unscaledTextureID, padded.data, padded.imageSize, padded.width, padded.height, padded.format) &&
                           uploaded;
        }
    }
    else if (settings.dimension == kTexDimCube)
    {
        uploaded = textures != nullptr &&
                   textures->UploadCubemapData(instruction.textureID, data, instruction.imageSize, instruction.faceDataSize, instruction.width,
                                               instruction.height, settings.mipCount, instruction.format, instruction.uploadFlags,
                                               settings.colorSpace, device);
        device.SetTextureParams(instruction.textureID, kTexDimCube, (TextureFilterMode)settings.filter, (TextureWrapMode)settings.wrap,
                                settings.aniso, instruction.mipBias, settings.mipMap, (TextureColorSpace)settings.colorSpace,
                                kShadowSamplingNone);
    }
    if (instruction.alternativeData != nullptr)
    {
        ZUVEV_FREE(kMemTempJobAlloc, instruction.alternativeData);
        instruction.alternativeData = nullptr;
    }
    if (!uploaded)
        ErrorString("AsyncResourceUpload failed.");
    if (!instruction.name.empty())
        device.SetTextureName(instruction.textureID, instruction.name.c_str());
    Retire(instruction);
}

void AsyncUploadManager::Retire(FileTextureUploadInstruction& instruction)
{
    const uint32_t bytes = instruction.ringBytes + instruction.trailingRingBytes;
    if (m_Ring != nullptr && bytes != 0)
        ReleaseReadBytes(*m_Ring, bytes);
    instruction.ringBytes = instruction.trailingRingBytes = 0;
    if (m_LastReady == &instruction)
        m_LastReady = nullptr;
    instruction.data = nullptr;
    instruction.conversionScheduled = false;
    m_Completed.fetch_add(1, std::memory_order_acq_rel);
    instruction.fence.fetch_add(1, std::memory_order_acq_rel);
    m_InstructionsOut.fetch_sub(1, std::memory_order_relaxed);
    m_Instructions.Push(&instruction);
}

void AsyncUploadManager::HandleAsyncReadCommands()
{
    for (int handled = 0; handled < kReadCommandCount; ++handled)
    {
        AsyncReadCommand& command = m_ReadCommands[m_ReadCursor];
        const int status = command.status.load(std::memory_order_acquire);
        FileTextureUploadInstruction* instruction = static_cast<FileTextureUploadInstruction*>(command.userData);
        if (status == AsyncReadCommand::kCompleted)
        {
            if ((instruction->settings & kUploadSettingsConvertedCopies) != 0)
            {
                if (!instruction->conversionScheduled)
                {
                    instruction->conversionScheduled = true;
                    // On a worker; with none, here and now.
                    if (GetJobQueue() != nullptr && GetJobQueueThreadCount() > 0)
                        ScheduleJobInternal(instruction->conversionFence, &DoScaledPaddedJob, instruction, kJobPriorityNormal);
                    else
                        DoScaledPaddedJob(instruction);
                }
                if (!IsFenceDone(instruction->conversionFence))
                    return;
            }
            AtomicNode* node = m_ReadyNodes.Allocate();
            node->SetData(0, instruction);
            m_ReadyQueue.Enqueue(node);
            m_LastReady = instruction;
        }
        else if (status == AsyncReadCommand::kFailed)
        {
            SyncFence(instruction->conversionFence);
            // Earlier reads waiting for their upload still hold the ring
            // before this one's bytes: these go back after theirs.
            if (m_LastReady != nullptr)
            {
                m_LastReady->trailingRingBytes += instruction->ringBytes;
                instruction->ringBytes = 0;
            }
            printf_console("async texture load: failed to load %s from %s\n", instruction->name.c_str(), instruction->path.c_str());
            Retire(*instruction);
        }
        else
            return;
        command.userData = nullptr;
        command.status.store(AsyncReadCommand::kNotStarted, std::memory_order_release);
        m_ReadCursor = (m_ReadCursor + 1) % kReadCommandCount;
    }
}

void AsyncUploadManager::ScheduleAsyncReads()
{
    AtomicNode* node = m_DeferredNode;
    m_DeferredNode = nullptr;
    if (m_Ring == nullptr)
    {
        // Without a ring, because none could be had: what waits fails
        // instead of waiting forever.
        if (m_FailedRingSize != 0)
        {
            for (; node != nullptr; node = m_PendingQueue.Dequeue())
                FailUnread(node, "AsyncResourceUpload failed.");
        }
        else
            m_DeferredNode = node;
        return;
    }
    if (node == nullptr)
        node = m_PendingQueue.Dequeue();
    while (node != nullptr)
    {
        AsyncReadCommand& command = m_ReadCommands[m_WriteCursor];
        if (command.status.load(std::memory_order_acquire) != AsyncReadCommand::kNotStarted || command.userData != nullptr)
        {
            m_DeferredNode = node;
            return;
        }
        if (!ScheduleAsyncRead(node, command))
            return;
        node = m_PendingQueue.Dequeue();
    }
}

void AsyncUploadManager::FailUnread(AtomicNode* node, const char* message)
{
    FileTextureUploadInstruction& instruction = *InstructionOf(node);
    m_PendingNodes.Push(node);
    ErrorString(message);
    if (instruction.alternativeData != nullptr)
    {
        ZUVEV_FREE(kMemTempJobAlloc, instruction.alternativeData);
        instruction.alternativeData = nullptr;
    }
    // Counted as issued and completed, so that the pipeline still goes idle.
    m_IssuedReads.fetch_add(1, std::memory_order_acq_rel);
    Retire(instruction);
}

bool AsyncUploadManager::ScheduleAsyncRead(AtomicNode* node, AsyncReadCommand& command)
{
    FileTextureUploadInstruction& instruction = *InstructionOf(node);
    // In 64 bits: sizes of a large texture times its images overflow 32.
    const uint64_t needed = CalculateUploadRingBytes(instruction);
    const uint64_t mainBytes = (uint64_t)instruction.imageSize * (uint64_t)std::max(instruction.imageCount, 0);
    if (needed > kMaxUploadRingBytes || (m_FailedRingSize != 0 && (int64_t)needed >= m_FailedRingSize))
    {
        FailUnread(node, "AsyncResourceUpload failed.");
        return true;
    }
    if ((int64_t)needed >= m_RingSize)
        m_RequestedRingSize = std::max(m_RequestedRingSize, (int32_t)needed);
    uint8_t* destination = AcquireWritePtr(*m_Ring, (uint32_t)needed);
    if (destination == nullptr)
    {
        m_DeferredNode = node;
        return false;
    }
    instruction.ringBytes = (uint32_t)needed;
    instruction.data = destination;
    if ((instruction.settings & kUploadSettingsConvertedCopies) != 0)
    {
        instruction.scaled.data = destination + mainBytes + GetBytesForOnePixel(instruction.format);
        instruction.padded.data = instruction.scaled.data + instruction.scaled.imageSize * (size_t)std::max(instruction.scaled.imageCount, 0) +
                                  GetBytesForOnePixel(instruction.scaled.format);
    }
    command.fileName = instruction.path;
    command.buffer = destination;
    command.size = mainBytes;
    command.offset = instruction.fileOffset;
    command.requestKind = AsyncReadCommand::kRead;
    command.userData = &instruction;
    m_IssuedReads.fetch_add(1, std::memory_order_acq_rel);
    m_PendingNodes.Push(node);
    m_WriteCursor = (m_WriteCursor + 1) % kReadCommandCount;
    AsyncReadRequest(&command);
    return true;
}

void AsyncUploadManager::FreeRing()
{
    if (m_Ring == nullptr)
        return;
    if (m_Ring->owned)
        ZUVEV_FREE(m_Ring->label, m_Ring->data);
    ZUVEV_DELETE(m_Ring, kMemGfxDevice);
}

void AsyncUploadManager::ManageTextureUploadRingBufferMemory(int bufferSizeMB)
{
    const int32_t issued = m_IssuedReads.load(std::memory_order_acquire);
    if (issued != m_Completed.load(std::memory_order_acquire))
        return;
    if (m_Queued.load(std::memory_order_acquire) == issued && m_DeferredNode == nullptr)
    {
        m_Queued.fetch_sub(issued, std::memory_order_acq_rel);
        FreeRing();
        m_RingSize = 0;
        m_RequestedRingSize = 0;
        m_IssuedReads.fetch_sub(issued, std::memory_order_acq_rel);
        m_Completed.fetch_sub(issued, std::memory_order_acq_rel);
        m_FailedRingSize = 0;
        return;
    }
    const int64_t wanted = std::min<int64_t>((int64_t)std::max(bufferSizeMB, 0) * 1048576, (int64_t)kMaxUploadRingBytes);
    m_RequestedRingSize = (int32_t)std::max<int64_t>(m_RequestedRingSize, wanted);
    if (m_RequestedRingSize <= m_RingSize)
        return;
    uint64_t capacity = 1;
    while (capacity < (uint64_t)m_RequestedRingSize)
        capacity <<= 1;
    uint8_t* data = static_cast<uint8_t*>(malloc_internal((size_t)capacity, 16, kMemGfxDevice, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (data == nullptr)
    {
        // Whatever needs this much fails at its next turn instead of waiting forever.
        m_FailedRingSize = m_RequestedRingSize;
        m_RequestedRingSize = m_RingSize;
        return;
    }
    FreeRing();
    m_Ring = ZUVEV_NEW(UploadRingBuffer, kMemGfxDevice)();
    m_Ring->data = data;
    m_Ring->owned = true;
    m_Ring->label = kMemGfxDevice;
    m_Ring->capacity = (uint32_t)capacity;
    m_RingSize = m_RequestedRingSize;
    m_LargestRingSize = std::max(m_LargestRingSize, m_RingSize);
}

int AsyncUploadManager::GetReadsInFlight() const
{
    int count = 0;
    for (const AsyncReadCommand& command : m_ReadCommands)
        count += command.userData != nullptr ? 1 : 0;
    return count;
}

void AsyncUploadManager::WaitForOutstandingWork()
{
    AsyncReadCommand& command = m_ReadCommands[m_ReadCursor];
    FileTextureUploadInstruction* instruction = static_cast<FileTextureUploadInstruction*>(command.userData);
    if (instruction == nullptr)
        return;
    AsyncReadWaitDone(&command);
    if (instruction->conversionScheduled)
        SyncFence(instruction->conversionFence);
}
