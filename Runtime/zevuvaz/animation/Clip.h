#pragma once
// A runtime clip's curve data and its sampling. One Clip blob holds the
// curves in three encodings, sampled into one float per curve in the order
// streamed, dense, constant:
//   streamed  cubic segments in a time-ordered key stream, read forward
//             through a per-curve cache kept in the ClipMemory
//   dense     values at a fixed rate, interpolated linearly
//   constant  one value per curve
// A clip read from a file is checked once with IsValidClip before it is
// sampled; sampling then reads nothing outside the clip's arrays, at any time
// forwards or backwards. Nothing here allocates but the Create functions.
//
// Threads: a clip is read-only and may be sampled by several jobs at once;
// a ClipMemory belongs to one evaluation at a time.

#include <cstdint>

#include "Runtime/Serialize/Blobification/BlobWrite.h"
#include "Runtime/zevuvaz/ValueArray.h"
#include "Runtime/zevuvaz/memory/Allocator.h"

namespace zevuvaz
{
namespace animation
{
// Key stream of 32-bit words: frames of (time, key count, keys), each key a
// curve index and the cubic's a, b, c, d: value = a dt³ + b dt² + c dt + d.
struct StreamedClip
{
    uint32_t dataSize;
    OffsetPtr<uint32_t> data;
    uint32_t curveCount;
    DECLARE_SERIALIZE(StreamedClip)
};

// Frame-major samples: curve c of frame f is m_SampleArray[f * m_CurveCount + c].
struct DenseClip
{
    int32_t m_FrameCount;
    uint32_t m_CurveCount;
    float m_SampleRate;
    float m_BeginTime;
    uint32_t m_SampleArraySize;
    OffsetPtr<float> m_SampleArray;
    DECLARE_SERIALIZE(DenseClip)
};

struct ConstantClip
{
    uint32_t curveCount;
    OffsetPtr<float> data;
    DECLARE_SERIALIZE(ConstantClip)
};

struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;
    DECLARE_SERIALIZE(Clip)
};

// The current cubic segment of one streamed curve.
struct CurveTimeCache
{
    float time;
    float coeff[4];  // a, b, c, d
};

struct StreamedClipMemory
{
    OffsetPtr<CurveTimeCache> caches;
    uint32_t curveCount;
    float time;                // last seek time, -infinity before the first
    uint32_t readByteOffset;   // of the next unread frame in data
};

struct ClipMemory
{
    StreamedClipMemory m_StreamedClipCache;
    int32_t m_ConstantClipValueCount;
};

struct ClipInput
{
    float m_Time;
};

struct ClipOutput
{
    uint32_t m_Count;
    OffsetPtr<float> m_Values;
};

// Total curves of the clip (streamed + dense + constant).
uint32_t GetClipCurveCount(const Clip& clip);

// False for a clip whose keys, frames or constants do not fit their arrays:
// a key stream that is not whole frames or names a curve past curveCount, a
// dense part with curves but no frames or fewer samples than frames × curves,
// or an array with a count but no data. Such a clip must not be sampled.
bool IsValidClip(const Clip& clip);

// curveCount: the curves the caller samples; constants past it are left out.
ClipMemory* CreateClipMemory(const Clip* clip, int32_t curveCount, memory::Allocator& alloc);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& alloc);
ClipOutput* CreateClipOutput(const Clip* clip, memory::Allocator& alloc);
ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& alloc);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& alloc);
bool CreateStreamedClipMemory(const StreamedClip& clip, StreamedClipMemory& memory, memory::Allocator& alloc);
void DestroyStreamedClipMemory(StreamedClipMemory& memory, memory::Allocator& alloc);

// All curves at the input's time, into the output (at most its count).
void EvaluateClip(const Clip& clip, const ClipInput& input, ClipMemory& memory, ClipOutput& output);
// One curve by its index in output order; 0 for an index past the clip.
float EvaluateClipAtIndex(const Clip& clip, const ClipInput& input, ClipMemory& memory, uint32_t index);

// The encodings on their own.
void SeekClip(const StreamedClip& clip, StreamedClipMemory& memory, float time);
void SampleClip(const StreamedClip& clip, StreamedClipMemory& memory, float time, float* output);
float SampleClipAtIndex(const StreamedClip& clip, StreamedClipMemory& memory, uint32_t index, float time);
// The two frame rows around the time and the fraction between them.
void PrepareBlendValues(const DenseClip& clip, float time, const float*& first, const float*& second, float& fraction);
void SampleClip(const DenseClip& clip, float time, float* output);
float SampleClipAtIndex(const DenseClip& clip, uint32_t index, float time);
void SampleClip(const ConstantClip& clip, uint32_t count, float* output);
float SampleClipAtIndex(const ConstantClip& clip, uint32_t index);
}
}

template<class TransferFunction>
void zevuvaz::animation::StreamedClip::Transfer(TransferFunction& transfer)
{
    OffsetPtrArrayTransfer<uint32_t> words{data, dataSize};
    transfer.Transfer(words, "data");
    transfer.Transfer(curveCount, "curveCount");
}

template<class TransferFunction>
void zevuvaz::animation::DenseClip::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_FrameCount, "m_FrameCount");
    transfer.Transfer(m_CurveCount, "m_CurveCount");
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_BeginTime, "m_BeginTime");
    OffsetPtrArrayTransfer<float> samples{m_SampleArray, m_SampleArraySize};
    transfer.Transfer(samples, "m_SampleArray");
}

template<class TransferFunction>
void zevuvaz::animation::ConstantClip::Transfer(TransferFunction& transfer)
{
    OffsetPtrArrayTransfer<float> values{data, curveCount};
    transfer.Transfer(values, "data");
}

template<class TransferFunction>
void zevuvaz::animation::Clip::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_StreamedClip, "m_StreamedClip");
    transfer.Transfer(m_DenseClip, "m_DenseClip");
    transfer.Transfer(m_ConstantClip, "m_ConstantClip");
    transfer.Transfer(m_Binding, "m_Binding");
}
