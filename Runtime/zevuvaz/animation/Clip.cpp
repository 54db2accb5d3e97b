#include "Runtime/zevuvaz/animation/Clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace zevuvaz
{
namespace animation
{
namespace
{
const uint32_t kFrameHeaderWords = 2;
const uint32_t kKeyWords = 5;

float WordAsFloat(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, 4);
    return value;
}

inline float EvaluateCache(const CurveTimeCache& cache, float time)
{
    const float dt = time - cache.time;
    return cache.coeff[3] + dt * (cache.coeff[2] + dt * (cache.coeff[1] + dt * cache.coeff[0]));
}

uint32_t StreamedCurvesToSample(const StreamedClip& clip, const StreamedClipMemory& memory)
{
    return std::min(clip.curveCount, memory.curveCount);
}
}

uint32_t GetClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.curveCount;
}

bool IsValidClip(const Clip& clip)
{
    const StreamedClip& streamed = clip.m_StreamedClip;
    const DenseClip& dense = clip.m_DenseClip;
    const ConstantClip& constant = clip.m_ConstantClip;
    if ((uint64_t)streamed.curveCount + dense.m_CurveCount + constant.curveCount > std::numeric_limits<uint32_t>::max())
        return false;

    if (streamed.dataSize != 0 && streamed.data.IsNull())
        return false;
    const uint32_t* words = streamed.data.Get();
    for (uint32_t offset = 0; offset < streamed.dataSize;)
    {
        if (streamed.dataSize - offset < kFrameHeaderWords)
            return false;
        const uint32_t keyCount = words[offset + 1];
        const uint32_t room = streamed.dataSize - offset - kFrameHeaderWords;
        if (keyCount > room / kKeyWords)
            return false;
        const uint32_t* key = words + offset + kFrameHeaderWords;
        for (uint32_t k = 0; k < keyCount; ++k, key += kKeyWords)
            if (key[0] >= streamed.curveCount)  // a negative index reads as a large one
                return false;
        offset += kFrameHeaderWords + kKeyWords * keyCount;
    }

    if (dense.m_SampleArraySize != 0 && dense.m_SampleArray.IsNull())
        return false;
    if (dense.m_CurveCount != 0)
    {
        if (dense.m_FrameCount < 1)
            return false;
        if ((uint64_t)dense.m_FrameCount * dense.m_CurveCount > dense.m_SampleArraySize)
            return false;
    }

    if (constant.curveCount != 0 && constant.data.IsNull())
        return false;
    return true;
}

bool CreateStreamedClipMemory(const StreamedClip& clip, StreamedClipMemory& memory, memory::Allocator& alloc)
{
    memory.caches.Set(alloc.ConstructArray<CurveTimeCache>(clip.curveCount, 4));
    memory.curveCount = memory.caches.IsNull() ? 0 : clip.curveCount;
    memory.time = -std::numeric_limits<float>::infinity();
    memory.readByteOffset = 0;
    return clip.curveCount == 0 || !memory.caches.IsNull();
}

void DestroyStreamedClipMemory(StreamedClipMemory& memory, memory::Allocator& alloc)
{
    alloc.Deallocate(memory.caches.Get());
    memory.caches.Set(nullptr);
    memory.curveCount = 0;
}

ClipMemory* CreateClipMemory(const Clip* clip, int32_t curveCount, memory::Allocator& alloc)
{
    ClipMemory* memory = alloc.Construct<ClipMemory>(8);
    if (memory == nullptr)
        return nullptr;
    if (!CreateStreamedClipMemory(clip->m_StreamedClip, memory->m_StreamedClipCache, alloc))
    {
        alloc.Deallocate(memory);
        return nullptr;
    }
    // Only constants the clip holds: a larger request samples what there is.
    const int64_t constants = (int64_t)curveCount - clip->m_StreamedClip.curveCount - clip->m_DenseClip.m_CurveCount;
    memory->m_ConstantClipValueCount = (int32_t)std::clamp<int64_t>(constants, 0, clip->m_ConstantClip.curveCount);
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& alloc)
{
    if (memory == nullptr)
        return;
    DestroyStreamedClipMemory(memory->m_StreamedClipCache, alloc);
    alloc.Deallocate(memory);
}

ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& alloc)
{
    ClipOutput* output = alloc.Construct<ClipOutput>(8);
    if (output == nullptr)
        return nullptr;
    output->m_Values.Set(alloc.ConstructArray<float>(curveCount, 4));
    output->m_Count = output->m_Values.IsNull() ? 0 : curveCount;
    if (curveCount != 0 && output->m_Values.IsNull())
    {
        alloc.Deallocate(output);
        return nullptr;
    }
    return output;
}

ClipOutput* CreateClipOutput(const Clip* clip, memory::Allocator& alloc)
{
    return CreateClipOutput(GetClipCurveCount(*clip), alloc);
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& alloc)
{
    if (output == nullptr)
        return;
    alloc.Deallocate(output->m_Values.Get());
    alloc.Deallocate(output);
}

