#pragma once
// A mesh's vertices: up to eight channels (position, normal, colour, four
// texture-coordinate sets, tangent) in up to four streams of one block.
// Inside a stream the channels of one vertex are interleaved in channel
// order; streams follow each other, each starting on a 16-byte boundary. The
// layout is always computed from a channel mask plus a streams layout (which
// channels go to which stream) and a channels layout (format and dimension of
// each channel), never taken from outside.
//
// Blocks are 32-byte aligned and carry 16 spare zero bytes past the data, so
// 16-byte loads of the last vertex stay inside the block.
//
// Threads: no locking; a VertexData belongs to one mesh's shared data, whose
// owners see to it that no job reads a block while it is resized or swapped.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/Types/GfxDeviceTypes.h"

// Bytes of one component of the four mesh formats (float, half, colour, byte).
extern const uint8_t kVertexChannelFormatSizes[kVertexChannelMeshFormatCount];
inline int GetChannelFormatSize(uint8_t format) { return kVertexChannelFormatSizes[format]; }

struct ChannelFormatDimension
{
    uint8_t format;
    uint8_t dimension;
};

// Format and dimension of each of the eight channels.
struct VertexChannelsLayout
{
    ChannelFormatDimension channels[kShaderChannelCount];
};

// The channels wanted in streams 0 to 3 (disjoint masks).
struct VertexStreamsLayout
{
    uint32_t channelMasks[kMaxVertexStreams];
};

namespace VertexLayouts
{
    // float 3, float 3, colour 4, float 2 (four sets), float 4.
    extern const VertexChannelsLayout kVertexChannelsDefault;
    // Every channel interleaved in stream 0.
    extern const VertexStreamsLayout kVertexStreamsDefault;
    // Position, normal and tangent in stream 0 (what skinning rewrites);
    // colour and texture coordinates in stream 1.
    extern const VertexStreamsLayout kVertexStreamsSkinnedHotColdSplit;
}

// A pointer that advances by a byte stride and dereferences to one element.
template<class T>
class StrideIterator
{
public:
    StrideIterator() : m_Pointer(nullptr), m_Stride(1) {}
    StrideIterator(void* pointer, int stride) : m_Pointer(static_cast<uint8_t*>(pointer)), m_Stride(stride) {}

    T& operator*() const { return *reinterpret_cast<T*>(m_Pointer); }
    T* operator->() const { return reinterpret_cast<T*>(m_Pointer); }
    T& operator[](ptrdiff_t index) const { return *reinterpret_cast<T*>(m_Pointer + index * m_Stride); }
    StrideIterator& operator++() { m_Pointer += m_Stride; return *this; }
    StrideIterator operator++(int) { StrideIterator old = *this; m_Pointer += m_Stride; return old; }
    StrideIterator& operator+=(ptrdiff_t count) { m_Pointer += count * m_Stride; return *this; }
    StrideIterator operator+(ptrdiff_t count) const { return StrideIterator(m_Pointer + count * m_Stride, m_Stride); }
    // Elements between two iterators of one channel.
    ptrdiff_t operator-(const StrideIterator& other) const { return m_Stride == 0 ? 0 : (m_Pointer - other.m_Pointer) / m_Stride; }
    bool operator==(const StrideIterator& other) const { return m_Pointer == other.m_Pointer; }
    bool operator!=(const StrideIterator& other) const { return m_Pointer != other.m_Pointer; }

    T* GetPointer() const { return reinterpret_cast<T*>(m_Pointer); }
    int GetStride() const { return m_Stride; }

private:
    uint8_t* m_Pointer;
    int m_Stride;
};

// The layout records of a vertex block and a pointer to its bytes; does not
// own the bytes (VertexData does).
class VertexDataInfo
{
public:
    VertexDataInfo();

    // Recomputes every channel and stream record for the channel set
    // formatMask | (current & ~removeMask): channels of formatMask take format
    // and dimension from channels, the others keep theirs; a channel no
    // stream of streams covers is dropped. Leaves the bytes alone.
    void UpdateStreams(uint32_t vertexCount, uint32_t formatMask, uint32_t removeMask, const VertexStreamsLayout& streams,
                       const VertexChannelsLayout& channels);

    // Makes this (zero) record a view of a caller's array that holds one
    // channel, packed; the array stays the caller's.
    void SetAsSingleChannel(void* data, uint32_t vertexCount, ShaderChannel channel, ChannelFormatDimension formatDimension);

    VertexChannelsLayout GetChannelsLayout() const;
    VertexStreamsLayout GetStreamsLayout() const;

    // Vertex firstVertex of the channel; a null pointer with stride 1 when the
    // channel is -1 or absent or there is no data.
    template<class T>
    StrideIterator<T> MakeStrideIterator(ShaderChannel channel, uint32_t firstVertex = 0) const
    {
        if (channel == kShaderChannelNone || m_Data == nullptr || !HasChannel(channel))
            return StrideIterator<T>();
        const ChannelInfo& info = m_Channels[channel];
        const StreamInfo& stream = m_Streams[info.stream];
        return StrideIterator<T>(m_Data + stream.offset + info.offset + (size_t)firstVertex * stream.stride, stream.stride);
    }

