// 10,000 transform states (position, rotation, scale: 10 floats), half of
// them moved, packed with delta against their previous states and unpacked:
// through the packer and the layer's bit stream, against a plain bit writer
// and reader doing the same tolerance tests and bits.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/Net/BitStream.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/BitstreamPacker.h"

namespace
{
    constexpr int kStates = 10000;
    constexpr int kFloats = 10;
    constexpr float kPositionTolerance = 0.00001F;
    constexpr float kRotationTolerance = 0.0001F;

    struct TransformState
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
    };

    float Tolerance(int index) { return index >= 3 && index < 7 ? kRotationTolerance : kPositionTolerance; }

    struct Workload
    {
        std::vector<float> previous;  // kFloats a state: the stored pack states
        std::vector<float> current;

        Workload() : previous(kStates * kFloats), current(kStates * kFloats)
        {
            for (int i = 0; i < kStates * kFloats; ++i)
            {
                previous[i] = static_cast<float>(i % 97) * 0.125F;
                // Half the states moved: every value of an even state.
                current[i] = (i / kFloats) % 2 == 0 ? previous[i] + 0.5F : previous[i];
            }
        }
    };

    void Serialize(BitstreamPacker& packer, TransformState& state)
    {
        packer.Serialize(state.position, kPositionTolerance);
        packer.Serialize(state.rotation, kRotationTolerance);
        packer.Serialize(state.scale, kPositionTolerance);
    }

    void BM_BitstreamPackTransform(benchmark::State& state)
    {
        Workload work;
        static_assert(sizeof(TransformState) == kFloats * sizeof(float));
        RakNet::BitStream stream;
        stream.Reserve(64);
        std::vector<uint8_t> packed;
        std::vector<uint8_t> unpacked;
        packed.reserve(kFloats * sizeof(float));
        unpacked.reserve(kFloats * sizeof(float));
        float checksum = 0.0F;
        for (auto _ : state)
        {
            for (int i = 0; i < kStates; ++i)
            {
                const uint8_t* previous = reinterpret_cast<const uint8_t*>(&work.previous[i * kFloats]);
                const float* c = &work.current[i * kFloats];
                TransformState source{Vector3f(c[0], c[1], c[2]), Quaternionf(c[3], c[4], c[5], c[6]), Vector3f(c[7], c[8], c[9])};
                stream.Reset();
                BitstreamPacker writer(stream, &packed, previous, kFloats * sizeof(float), false);
                Serialize(writer, source);
                TransformState target{};
                BitstreamPacker reader(stream, &unpacked, previous, kFloats * sizeof(float), true);
                Serialize(reader, target);
                checksum += target.position.x + target.scale.z;
            }
            benchmark::DoNotOptimize(checksum);
        }
        state.SetItemsProcessed(state.iterations() * kStates);
    }
    BENCHMARK(BM_BitstreamPackTransform)->Unit(benchmark::kMillisecond);

    // The reference: bits most significant first into a byte buffer.
    class PlainBits
    {
    public:
        void Reset()
        {
            m_Bits = 0;
            m_Read = 0;
        }
        void WriteBit(bool bit)
        {
            if ((m_Bits & 7) == 0)
                m_Bytes[m_Bits >> 3] = 0;
            if (bit)
                m_Bytes[m_Bits >> 3] |= static_cast<uint8_t>(0x80 >> (m_Bits & 7));
            ++m_Bits;
        }
        void WriteFloat(float value)
        {
            uint32_t word;
            std::memcpy(&word, &value, sizeof(word));
            for (int shift = 24; shift >= 0; shift -= 8)
                WriteByte(static_cast<uint8_t>(word >> shift));
        }
        bool ReadBit(bool& bit)
        {
            if (m_Read >= m_Bits)
                return false;
            bit = (m_Bytes[m_Read >> 3] & (0x80 >> (m_Read & 7))) != 0;
            ++m_Read;
            return true;
        }
        bool ReadFloat(float& value)
        {
            if (m_Bits - m_Read < 32)
                return false;
            uint32_t word = 0;
            for (int i = 0; i < 4; ++i)
                word = word << 8 | ReadByte();
            std::memcpy(&value, &word, sizeof(value));
            return true;
        }

    private:
        void WriteByte(uint8_t byte)
        {
            const uint32_t offset = m_Bits & 7;
            if (offset == 0)
                m_Bytes[m_Bits >> 3] = byte;
            else
            {
                m_Bytes[m_Bits >> 3] |= static_cast<uint8_t>(byte >> offset);
                m_Bytes[(m_Bits >> 3) + 1] = static_cast<uint8_t>(byte << (8 - offset));
            }
            m_Bits += 8;
        }
        uint8_t ReadByte()
        {
            const uint32_t offset = m_Read & 7;
            uint8_t byte = static_cast<uint8_t>(m_Bytes[m_Read >> 3] << offset);
            if (offset != 0)
                byte |= static_cast<uint8_t>(m_Bytes[(m_Read >> 3) + 1] >> (8 - offset));
            m_Read += 8;
            return byte;
        }

        uint8_t m_Bytes[64] = {};
        uint32_t m_Bits = 0;
        uint32_t m_Read = 0;
    };

    void BM_BitstreamPackTransform_Baseline(benchmark::State& state)
    {
        Workload work;
        PlainBits bits;
        float packed[kFloats];
        float unpacked[kFloats];
        float checksum = 0.0F;
        for (auto _ : state)
        {
            for (int i = 0; i < kStates; ++i)
            {
                const float* previous = &work.previous[i * kFloats];
                const float* source = &work.current[i * kFloats];
                bits.Reset();
                for (int f = 0; f < kFloats; ++f)
                {
                    if (std::fabs(source[f] - previous[f]) <= Tolerance(f))
                    {
                        bits.WriteBit(false);
                        packed[f] = previous[f];
                    }
                    else
                    {
                        bits.WriteBit(true);
                        bits.WriteFloat(source[f]);
                        packed[f] = source[f];
                    }
                }
                for (int f = 0; f < kFloats; ++f)
                {
                    bool changed = false;
                    float value = previous[f];
                    if (bits.ReadBit(changed) && changed && !bits.ReadFloat(value))
                        value = previous[f];
                    unpacked[f] = value;
                }
                benchmark::DoNotOptimize(packed);
                checksum += unpacked[0] + unpacked[9];
            }
            benchmark::DoNotOptimize(checksum);
        }
        state.SetItemsProcessed(state.iterations() * kStates);
    }
    BENCHMARK(BM_BitstreamPackTransform_Baseline)->Unit(benchmark::kMillisecond);
}