void SeekClip(const StreamedClip& clip, StreamedClipMemory& memory, float time)
{
    if (time == memory.time)
        return;
    CurveTimeCache* caches = memory.caches.Get();
    // Backwards (or from a NaN): read the stream again from its start, with
    // every segment cleared, so the result is that of a fresh memory.
    if (!(time >= memory.time))
    {
        memory.readByteOffset = 0;
        if (caches != nullptr)
            std::memset(static_cast<void*>(caches), 0, sizeof(CurveTimeCache) * memory.curveCount);
    }
    const uint32_t* words = clip.data.Get();
    const uint32_t size = clip.dataSize;
    uint32_t offset = memory.readByteOffset / 4;
    // Stops at the first later frame and at the end of the data, whatever
    // the data holds; a frame that does not fit is not read.
    while (offset <= size && size - offset >= kFrameHeaderWords)
    {
        const float frameTime = WordAsFloat(words[offset]);
        if (!(time >= frameTime))
            break;
        const uint32_t keyCount = words[offset + 1];
        if (keyCount > (size - offset - kFrameHeaderWords) / kKeyWords)
            break;
        const uint32_t* key = words + offset + kFrameHeaderWords;
        for (uint32_t k = 0; k < keyCount; ++k, key += kKeyWords)
        {
            const uint32_t curve = key[0];
            if (curve >= memory.curveCount)
                continue;
            CurveTimeCache& cache = caches[curve];
            cache.time = frameTime;
            std::memcpy(cache.coeff, key + 1, sizeof(cache.coeff));
        }
        offset += kFrameHeaderWords + kKeyWords * keyCount;
    }
    memory.readByteOffset = offset * 4;
    memory.time = time;
}

void SampleClip(const StreamedClip& clip, StreamedClipMemory& memory, float time, float* output)
{
    SeekClip(clip, memory, time);
    const CurveTimeCache* caches = memory.caches.Get();
    const uint32_t count = StreamedCurvesToSample(clip, memory);
    for (uint32_t i = 0; i < count; ++i)
        output[i] = EvaluateCache(caches[i], time);
}

float SampleClipAtIndex(const StreamedClip& clip, StreamedClipMemory& memory, uint32_t index, float time)
{
    SeekClip(clip, memory, time);
    if (index >= StreamedCurvesToSample(clip, memory))
        return 0.0F;
    return EvaluateCache(memory.caches.Get()[index], time);
}

void PrepareBlendValues(const DenseClip& clip, float time, const float*& first, const float*& second, float& fraction)
{
    const int32_t lastFrame = clip.m_FrameCount - 1;
    // The split is exact in double precision, so the fraction is the float
    // one. Outside [-1, frame count] every frame index clamps alike; clamping
    // u first keeps its conversion to an integer defined (NaN counts as
    // before the start).
    double u = (double)((time - clip.m_BeginTime) * clip.m_SampleRate);
    if (!(u >= -1.0))
        u = -1.0;
    u = std::min(u, (double)clip.m_FrameCount);
    double whole;
    fraction = (float)std::modf(u, &whole);
    const int64_t i = (int64_t)whole;
    const int64_t frame0 = std::min<int64_t>(std::max<int64_t>(i, 0), lastFrame);
    const int64_t frame1 = std::min<int64_t>(i + 1 > 0 ? i + 1 : 0, lastFrame);
    first = clip.m_SampleArray.Get() + (size_t)frame0 * clip.m_CurveCount;
    second = clip.m_SampleArray.Get() + (size_t)frame1 * clip.m_CurveCount;
}

void SampleClip(const DenseClip& clip, float time, float* output)
{
    if (clip.m_CurveCount == 0 || clip.m_FrameCount < 1)
        return;
    const float *first, *second;
    float f;
    PrepareBlendValues(clip, time, first, second, f);
    for (uint32_t c = 0; c < clip.m_CurveCount; ++c)
        output[c] = first[c] + f * (second[c] - first[c]);
}

float SampleClipAtIndex(const DenseClip& clip, uint32_t index, float time)
{
    if (index >= clip.m_CurveCount || clip.m_FrameCount < 1)
        return 0.0F;
    const float *first, *second;
    float f;
    PrepareBlendValues(clip, time, first, second, f);
    return first[index] + f * (second[index] - first[index]);
}

void SampleClip(const ConstantClip& clip, uint32_t count, float* output)
{
    std::copy_n(clip.data.Get(), std::min(count, clip.curveCount), output);
}

float SampleClipAtIndex(const ConstantClip& clip, uint32_t index)
{
    return index < clip.curveCount ? clip.data[index] : 0.0F;
}

void EvaluateClip(const Clip& clip, const ClipInput& input, ClipMemory& memory, ClipOutput& output)
{
    float* out = output.m_Values.Get();
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    const uint32_t dense = clip.m_DenseClip.m_CurveCount;
    const uint32_t constants = (uint32_t)memory.m_ConstantClipValueCount;
    // Each part only when its range fits the output.
    if (streamed != 0 && streamed <= output.m_Count)
        SampleClip(clip.m_StreamedClip, memory.m_StreamedClipCache, input.m_Time, out);
    if (dense != 0 && (uint64_t)streamed + dense <= output.m_Count)
        SampleClip(clip.m_DenseClip, input.m_Time, out + streamed);
    if (constants != 0 && (uint64_t)streamed + dense + constants <= output.m_Count)
        SampleClip(clip.m_ConstantClip, constants, out + streamed + dense);
}

float EvaluateClipAtIndex(const Clip& clip, const ClipInput& input, ClipMemory& memory, uint32_t index)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (index < streamed)
        return SampleClipAtIndex(clip.m_StreamedClip, memory.m_StreamedClipCache, index, input.m_Time);
    index -= streamed;
    if (index < clip.m_DenseClip.m_CurveCount)
        return SampleClipAtIndex(clip.m_DenseClip, index, input.m_Time);
    index -= clip.m_DenseClip.m_CurveCount;
    return SampleClipAtIndex(clip.m_ConstantClip, index);
}
}
}