    uint8_t* GetDataPtr() const { return m_Data; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint64_t GetVertexSize() const { return m_VertexSize; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    bool HasChannel(int channel) const { return m_Channels[channel].dimension != 0; }
    // Bytes of one vertex's value of the channel.
    int GetChannelSize(int channel) const { return GetChannelFormatSize(m_Channels[channel].format) * m_Channels[channel].dimension; }
    // Where vertex 0's value of a present channel lies (the block must exist).
    uint8_t* GetChannelDataPtr(int channel) const
    {
        return m_Data + m_Streams[m_Channels[channel].stream].offset + m_Channels[channel].offset;
    }
    int GetChannelStride(int channel) const { return m_Streams[m_Channels[channel].stream].stride; }

protected:
    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    uint64_t m_VertexSize;
    uint8_t* m_Data;
    uint32_t m_CurrentChannels;
    uint32_t m_VertexCount;
    uint32_t m_DataSize;
};

// A VertexDataInfo that owns its block (label "VertexData").
class VertexData : public VertexDataInfo
{
public:
    VertexData() = default;
    // A copy holding only the channels of channelMask that the source has,
    // in the source's streams and formats.
    VertexData(const VertexData& source, uint32_t channelMask);
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // New vertex count and channel set (masks as UpdateStreams); the values
    // of channels that stay are kept for the vertices that stay, everything
    // new is zero. Count 0 frees the block.
    void Resize(uint32_t vertexCount, uint32_t formatMask, uint32_t removeMask, const VertexStreamsLayout& streams,
                const VertexChannelsLayout& channels);
    void Swap(VertexData& other);
    // Byte-swaps every float and half component in place.
    void SwapEndianess();

    // A zeroed block of size + 16 bytes, 32-byte aligned (null when the
    // allocation fails); replaces nothing, the caller frees the old one.
    // Without zeroData only the 16 spare bytes are zeroed: the caller writes
    // the size bytes itself.
    void AllocateMemory(size_t size, bool zeroData = true);
    void Deallocate();

    // Rebuilds the vertices from their stored form: the channel mask, the
    // vertex count, the channel records (8, 6 or 0 of them) and the bytes.
    // The layout is recomputed from the records' streams, formats and
    // dimensions (their offsets are ignored). A channel count of another
    // length logs "Unknown shader channel count" and leaves no channels;
    // a format above 3, a dimension above 4, fewer bytes than the layout
    // needs or a layout that puts a component off a multiple of its size (a
    // float after a 3-byte colour, a stride of 30 with floats in it) log
    // "Corrupt vertex data" and leave no vertices. Bytes past the
    // layout's size are skipped. Returns false after a logged refusal.
    bool ReadStoredData(uint32_t currentChannels, uint32_t vertexCount, const ChannelInfo* channels, size_t channelCount,
                        const uint8_t* bytes, size_t byteCount);
    // The same up to the bytes: block becomes the new block, of GetDataSize
    // bytes, that the caller must fill from the byteCount stored ones (null
    // when there are no vertices or the allocation failed).
    bool PrepareStoredData(uint32_t currentChannels, uint32_t vertexCount, const ChannelInfo* channels, size_t channelCount,
                           size_t byteCount, uint8_t*& block);
};

void swap(VertexData& a, VertexData& b);

// Copies the channels of channelMask for vertices 0 to vertexCount-1,
// converting formats (half, colour or byte to float; float to colour or
// byte). Another pair of different formats logs "Unsupported conversion of
// vertex formats" and leaves that channel alone; the others are still copied.
void CopyVertexDataChannels(uint32_t vertexCount, uint32_t channelMask, const VertexDataInfo& source, VertexDataInfo& destination);
// Fills the channels of channelMask of vertexCount vertices from firstVertex:
// colour with 0xFF bytes (opaque white), the others with zero.
void ClearVertexDataChannels(uint32_t firstVertex, uint32_t vertexCount, uint32_t channelMask, VertexDataInfo& info);

// Size of one interleaved vertex of the channels of channelMask; when offsets
// is given, each channel's offset is stored at its index.
size_t CalculateVertexSize(uint32_t channelMask, const VertexChannelsLayout& channels, uint32_t* offsets = nullptr);
// The records of one interleaved stream 0 holding the channels of
// channelMask (other records untouched); returns the stride.
uint32_t BuildSingleStreamChannelInfo(uint32_t channelMask, const VertexChannelsLayout& channels, ChannelInfo (&out)[kShaderChannelCount]);
// The same for mask1 | mask2, formats from channels1 for the channels of
// mask1 and from channels2 for the others.
uint32_t BuildSingleStreamChannelInfo(uint32_t mask1, const VertexChannelsLayout& channels1, uint32_t mask2,
                                      const VertexChannelsLayout& channels2, ChannelInfo (&out)[kShaderChannelCount]);

// Copies count elements of size bytes between strided buffers; sizes of 4,
// 8, 12 and 16 bytes (every channel's) copy without a call per element.
void CopyStridedElements(uint8_t* to, size_t toStride, const uint8_t* from, size_t fromStride, size_t size, size_t count);
