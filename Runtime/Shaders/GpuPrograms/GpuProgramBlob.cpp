#include "Runtime/Shaders/GpuPrograms/GpuProgramBlob.h"

#include <cstring>
#include <string>

#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"

namespace
{
    // Above every device's texture units, buffer bindings and constant-buffer slots.
    const uint32_t kMaxBindingIndex = 64;

    class BlobReader
    {
    public:
        BlobReader(const uint8_t* begin, const uint8_t* end) : m_At(begin), m_End(end) {}

        bool Word(uint32_t& value)
        {
            if (Remaining() < 4)
                return false;
            value = (uint32_t)m_At[0] | ((uint32_t)m_At[1] << 8) | ((uint32_t)m_At[2] << 16) | ((uint32_t)m_At[3] << 24);
            m_At += 4;
            return true;
        }
        bool Int(int& value)
        {
            uint32_t word;
            if (!Word(word))
                return false;
            value = (int)word;
            return true;
        }
        // A length and the bytes, with the padding to 4 inside the data.
        bool Bytes(const uint8_t*& bytes, uint32_t& length)
        {
            if (!Word(length))
                return false;
            const uint64_t padded = ((uint64_t)length + 3) & ~uint64_t(3);
            if (Remaining() < padded)
                return false;
            bytes = m_At;
            m_At += padded;
            return true;
        }
        bool Text(std::string& text)
        {
            const uint8_t* bytes;
            uint32_t length;
            if (!Bytes(bytes, length))
                return false;
            text.assign((const char*)bytes, length);
            return true;
        }

    private:
        uint64_t Remaining() const { return (uint64_t)(m_End - m_At); }

        const uint8_t* m_At;
        const uint8_t* m_End;
    };

    bool IsBindingIndex(int index) { return index >= 0 && (uint32_t)index < kMaxBindingIndex; }

    bool ReadKeywords(BlobReader& reader, DadedoRoz::ParserSubProgram& record)
    {
        uint32_t count;
        if (!reader.Word(count))
            return false;
        record.m_Keywords.Reset();
        std::string name;
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!reader.Text(name))
                return false;
            // Beyond the keyword limit this is 127.
            record.m_Keywords.Enable(keywords::Create(name.c_str()));
        }
        return true;
    }

    bool ReadChannels(BlobReader& reader, DadedoRoz::ParserSubProgram& record)
    {
        uint32_t mask, count;
        if (!reader.Word(mask) || !reader.Word(count))
            return false;
        for (uint32_t i = 0; i < count; ++i)
        {
            int channel, component;
            if (!reader.Int(channel) || !reader.Int(component))
                return false;
            // The bindings index the component table and the channel tables.
            if (channel < -1 || channel >= kShaderChannelCount || component < -1 || component >= DadedoRoz::kParserVertexComponentCount)
                return false;
            record.m_Channels.Bind(channel, component, false, nullptr);
        }
        record.m_Channels.channelMask |= mask;
        return true;
    }

    bool ReadConstantBufferGroups(BlobReader& reader, DadedoRoz::ParserSubProgram& record)
    {
        uint32_t groupCount;
        if (!reader.Word(groupCount))
            return false;
        std::string groupName, name;
        for (uint32_t group = 0; group < groupCount; ++group)
        {
            int size;
            uint32_t paramCount;
            if (!reader.Text(groupName) || !reader.Int(size) || !reader.Word(paramCount))
                return false;
            if (group >= 1)
                record.SetConstBuffer(groupName, size);
            for (uint32_t i = 0; i < paramCount; ++i)
            {
                int type, rows, columns, index;
                uint32_t isMatrix, unused;
                if (!reader.Text(name) || !reader.Int(type) || !reader.Int(rows) || !reader.Int(columns) || !reader.Word(isMatrix)
                    || !reader.Word(unused) || !reader.Int(index))
                    return false;
                // In a constant buffer the index is a byte offset into it.
                if (group >= 1 && (index < 0 || index >= size))
                    return false;
                if (isMatrix != 0)
                    record.AddMatrixParam(type, index, name, rows);
                else
                    record.AddVectorParam(type, index, columns, name);
            }
        }
        return true;
    }

    bool ReadBindings(BlobReader& reader, DadedoRoz::ParserSubProgram& record)
    {
        uint32_t count;
        if (!reader.Word(count))
            return false;
        std::string name;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t kind, extra;
            int index;
            if (!reader.Text(name) || !reader.Word(kind) || !reader.Int(index) || !reader.Word(extra))
                return false;
            if (kind > 2)
                continue;
            if (!IsBindingIndex(index))
                return false;
            if (kind == 0)
            {
                const uint32_t sampler = extra >> 8;
                record.AddTextureParam(index, name, (int)(extra & 0xFF), sampler == 0xFFFFFF ? -1 : (int)sampler);
            }
            else if (kind == 1)
                record.BindCB(name, index);
            else
                record.AddBufferParam(index, name);
        }
        return true;
    }

    // A stored type past the last kind reads as unknown, never as a value the enum lacks.
    ShaderGpuProgramType StoredProgramType(uint32_t type)
    {
        return type <= kShaderGpuProgramMetalFS ? (ShaderGpuProgramType)type : kShaderGpuProgramUnknown;
    }

    bool ReadBlob(BlobReader& reader, DadedoRoz::ParserSubProgram& record)
    {
        uint32_t magic, type, skipped;
        if (!reader.Word(magic) || magic != kGpuProgramBlobMagic || !reader.Word(type))
            return false;
        record.m_Type = StoredProgramType(type);
        for (int i = 0; i < 3; ++i)
            if (!reader.Word(skipped))
                return false;
        if (!ReadKeywords(reader, record))
            return false;
        const uint8_t* code;
        uint32_t codeLength;
        if (!reader.Bytes(code, codeLength))
            return false;
        record.m_Code.assign(code, code + codeLength);
        return ReadChannels(reader, record) && ReadConstantBufferGroups(reader, record) && ReadBindings(reader, record);
    }
}

ShaderGpuProgramType GetGpuProgramTypeFromData(const uint8_t* begin, const uint8_t* end)
{
    BlobReader reader(begin, end);
    uint32_t magic, type;
    if (!reader.Word(magic) || magic != kGpuProgramBlobMagic || !reader.Word(type))
        return kShaderGpuProgramUnknown;
    return StoredProgramType(type);
}

DadedoRoz::ParserSubProgram* LoadGpuProgramFromData(const uint8_t* begin, const uint8_t* end)
{
    DadedoRoz::ParserSubProgram* record = new DadedoRoz::ParserSubProgram();
    BlobReader reader(begin, end);
    if (!ReadBlob(reader, *record))
    {
        delete record;
        return nullptr;
    }
    return record;
}
