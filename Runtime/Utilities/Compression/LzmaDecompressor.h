#pragma once
// LZMA decoding of sources laid out as the 5 property bytes followed directly
// by the compressed stream (no size field; no end mark required).

#include "Runtime/Utilities/Compression/Compression.h"

class LzmaDecompressor : public Decompressor
{
public:
    CompressionType GetType() const override { return kCompressionLzma; }
    // A source shorter than the 5 property bytes is refused. On success the
    // source size becomes the bytes consumed.
    bool DecompressMemory(const void* source, size_t& sourceSize, void* destination,
                          size_t& destinationSize) const override;
    bool DecompressStreamInit(void*& state) const override;
    void DecompressStreamDeinit(void* state) const override;
    // The first call needs at least the 5 property bytes, else it fails
    // without consuming anything; properties that name a dictionary above
    // 256 MiB are refused.
    bool DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                          size_t& destinationSize, bool finish) const override;
};
