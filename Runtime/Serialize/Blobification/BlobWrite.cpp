#include "Runtime/Serialize/Blobification/BlobWrite.h"

namespace
{
size_t RoundUp(size_t value, size_t alignment)
{
    return alignment > 1 ? (value + alignment - 1) / alignment * alignment : value;
}
}

bool IsBuildTarget64BitBlob(BuildTargetPlatform platform)
{
    return platform == -2 || platform == 19 || platform == 24 || platform == 25;
}

BlobWrite::BlobWrite(container_type& blob, uint32_t flags, BuildTargetPlatform targetPlatform)
    : m_Blob(blob), m_TargetPlatform(targetPlatform), m_OpenNext(true), m_ReduceCopy(false),
      m_Use64BitOffsetPtr(IsBuildTarget64BitBlob(targetPlatform)), m_Swap((flags & kSwapEndianess) != 0),
      m_Context(kMemSerialization)
{
    m_Flags = flags;
}

void BlobWrite::Push(size_t size, const void* source, size_t alignment)
{
    const size_t start = RoundUp(m_Blob.size(), alignment);
    TypeContext* context = m_Context.push_back();
    context->blockStart = start;
    context->writeOffset = 0;
    context->source = source;
    context->size = size;
    m_Blob.resize_initialized(start + size, 0);
    m_OpenNext = false;
}

void BlobWrite::AlignWriteOffset(size_t alignment)
{
    TypeContext& context = m_Context.back();
    context.writeOffset = RoundUp(context.blockStart + context.writeOffset, alignment) - context.blockStart;
}

void BlobWrite::WritePtrValueAtLocation(size_t position, int64_t value)
{
    if (m_Use64BitOffsetPtr)
    {
        if (m_Swap)
            SwapEndianBytes(value);
        std::memcpy(m_Blob.data() + position, &value, 8);
    }
    else
    {
        int32_t narrow = (int32_t)value;
        if (m_Swap)
            SwapEndianBytes(narrow);
        std::memcpy(m_Blob.data() + position, &narrow, 4);
    }
}

void BlobWrite::TransferPtrImpl(bool hasTarget, ReduceCopyData* copy, size_t alignment)
{
    m_OpenNext = hasTarget;
    TypeContext& context = m_Context.back();
    const size_t target = RoundUp(m_Blob.size(), alignment);
    const size_t ptrPosition = context.blockStart + context.writeOffset;
    AssertMsg(ptrPosition + (m_Use64BitOffsetPtr ? 8 : 4) <= m_Blob.size(), "BlobSize and BlobWrite disagree on a layout");
    WritePtrValueAtLocation(ptrPosition, hasTarget ? (int64_t)target - (int64_t)ptrPosition : 0);
    if (copy != nullptr)
    {
        if (hasTarget)
            *copy = ReduceCopyData{ptrPosition, target, m_Blob.size()};
        else
            *copy = ReduceCopyData{kNoTarget, kNoTarget, kNoTarget};
    }
    context.writeOffset += m_Use64BitOffsetPtr ? 8 : 4;
}

void BlobWrite::ReduceCopyImpl(const ReduceCopyData& copy, size_t alignment)
{
    if (!m_ReduceCopy || copy.targetPosition == kNoTarget || copy.targetPosition == 0)
        return;
    const size_t target = copy.targetPosition;
    const size_t length = m_Blob.size() - target;
    const size_t step = alignment > 0 ? alignment : 1;
    // A candidate must lie wholly in the blob as it was before the pointee:
    // one that runs into the pointee's own bytes is cut away with them.
    for (size_t candidate = 0; candidate < target && candidate + length <= copy.blobSize; candidate += step)
    {
        if (std::memcmp(m_Blob.data() + candidate, m_Blob.data() + target, length) == 0)
        {
            WritePtrValueAtLocation(copy.ptrPosition, (int64_t)candidate - (int64_t)copy.ptrPosition);
            m_Blob.resize_uninitialized(copy.blobSize);
            return;
        }
    }
}
