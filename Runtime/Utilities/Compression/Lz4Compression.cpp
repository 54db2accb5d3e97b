#include "Runtime/Utilities/Compression/Lz4Compression.h"

#include <lz4.h>

namespace
{
    const size_t kLz4MaxCount = 0x7FFFFFFEu;  // 2^31 - 2
}

bool Lz4Decompressor::ValidateBufferSize(size_t size)
{
    return size <= kLz4MaxCount;
}

size_t Lz4Compressor::CalculateCompressedBufferSize(size_t sourceSize) const
{
    if (!Lz4Decompressor::ValidateBufferSize(sourceSize))
        return 0;
    return (size_t)LZ4_compressBound((int)sourceSize);
}

bool Lz4Compressor::CompressMemory(const void* source, size_t sourceSize, void* destination, size_t& destinationSize,
                                   CompressionLevel level) const
{
    if (!Lz4Decompressor::ValidateBufferSize(sourceSize) || !Lz4Decompressor::ValidateBufferSize(destinationSize))
        return false;
    const int result = LZ4_compress_default(static_cast<const char*>(source), static_cast<char*>(destination),
                                            (int)sourceSize, (int)destinationSize);
    destinationSize = result > 0 ? (size_t)result : 0;
    return result > 0;
}

bool Lz4Decompressor::DecompressMemory(const void* source, size_t& sourceSize, void* destination,
                                       size_t& destinationSize) const
{
    if (!ValidateBufferSize(sourceSize) || !ValidateBufferSize(destinationSize))
        return false;
    const int result = LZ4_decompress_safe(static_cast<const char*>(source), static_cast<char*>(destination),
                                           (int)sourceSize, (int)destinationSize);
    destinationSize = result > 0 ? (size_t)result : 0;
    return result > 0;
}
