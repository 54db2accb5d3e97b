#pragma once
// Shared inside the layer: little-endian byte reading and writing, the
// linked graph's model and byte form, the node evaluator and the PVRTC
// encoder.

#include <cstring>

#include "Platform/Substance/Substance.h"
#include "Platform/Substance/SubstancePackage.h"

namespace SubstanceDetail
{
    class ByteWriter
    {
    public:
        void U8(uint8_t v) { m_Bytes.push_back(v); }
        void U32(uint32_t v)
        {
            for (int i = 0; i < 4; ++i)
                m_Bytes.push_back(uint8_t(v >> (8 * i)));
        }
        void F32(float v)
        {
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            U32(bits);
        }
        void String(const std::string& s)
        {
            U32(uint32_t(s.size()));
            m_Bytes.insert(m_Bytes.end(), s.begin(), s.end());
        }
        void Bytes(const char* magic, size_t n) { m_Bytes.insert(m_Bytes.end(), magic, magic + n); }
        std::vector<uint8_t>& Data() { return m_Bytes; }

    private:
        std::vector<uint8_t> m_Bytes;
    };

    // Every read past the end fails the reader and gives 0; callers check Ok()
    // before trusting what they read.
    class ByteReader
    {
    public:
        ByteReader(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(data ? size : 0) {}
        bool Ok() const { return m_Ok; }
        bool AtEnd() const { return m_Offset == m_Size; }
        void Fail() { m_Ok = false; }
        uint8_t U8()
        {
            if (!Need(1))
                return 0;
            return m_Data[m_Offset++];
        }
        uint32_t U32()
        {
            if (!Need(4))
                return 0;
            const uint8_t* p = m_Data + m_Offset;
            m_Offset += 4;
            return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        }
        float F32()
        {
            const uint32_t bits = U32();
            float v;
            std::memcpy(&v, &bits, 4);
            return v;
        }
        bool String(std::string& s, uint32_t maxLength)
        {
            const uint32_t length = U32();
            if (!m_Ok || length > maxLength || !Need(length))
            {
                m_Ok = false;
                return false;
            }
            s.assign(reinterpret_cast<const char*>(m_Data + m_Offset), length);
            m_Offset += length;
            return true;
        }
        bool Magic(const char* magic, size_t n)
        {
            if (!Need(n) || std::memcmp(m_Data + m_Offset, magic, n) != 0)
            {
                m_Ok = false;
                return false;
            }
            m_Offset += n;
            return true;
        }

    private:
        bool Need(size_t n)
        {
            if (!m_Ok || m_Size - m_Offset < n)
            {
                m_Ok = false;
                return false;
            }
            return true;
        }
        const uint8_t* m_Data;
        size_t m_Size;
        size_t m_Offset = 0;
        bool m_Ok = true;
    };

    // The code a test injected for the next call of that name (Testing/SubstanceFailures.h), or 0.
    unsigned int InjectedFailure(const char* call);
#define SUBSTANCE_INJECTED_FAILURE(call)                                                    \
    if (const unsigned int injected = SubstanceDetail::InjectedFailure(call))                 \
        return injected;

    // Whether following the nodes' sources from any node comes back to it.
    bool HasCycle(const std::vector<SubstancePackage::Node>& nodes);

    // ---- linked graph ----
    const uint32_t kMaxLinkedNodes = 16384;
    const uint32_t kMaxLinkedInputs = 4096;
    const uint32_t kMaxLinkedOutputs = 4096;
    const uint32_t kMaxLog2Size = 12;

    struct LinkedInput
    {
        uint32_t identifier = 0;
        uint32_t kind = 0;
        uint32_t value[4] = {}; // the default or the constant: floats' bits for kinds 0-3, integers otherwise
        float minimum = 0;
        float maximum = 1;
        uint8_t constant = 0;
        std::string name;
    };

    struct LinkedNode
    {
        uint32_t type = 0;
        uint32_t sources[SubstancePackage::kNodeSources] = {SubstancePackage::kNone, SubstancePackage::kNone}; // earlier nodes only
        float params[SubstancePackage::kNodeParams] = {};
        uint32_t bindings[SubstancePackage::kNodeParams] = {}; // into the linked inputs
        uint32_t sizeInput = SubstancePackage::kNone;          // "$outputsize" of the node's instance
        uint32_t seedInput = SubstancePackage::kNone;          // "$randomseed" of the node's instance
    };

    struct LinkedChannel
    {
        uint32_t node = 0;
        uint32_t channel = 0;
        float from = 0;
        float to = 1;
    };

    struct LinkedOutput
    {
        uint32_t uid = 0;
        uint32_t format = 0;
        uint32_t mipmaps = 1;
        LinkedChannel channels[4];
        uint32_t levelsUsed = 0;
    };

    struct LinkedGraph
    {
        std::vector<LinkedInput> inputs;
        std::vector<LinkedNode> nodes;
        std::vector<LinkedOutput> outputs;
    };

    std::vector<uint8_t> WriteLinked(const LinkedGraph& graph);
    // size 0 trusts the size in the header (the engine's own stored graphs).
    bool ReadLinked(const void* data, size_t size, LinkedGraph& graph);

    // ---- pixels ----
    inline uint8_t Quantize(float c)
    {
        if (!(c > 0.0f))
            return 0;
        if (c >= 1.0f)
            return 255;
        return uint8_t(c * 255.0f + 0.5f);
    }
    inline float Clamp01(float c)
    {
        return c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;
    }

    // The bytes of a PVRTC 4-bit image of that size (at least 8 x 8 texels' worth).
    size_t PVRTC4Size(int width, int height);
    // Encodes a width x height RGBA8 image (rows top to bottom) into PVRTC4Size bytes.
    void EncodePVRTC4(const uint8_t* rgba, int width, int height, uint8_t* destination);
}
