#include "Runtime/Utilities/Compression/Compression.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/Compression/Lz4Compression.h"
#include "Runtime/Utilities/Compression/LzmaDecompressor.h"

Compressor* CreateCompressor(int type, MemLabelIdentifier label)
{
    if (type == kCompressionLz4)
        return ZUVEV_NEW(Lz4Compressor, label)();
    return nullptr;
}

Decompressor* CreateDecompressor(int type, MemLabelIdentifier label)
{
    switch (type)
    {
        case kCompressionLzma:
            return ZUVEV_NEW(LzmaDecompressor, label)();
        case kCompressionLz4:
        case kCompressionLz4HC:
            return ZUVEV_NEW(Lz4Decompressor, label)();
        default:
            return nullptr;
    }
}
