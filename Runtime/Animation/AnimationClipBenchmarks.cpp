// BM_ClipRead: the native-endian streamed read, from memory, of a stored clip
// of 200 float curves of 30 keys and 50 compressed rotation curves of 30 keys
// (with its default runtime clip), into the same clip object each time.
// Baseline: the same key bytes copied into 200 preallocated key arrays, and
// the same rotation curves' bits (times, values, slopes) unpacked by a plain
// loop of shifts, one division per component and one square root per key,
// into 50 preallocated quaternion key arrays.

#include "Runtime/Animation/AnimationClip.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Serialize/SerializationCaching/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

namespace
{
const int kFloatCurves = 200;
const int kRotationCurves = 50;
const int kKeys = 30;

struct Fields
{
    AnimationClip& clip;
    static const char* GetTypeString() { return "Base"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { clip.Transfer(transfer); }
};

AnimationClip* MakeClip()
{
    RuntimeInitialize();
    AnimationClip* clip = ZUVEV_NEW(AnimationClip, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateAndAssignInstanceID(clip);
    clip->SetName("Bench");
    clip->m_Compressed = true;
    for (int c = 0; c < kFloatCurves; ++c)
    {
        AnimationClip::FloatCurve curve;
        curve.attribute = "m_LocalPosition.x";
        curve.path = "Root/Child";
        curve.classID = 4;
        for (int k = 0; k < kKeys; ++k)
        {
            KeyframeTpl<float> key(0.1F * (float)k, std::sin(0.3F * (float)(k + c)));
            key.inSlope = key.outSlope = std::cos(0.3F * (float)(k + c));
            curve.curve.AddKey(key);
        }
        clip->m_FloatCurves.push_back(curve);
    }
    for (int c = 0; c < kRotationCurves; ++c)
    {
        AnimationClip::QuaternionCurve curve;
        curve.path = "Root/Child";
        for (int k = 0; k < kKeys; ++k)
        {
            const float half = 0.05F * (float)(k + c);
            AnimationCurveQuat::Keyframe key(0.1F * (float)k, Quaternionf(0.0F, std::sin(half), 0.0F, std::cos(half)));
            key.inSlope = key.outSlope = Quaternionf(0.0F, 0.5F * std::cos(half), 0.0F, -0.5F * std::sin(half));
            curve.curve.AddKey(key);
        }
        clip->m_RotationCurves.push_back(curve);
    }
    return clip;
}

struct StoredClip
{
    BlockMemoryCacheWriter back{kMemDefault};
    size_t length = 0;
    AnimationClip* clip = nullptr;

    StoredClip()
    {
        clip = MakeClip();
        Fields fields{*clip};
        StreamedBinaryWrite<false> writer;
        writer.Init(0, BuildTargetSelection()).InitWrite(back);
        writer.Transfer(fields, "Base");
        writer.GetCachedWriter().CompleteWriting();
        length = back.GetFileLength();
    }
};

StoredClip& Stored()
{
    static StoredClip stored;
    return stored;
}

void BM_ClipRead(benchmark::State& state)
{
    StoredClip& stored = Stored();
    AnimationClip* clip = ZUVEV_NEW(AnimationClip, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateAndAssignInstanceID(clip);
    Fields fields{*clip};
    for (auto _ : state)
    {
        MemoryCacherReadBlocks memory(stored.back.GetBlocks(), stored.length, stored.back.GetCacheSize());
        StreamedBinaryRead<false> reader;
        reader.Init(0).InitRead(memory, 0, stored.length);
        reader.Transfer(fields, "Base");
        reader.GetCachedReader().End();
        benchmark::DoNotOptimize(clip->m_RotationCurves.data());
    }
    if (clip->m_FloatCurves.size() != kFloatCurves || clip->m_RotationCurves.size() != kRotationCurves)
        state.SkipWithError("the clip did not read back");
    DestroySingleObject(clip);
}

// count bits from bit on; the buffers carry 8 bytes of padding, so one word read serves.
uint32_t Bits(const uint8_t* data, size_t bit, int count)
{
    uint64_t word;
    std::memcpy(&word, data + bit / 8, 8);
    return (uint32_t)((word >> (bit % 8)) & ((1ull << count) - 1));
}

std::vector<uint8_t> Padded(const dynamic_array<uint8_t>& data)
{
    std::vector<uint8_t> bytes(data.begin(), data.end());
    bytes.resize(bytes.size() + 8, 0);
    return bytes;
}

void BM_ClipRead_Baseline(benchmark::State& state)
{
    StoredClip& stored = Stored();
    // The key bytes of the float curves, and the compressed rotation curves as stored.
    std::vector<std::vector<uint8_t>> floatKeys;
    for (const AnimationClip::FloatCurve& curve : stored.clip->m_FloatCurves)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(curve.curve.m_Curve.data());
        floatKeys.emplace_back(bytes, bytes + sizeof(KeyframeTpl<float>) * kKeys);
    }
    std::vector<CompressedAnimationCurve> compressed;
    stored.clip->CompressCurves(compressed);
    std::vector<std::vector<uint8_t>> times, values, slopes;
    for (const CompressedAnimationCurve& curve : compressed)
    {
        times.push_back(Padded(curve.m_Times.m_Data));
        values.push_back(Padded(curve.m_Values.m_Data));
        slopes.push_back(Padded(curve.m_Slopes.m_Data));
    }
    std::vector<std::vector<KeyframeTpl<float>>> floats(kFloatCurves, std::vector<KeyframeTpl<float>>(kKeys));
    std::vector<std::vector<AnimationCurveQuat::Keyframe>> rotations(kRotationCurves, std::vector<AnimationCurveQuat::Keyframe>(kKeys));
    static const int kComponentBits[4][3] = {{9, 10, 10}, {10, 9, 10}, {10, 10, 9}, {9, 10, 10}};
    for (auto _ : state)
    {
        for (int c = 0; c < kFloatCurves; ++c)
            std::memcpy(floats[c].data(), floatKeys[c].data(), floatKeys[c].size());
        for (int c = 0; c < kRotationCurves; ++c)
        {
            const CompressedAnimationCurve& curve = compressed[c];
            AnimationCurveQuat::Keyframe* keys = rotations[c].data();
            uint32_t ticks = 0;
            for (int k = 0; k < kKeys; ++k)
            {
                ticks += Bits(times[c].data(), (size_t)k * curve.m_Times.m_BitSize, curve.m_Times.m_BitSize);
                keys[k].time = (float)((double)ticks * 0.01);
                size_t bit = (size_t)k * 32;
                const uint32_t header = Bits(values[c].data(), bit, 3);
                bit += 3;
                const int dropped = (int)(header & 3);
                float sum = 0.0F;
                for (int i = 0, j = 0; i < 4; ++i)
                {
                    if (i == dropped)
                        continue;
                    const int bits = kComponentBits[dropped][j++];
                    const float v = (float)((double)Bits(values[c].data(), bit, bits) / ((double)((1u << bits) - 1) * 0.5) - 1.0);
                    bit += bits;
                    keys[k].value[i] = v;
                    sum += v * v;
                }
                const float last = std::sqrt(std::max(0.0F, 1.0F - sum));
                keys[k].value[dropped] = (header & 4) != 0 ? -last : last;
                const PackedFloatVector& packed = curve.m_Slopes;
                for (int i = 0; i < 4; ++i)
                {
                    const uint32_t q = packed.m_BitSize == 0 ? 0 : Bits(slopes[c].data(), (size_t)(4 * k + i) * packed.m_BitSize, packed.m_BitSize);
                    keys[k].inSlope[i] = packed.m_Start + packed.m_Range * ((float)q / 63.0F);
                }
                keys[k].outSlope = keys[k].inSlope;
            }
        }
        benchmark::DoNotOptimize(floats.data());
        benchmark::DoNotOptimize(rotations.data());
    }
}
}

BENCHMARK(BM_ClipRead);
BENCHMARK(BM_ClipRead_Baseline);
