#pragma once
// LZ4 whole-buffer compression and decompression. Streaming is not available:
// the stream operations fail, so a streamed LZ4 block cannot be read.

#include "Runtime/Utilities/Compression/Compression.h"

class Lz4Compressor : public Compressor
{
public:
    CompressionType GetType() const override { return kCompressionLz4; }
    size_t CalculateCompressedBufferSize(size_t sourceSize) const override;
    bool CompressMemory(const void* source, size_t sourceSize, void* destination, size_t& destinationSize,
                        CompressionLevel level) const override;
    bool CompressStreamInit(void*& state, CompressionLevel level) const override { return false; }
    void CompressStreamDeinit(void* state) const override {}
    bool CompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                        size_t& destinationSize, bool finish) const override { return false; }
};

class Lz4Decompressor : public Decompressor
{
public:
    // True when LZ4 accepts a count of that size (below 2^31 - 1).
    static bool ValidateBufferSize(size_t size);

    CompressionType GetType() const override { return kCompressionLz4; }
    // The source size is left as it was.
    bool DecompressMemory(const void* source, size_t& sourceSize, void* destination,
                          size_t& destinationSize) const override;
    bool DecompressStreamInit(void*& state) const override { return false; }
    void DecompressStreamDeinit(void* state) const override {}
    bool DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                          size_t& destinationSize, bool finish) const override { return false; }
};
