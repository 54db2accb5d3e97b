#pragma once
// Compressing and decompressing by CompressionType: ask the factory for an
// object and talk to it through Compressor or Decompressor. The engine carries
// an LZ4 compressor and decompressor and an LZMA decompressor; there is no
// LZMA compressor and no separate LZ4HC compressor (LZ4HC data is plain LZ4).
//
// The objects hold no shared state: one may serve whole-buffer calls from
// several threads. A stream state belongs to one caller at a time. No call
// logs; every failure is a false result for the caller to report.

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"

// Stored in archive headers and block tables: keep the values.
enum CompressionType
{
    kCompressionNone = 0,
    kCompressionLzma = 1,
    kCompressionLz4 = 2,
    kCompressionLz4HC = 3,
    kCompressionCount = 5,  // slots a reader keeps, one per stored value 0-4
};

// Passed to compressors; the LZ4 compressor ignores it.
typedef int CompressionLevel;

class Compressor
{
public:
    virtual ~Compressor() {}
    virtual CompressionType GetType() const = 0;
    // The largest output a source of that size can give.
    virtual size_t CalculateCompressedBufferSize(size_t sourceSize) const = 0;
    // destinationSize: the capacity on entry, the bytes written on success.
    // False when the output does not fit.
    virtual bool CompressMemory(const void* source, size_t sourceSize, void* destination, size_t& destinationSize,
                                CompressionLevel level) const = 0;
    virtual bool CompressStreamInit(void*& state, CompressionLevel level) const = 0;
    virtual void CompressStreamDeinit(void* state) const = 0;
    // sourceSize and destinationSize: capacities on entry, bytes taken and given on return.
    virtual bool CompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                                size_t& destinationSize, bool finish) const = 0;
};

class Decompressor
{
public:
    virtual ~Decompressor() {}
    virtual CompressionType GetType() const = 0;
    // destinationSize: the capacity on entry, the bytes produced on success.
    // sourceSize may become the bytes consumed.
    virtual bool DecompressMemory(const void* source, size_t& sourceSize, void* destination,
                                  size_t& destinationSize) const = 0;
    // A null state is allocated; an existing one is reset for a new stream.
    virtual bool DecompressStreamInit(void*& state) const = 0;
    // Frees the state; null is ignored.
    virtual void DecompressStreamDeinit(void* state) const = 0;
    // On return sourceSize is the bytes consumed, destinationSize the bytes
    // produced. finish: this call's output reaches the end of the stream.
    virtual bool DecompressStream(void* state, const void* source, size_t& sourceSize, void* destination,
                                  size_t& destinationSize, bool finish) const = 0;
};

// Type 2 gives an LZ4 compressor allocated with the label; any other type null
// (the caller then stores the data uncompressed). Delete it with the same label.
Compressor* CreateCompressor(int type, MemLabelIdentifier label);
// Type 1 gives the LZMA decompressor, 2 and 3 the LZ4 one; any other type null.
Decompressor* CreateDecompressor(int type, MemLabelIdentifier label);
