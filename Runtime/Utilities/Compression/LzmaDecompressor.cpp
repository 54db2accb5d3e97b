#include "Runtime/Utilities/Compression/LzmaDecompressor.h"

#include <lzma/LzmaDec.h>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    // The decoder's tables and dictionary come from the engine allocator.
    void* LzmaAlloc(void*, size_t size)
    {
        return size == 0 ? nullptr : ZUVEV_MALLOC_ALIGNED(kMemFile, size, 16);
    }
    void LzmaFree(void*, void* address)
    {
        ZUVEV_FREE(kMemFile, address);
    }
    ISzAlloc gLzmaAllocator = { LzmaAlloc, LzmaFree };

    // A streamed decoder allocates the dictionary its properties name; five
    // bytes of bad data must not ask for gigabytes. Encoders of archive data
    // use far smaller dictionaries.
    const uint32_t kMaxStreamDictionarySize = 256u << 20;

    uint32_t DictionarySize(const Byte* properties)
    {
        return (uint32_t)properties[1] | ((uint32_t)properties[2] << 8) | ((uint32_t)properties[3] << 16) |
               ((uint32_t)properties[4] << 24);
    }

    struct LzmaStreamState
    {
        CLzmaDec decoder;
        bool propertiesRead;
    };
}

bool LzmaDecompressor::DecompressMemory(const void* source, size_t& sourceSize, void* destination,
                                        size_t& destinationSize) const
{
    if (source == nullptr || sourceSize < LZMA_PROPS_SIZE)
        return false;
    const Byte* bytes = static_cast<const Byte*>(source);
    SizeT inputSize = sourceSize - LZMA_PROPS_SIZE;
    SizeT outputSize = destinationSize;
    ELzmaStatus status;
    if (LzmaDecode(static_cast<Byte*>(destination), &outputSize, bytes + LZMA_PROPS_SIZE, &inputSize, bytes,
                   LZMA_PROPS_SIZE, LZMA_FINISH_ANY, &status, &gLzmaAllocator) != SZ_OK)
        return false;
    sourceSize = inputSize + LZMA_PROPS_SIZE;
    destinationSize = outputSize;
    return true;
}

bool LzmaDecompressor::DecompressStreamInit(void*& state) const
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    if (stream == nullptr)
    {
        stream = ZUVEV_NEW(LzmaStreamState, kMemFile)();
        state = stream;
    }
    else if (stream->propertiesRead)
    {
        LzmaDec_Free(&stream->decoder, &gLzmaAllocator);
    }
    stream->propertiesRead = false;
    LzmaDec_Construct(&stream->decoder);
    return true;
}

void LzmaDecompressor::DecompressStreamDeinit(void* state) const
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    if (stream == nullptr)
        return;
    if (stream->propertiesRead)
        LzmaDec_Free(&stream->decoder, &gLzmaAllocator);
    ZUVEV_DELETE(stream, kMemFile);
}

bool LzmaDecompressor::DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                                        size_t& destinationSize, bool finish) const
{
    LzmaStreamState* stream = static_cast<LzmaStreamState*>(state);
    if (stream == nullptr)
        return false;
    const Byte* input = static_cast<const Byte*>(source);
    size_t consumed = 0;
    if (!stream->propertiesRead)
    {
        if (sourceSize < LZMA_PROPS_SIZE || DictionarySize(input) > kMaxStreamDictionarySize)
            return false;
        if (LzmaDec_Allocate(&stream->decoder, input, LZMA_PROPS_SIZE, &gLzmaAllocator) != SZ_OK)
            return false;
        LzmaDec_Init(&stream->decoder);
        stream->propertiesRead = true;
        consumed = LZMA_PROPS_SIZE;
    }

    size_t produced = 0;
    while (produced < destinationSize)
    {
        SizeT outputSize = destinationSize - produced;
        SizeT inputSize = sourceSize - consumed;
        ELzmaStatus status;
        if (LzmaDec_DecodeToBuf(&stream->decoder, static_cast<Byte*>(destination) + produced, &outputSize,
                                input + consumed, &inputSize, finish ? LZMA_FINISH_END : LZMA_FINISH_ANY,
                                &status) != SZ_OK)
            return false;
        consumed += inputSize;
        produced += outputSize;
        if (status == LZMA_STATUS_FINISHED_WITH_MARK || status == LZMA_STATUS_NEEDS_MORE_INPUT)
            break;
        if (inputSize == 0 && outputSize == 0)
            break;  // no progress is possible with what was given
    }
    sourceSize = consumed;
    destinationSize = produced;
    return true;
}
