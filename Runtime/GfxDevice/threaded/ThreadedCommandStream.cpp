#include "Runtime/GfxDevice/threaded/ThreadedCommandStream.h"

#include <cstring>

#include "Runtime/Logging/LogAssert.h"

namespace ThreadedCommandStream
{
    namespace
    {
        size_t RoundUp4(size_t size) { return (size + 3) & ~(size_t)3; }
    }

    DataForm GetDataForm(const ThreadedStreamBuffer& stream, size_t size, bool byReference)
    {
        if (byReference)
            return kDataByReference;
        if (stream.GetMode() != ThreadedStreamBuffer::kModeGrowable && size > stream.GetMaxNonStreamSize())
            return kDataStreamed;
        return kDataInline;
    }

    int32_t GetNameLength(const char* name)
    {
        return name != nullptr ? (int32_t)strlen(name) + 1 : 1;
    }

    bool WriteBlock(ThreadedStreamBuffer& stream, const void* data, size_t size)
    {
        if (size == 0)
            return true;
        if (RoundUp4(size) > UINT32_MAX)
        {
            ErrorString("Threaded command stream: a block of more than 4 GiB cannot be written");
            return false;
        }
        void* destination = stream.GetWriteDataPointer((uint32_t)RoundUp4(size), 4);
        if (destination == nullptr)
            return false;
        memcpy(destination, data, size);
        return true;
    }

    bool WriteName(ThreadedStreamBuffer& stream, const char* name)
    {
        return WriteBlock(stream, name != nullptr ? name : "", (size_t)GetNameLength(name));
    }

    bool WriteData(ThreadedStreamBuffer& stream, const void* data, size_t size, bool byReference)
    {
        bool written = true;
        switch (GetDataForm(stream, size, byReference))
        {
            case kDataByReference:
                written = stream.WriteValueType<const void*>(data);
                break;
            case kDataStreamed:
                if (size > UINT32_MAX)
                {
                    ErrorString("Threaded command stream: more than 4 GiB of data cannot be streamed");
                    return false;
                }
                // Publishes every chunk itself.
                return stream.WriteStreamingData(data, (uint32_t)size, 4, kGfxCmdStreamChunkSize);
            case kDataInline:
                // What came before becomes readable while the block is copied.
                stream.WriteSubmitData();
                written = WriteBlock(stream, data, size);
                break;
        }
        stream.WriteSubmitData();
        return written;
    }

    const void* ReadBlock(ThreadedStreamBuffer& stream, size_t size)
    {
        if (size == 0)
            return nullptr;
        if (RoundUp4(size) > UINT32_MAX)
            return nullptr;
        return stream.GetReadDataPointer((uint32_t)RoundUp4(size), 4);
    }

    const void* ReadData(ThreadedStreamBuffer& stream, size_t size, bool byReference, bool inDisplayList, dynamic_array<uint8_t>& scratch)
    {
        if (byReference)
        {
            const void* const* pointer = stream.ReadValueType<const void*>();
            return pointer != nullptr ? *pointer : nullptr;
        }
        if (!inDisplayList && stream.GetMode() != ThreadedStreamBuffer::kModeGrowable && size > stream.GetMaxNonStreamSize())
        {
            if (size > UINT32_MAX)
                return nullptr;
            scratch.resize_uninitialized(size);
            if (!stream.ReadStreamingData(scratch.data(), (uint32_t)size, 4, kGfxCmdStreamChunkSize))
                return nullptr;
            return scratch.data();
        }
        return ReadBlock(stream, size);
    }
}
