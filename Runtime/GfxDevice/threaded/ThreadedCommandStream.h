#pragma once
// The parts of the threaded command stream that are more than one value:
// command ids, byte blocks, names, and large data by the buffer-data rule.
// Writer and reader make the same requests in the same order, so the two
// sides agree on every offset (ThreadedStreamBuffer.h).
//
// Large data takes one of three forms: by reference (one pointer to memory
// the caller keeps unchanged until the worker has used it), streamed (a u32
// length, then chunks of at most 4096 bytes each followed by the marker
// 1234, each published and released on its own, so the data may be far
// larger than the ring), or inline (one block). The reader tells streamed
// from inline by the length alone: streamed is what exceeds the ring's
// largest non-streamed block outside a display list.
//
// Threads: the writer functions on the client's thread, the reader functions
// on the worker's.

#include <cstddef>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/threaded/ThreadedCommands.h"
#include "Runtime/Jobs/ThreadedStreamBuffer.h"

namespace ThreadedCommandStream
{
    enum DataForm
    {
        kDataByReference = 0,
        kDataStreamed = 1,
        kDataInline = 2,
    };

    // The form of `size` bytes of data in `stream`: by reference when asked
    // for, else streamed when larger than the largest non-streamed block and
    // the stream is not a recording (growable), else inline.
    DataForm GetDataForm(const ThreadedStreamBuffer& stream, size_t size, bool byReference);
    // The bytes a name block takes: its length with the terminating zero
    // (1 for a null name).
    int32_t GetNameLength(const char* name);

    // ---- writer
    inline void WriteCommand(ThreadedStreamBuffer& stream, GfxCommand command)
    {
        stream.WriteValueType<uint32_t>(command);
    }
    // A block of `size` bytes at the current position; the position advances
    // by size rounded up to 4. False when the block cannot fit the stream.
    bool WriteBlock(ThreadedStreamBuffer& stream, const void* data, size_t size);
    // The name's bytes with the terminating zero (an empty name for null).
    bool WriteName(ThreadedStreamBuffer& stream, const char* name);
    // Data by the rule above; ends with a publication. The length itself is
    // part of the command's record, which the caller wrote before.
    bool WriteData(ThreadedStreamBuffer& stream, const void* data, size_t size, bool byReference);

    // ---- reader
    const void* ReadBlock(ThreadedStreamBuffer& stream, size_t size);
    // The data written by WriteData. Inline data points into the stream (valid
    // until the next release), streamed data is copied into `scratch`, data by
    // reference is the writer's memory. `inDisplayList`: the stream is a
    // recorded list, where nothing is streamed. Null when the data cannot be
    // read (a length the stream cannot hold), or for 0 bytes.
    const void* ReadData(ThreadedStreamBuffer& stream, size_t size, bool byReference, bool inDisplayList, dynamic_array<uint8_t>& scratch);
}
