#include "Tools/ShaderBuild/GpuProgramBlobWriter.h"

#include <string>

#include "Runtime/Shaders/GpuPrograms/GpuProgramBlob.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"

namespace
{
    class BlobWriter
    {
    public:
        explicit BlobWriter(dynamic_array<uint8_t>& blob) : m_Blob(blob) {}

        void Word(uint32_t value)
        {
            const uint8_t bytes[4] = { (uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16), (uint8_t)(value >> 24) };
            m_Blob.insert(m_Blob.end(), bytes, bytes + 4);
        }
        void Int(int value) { Word((uint32_t)value); }
        void Bytes(const void* bytes, size_t length)
        {
            Word((uint32_t)length);
            const uint8_t* first = (const uint8_t*)bytes;
            m_Blob.insert(m_Blob.end(), first, first + length);
            static const uint8_t kPadding[3] = { 0, 0, 0 };
            m_Blob.insert(m_Blob.end(), kPadding, kPadding + ((4 - length % 4) % 4));
        }
        void Text(const std::string& text) { Bytes(text.data(), text.size()); }

    private:
        dynamic_array<uint8_t>& m_Blob;
    };

    typedef DadedoRoz::ParserSubProgram Record;

    void WriteParameters(BlobWriter& out, const std::vector<Record::VectorParameter>& vectors, const std::vector<Record::MatrixParameter>& matrices)
    {
        out.Word((uint32_t)(vectors.size() + matrices.size()));
        for (const Record::VectorParameter& param : vectors)
        {
            out.Text(param.m_Name);
            for (int word : { param.m_Type, 1, param.m_Dim, 0, 0, param.m_Index })
                out.Int(word);
        }
        for (const Record::MatrixParameter& param : matrices)
        {
            out.Text(param.m_Name);
            for (int word : { param.m_Type, param.m_RowCount, 4, 1, 0, param.m_Index })
                out.Int(word);
        }
    }

    void WriteBinding(BlobWriter& out, const std::string& name, uint32_t kind, int index, uint32_t extra)
    {
        out.Text(name);
        out.Word(kind);
        out.Int(index);
        out.Word(extra);
    }
}

void WriteGpuProgramBlob(const DadedoRoz::ParserSubProgram& program, dynamic_array<uint8_t>& blob)
{
    BlobWriter out(blob);
    out.Word(kGpuProgramBlobMagic);
    out.Word((uint32_t)program.m_Type);
    for (int i = 0; i < 3; ++i)
        out.Word(0);

    int keywordCount = 0;
    for (int i = 0; i < keywords::kMaxShaderKeywords; ++i)
        keywordCount += program.m_Keywords.IsEnabled(i) ? 1 : 0;
    out.Word((uint32_t)keywordCount);
    for (int i = 0; i < keywords::kMaxShaderKeywords; ++i)
        if (program.m_Keywords.IsEnabled(i))
            out.Text(keywords::GetKeywordName(i));

    out.Bytes(program.m_Code.data(), program.m_Code.size());

    const DadedoRoz::ParserBindChannels& channels = program.m_Channels;
    int bindingCount = 0;
    for (int component = 0; component < DadedoRoz::kParserVertexComponentCount; ++component)
        bindingCount += (channels.componentMask >> component) & 1;
    out.Word(channels.channelMask);
    out.Word((uint32_t)bindingCount);
    for (int component = 0; component < DadedoRoz::kParserVertexComponentCount; ++component)
    {
        if ((channels.componentMask >> component) & 1)
        {
            out.Int(channels.channel[component]);
            out.Int(component);
        }
    }

    out.Word((uint32_t)(1 + program.m_ConstantBuffers.size()));
    out.Text("");
    out.Word(0);
    WriteParameters(out, program.m_VectorParams, program.m_MatrixParams);
    for (const Record::ConstantBuffer& buffer : program.m_ConstantBuffers)
    {
        out.Text(buffer.m_Name);
        out.Int(buffer.m_Size);
        WriteParameters(out, buffer.m_VectorParams, buffer.m_MatrixParams);
    }

    out.Word((uint32_t)(program.m_TextureParams.size() + program.m_ConstantBufferBindings.size() + program.m_BufferParams.size()));
    for (const Record::TextureParameter& texture : program.m_TextureParams)
    {
        const uint32_t sampler = texture.m_SamplerIndex < 0 ? 0xFFFFFFu : (uint32_t)texture.m_SamplerIndex & 0xFFFFFFu;
        WriteBinding(out, texture.m_Name, 0, texture.m_Index, (sampler << 8) | ((uint32_t)texture.m_Dim & 0xFF));
    }
    for (const Record::BufferBinding& binding : program.m_ConstantBufferBindings)
        WriteBinding(out, binding.m_Name, 1, binding.m_Index, 0);
    for (const Record::BufferBinding& binding : program.m_BufferParams)
        WriteBinding(out, binding.m_Name, 2, binding.m_Index, 0);
}
