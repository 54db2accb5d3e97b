#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Shaders/GpuPrograms/GpuProgramBlob.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderParser/ShaderParserData.h"
#include "Runtime/Testing/ByteBuilder.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/ShaderBuild/GpuProgramBlobWriter.h"

using DadedoRoz::ParserSubProgram;

namespace
{
    typedef std::unique_ptr<ParserSubProgram> Record;

    Record Load(const std::vector<uint8_t>& bytes) { return Record(LoadGpuProgramFromData(bytes.data(), bytes.data() + bytes.size())); }
    Record Load(const dynamic_array<uint8_t>& bytes) { return Record(LoadGpuProgramFromData(bytes.data(), bytes.data() + bytes.size())); }

    // A text as blobs store it: length, bytes, zeros to a multiple of 4.
    void Text(ByteBuilder& b, const std::string& text)
    {
        b.U32((uint32_t)text.size()).Bytes(text.data(), text.size());
        b.Zeros((4 - text.size() % 4) % 4);
    }
    void Param(ByteBuilder& b, const char* name, int type, int rows, int columns, int isMatrix, int index)
    {
        Text(b, name);
        b.I32(type).I32(rows).I32(columns).I32(isMatrix).I32(0x5A5A5A5A).I32(index);
    }
    void Binding(ByteBuilder& b, const char* name, int kind, int index, uint32_t extra)
    {
        Text(b, name);
        b.I32(kind).I32(index).U32(extra);
    }

    // The values a test may put out of range; the defaults form a valid blob.
    struct BlobValues
    {
        int channel = 3, component = 4;
        int offset = 16, bufferSize = 64;
        int textureUnit = 1, cbSlot = 2, bufferIndex = 3;
    };

    std::vector<uint8_t> HandMadeBlob(const BlobValues& v = BlobValues())
    {
        ByteBuilder b(ByteBuilder::kLittleEndian);
        b.U32(0x0C02C8A6).U32(kShaderGpuProgramGLES3).U32(7).U32(8).U32(9);
        b.U32(2);
        Text(b, "FOG_LINEAR");
        Text(b, "EGG_SHELL");
        b.U32(5).Bytes("abcde", 5).Bytes("\xEE\xEE\xEE", 3);  // padding is not read
        b.U32(0x80000000);                                     // channel mask
        b.U32(2).I32(0).I32(0).I32(v.channel).I32(v.component);
        b.U32(2);
        Text(b, "$Globals");
        b.U32(999).U32(2);
        Param(b, "_Color", 0, 1, 4, 0, 3);
        Param(b, "_World", 0, 4, 4, 1, 7);
        Text(b, "PerDraw");
        b.I32(v.bufferSize).U32(2);
        Param(b, "_Tint", 3, 1, 3, 0, v.offset);
        Param(b, "_Bones", 0, 3, 4, 1, 32);
        b.U32(5);
        Binding(b, "_MainTex", 0, v.textureUnit, 0xFFFFFF02);
        Binding(b, "_Shadow", 0, 4, 0x00000503);
        Binding(b, "PerDraw", 1, v.cbSlot, 0);
        Binding(b, "_Particles", 2, v.bufferIndex, 0);
        Binding(b, "_Image", 3, 999, 0);  // another kind: skipped
        return b.Data();
    }

    // Equal records, field by field.
    void ExpectEqualRecords(const ParserSubProgram& a, const ParserSubProgram& b)
    {
        EXPECT_EQ(a.m_Type, b.m_Type);
        EXPECT_EQ(std::vector<uint8_t>(a.m_Code.begin(), a.m_Code.end()), std::vector<uint8_t>(b.m_Code.begin(), b.m_Code.end()));
        EXPECT_EQ(a.m_Keywords, b.m_Keywords);
        EXPECT_EQ(a.m_Channels.componentMask, b.m_Channels.componentMask);
        EXPECT_EQ(a.m_Channels.channelMask, b.m_Channels.channelMask);
        EXPECT_EQ(std::vector<int>(std::begin(a.m_Channels.channel), std::end(a.m_Channels.channel)),
                  std::vector<int>(std::begin(b.m_Channels.channel), std::end(b.m_Channels.channel)));
        // Vector parameters end in their dimension, matrices in their row count.
        auto describe = [](const auto& params, auto last) {
            std::vector<std::string> out;
            for (const auto& p : params)
                out.push_back(p.m_Name + " " + std::to_string(p.m_Type) + " " + std::to_string(p.m_Index) + " " + std::to_string(p.*last));
            return out;
        };
        auto vectors = [&](const std::vector<ParserSubProgram::VectorParameter>& params) { return describe(params, &ParserSubProgram::VectorParameter::m_Dim); };
        auto matrices = [&](const std::vector<ParserSubProgram::MatrixParameter>& params) { return describe(params, &ParserSubProgram::MatrixParameter::m_RowCount); };
        auto bindings = [](const std::vector<ParserSubProgram::BufferBinding>& list) {
            std::vector<std::string> out;
            for (const auto& p : list)
                out.push_back(p.m_Name + " " + std::to_string(p.m_Index));
            return out;
        };
        EXPECT_EQ(vectors(a.m_VectorParams), vectors(b.m_VectorParams));
        EXPECT_EQ(matrices(a.m_MatrixParams), matrices(b.m_MatrixParams));
        ASSERT_EQ(a.m_TextureParams.size(), b.m_TextureParams.size());
        for (size_t i = 0; i < a.m_TextureParams.size(); ++i)
        {
            EXPECT_EQ(a.m_TextureParams[i].m_Name, b.m_TextureParams[i].m_Name);
            EXPECT_EQ(a.m_TextureParams[i].m_Index, b.m_TextureParams[i].m_Index);
            EXPECT_EQ(a.m_TextureParams[i].m_SamplerIndex, b.m_TextureParams[i].m_SamplerIndex);
            EXPECT_EQ(a.m_TextureParams[i].m_Dim, b.m_TextureParams[i].m_Dim);
        }
        EXPECT_EQ(bindings(a.m_BufferParams), bindings(b.m_BufferParams));
        EXPECT_EQ(bindings(a.m_ConstantBufferBindings), bindings(b.m_ConstantBufferBindings));
        ASSERT_EQ(a.m_ConstantBuffers.size(), b.m_ConstantBuffers.size());
        for (size_t i = 0; i < a.m_ConstantBuffers.size(); ++i)
        {
            EXPECT_EQ(a.m_ConstantBuffers[i].m_Name, b.m_ConstantBuffers[i].m_Name);
            EXPECT_EQ(a.m_ConstantBuffers[i].m_Size, b.m_ConstantBuffers[i].m_Size);
            EXPECT_EQ(vectors(a.m_ConstantBuffers[i].m_VectorParams), vectors(b.m_ConstantBuffers[i].m_VectorParams));
            EXPECT_EQ(matrices(a.m_ConstantBuffers[i].m_MatrixParams), matrices(b.m_ConstantBuffers[i].m_MatrixParams));
        }
    }

    // Each test starts from the built-in keywords only.
    struct GpuProgramBlob : ::testing::Test
    {
        void SetUp() override { Reset(); }
        void TearDown() override { Reset(); }
        static void Reset()
        {
            keywords::Cleanup();
            keywords::Initialize();
        }
    };
}

TEST_F(GpuProgramBlob, ShortOrWithoutMagic_HasNoTypeAndDoesNotLoad)
{
    std::vector<uint8_t> blob = HandMadeBlob();
    const std::vector<uint8_t> seven(blob.begin(), blob.begin() + 7);
    EXPECT_EQ(kShaderGpuProgramUnknown, GetGpuProgramTypeFromData(seven.data(), seven.data() + seven.size()));
    EXPECT_EQ(nullptr, Load(seven));
    EXPECT_EQ(kShaderGpuProgramGLES3, GetGpuProgramTypeFromData(blob.data(), blob.data() + 8));

    blob[3] ^= 0x01;
    EXPECT_EQ(kShaderGpuProgramUnknown, GetGpuProgramTypeFromData(blob.data(), blob.data() + blob.size()));
    EXPECT_EQ(nullptr, Load(blob));
}

TEST_F(GpuProgramBlob, ATypePastTheLastKind_ReadsAsUnknown)
{
    std::vector<uint8_t> blob = HandMadeBlob();
    for (uint32_t type : { 25u, 1000u, 0xFFFFFFFFu })
    {
        std::memcpy(blob.data() + 4, &type, sizeof(type));
        EXPECT_EQ(kShaderGpuProgramUnknown, GetGpuProgramTypeFromData(blob.data(), blob.data() + blob.size())) << type;
        if (Record record = Load(blob))
            EXPECT_EQ(kShaderGpuProgramUnknown, record->m_Type) << type;
    }
}

TEST_F(GpuProgramBlob, HandMadeBlob_FillsTheRecord)
{
    std::vector<uint8_t> blob = HandMadeBlob();
    blob.push_back(0xAB);  // bytes after the last binding are ignored
    Record record = Load(blob);
    ASSERT_NE(nullptr, record);

    EXPECT_EQ(kShaderGpuProgramGLES3, record->m_Type);
    ShaderKeywordSet keywords;
    keywords.Enable(keywords::Create("FOG_LINEAR"));
    keywords.Enable(keywords::Create("EGG_SHELL"));
    EXPECT_EQ(keywords, record->m_Keywords);
    EXPECT_EQ(std::string("abcde"), std::string(record->m_Code.begin(), record->m_Code.end()));

    // Code of 5 bytes: 3 padding bytes are skipped before the channel mask.
    EXPECT_EQ(0x80000000u | (1u << 0) | (1u << 3), record->m_Channels.channelMask);
    EXPECT_EQ((1u << 0) | (1u << 4), record->m_Channels.componentMask);
    EXPECT_EQ(3, record->m_Channels.channel[4]);

    ASSERT_EQ(1u, record->m_VectorParams.size()) << "group 0 goes to the record's own lists";
    EXPECT_EQ("_Color", record->m_VectorParams[0].m_Name);
    EXPECT_EQ(4, record->m_VectorParams[0].m_Dim);
    EXPECT_EQ(3, record->m_VectorParams[0].m_Index);
    ASSERT_EQ(1u, record->m_MatrixParams.size());
    EXPECT_EQ("_World", record->m_MatrixParams[0].m_Name);
    EXPECT_EQ(4, record->m_MatrixParams[0].m_RowCount);

    ASSERT_EQ(1u, record->m_ConstantBuffers.size());
    const ParserSubProgram::ConstantBuffer& buffer = record->m_ConstantBuffers[0];
    EXPECT_EQ("PerDraw", buffer.m_Name);
    EXPECT_EQ(64, buffer.m_Size);
    ASSERT_EQ(1u, buffer.m_VectorParams.size());
    EXPECT_EQ(3, buffer.m_VectorParams[0].m_Type);
    EXPECT_EQ(3, buffer.m_VectorParams[0].m_Dim);
    EXPECT_EQ(16, buffer.m_VectorParams[0].m_Index);
    ASSERT_EQ(1u, buffer.m_MatrixParams.size());
    EXPECT_EQ(3, buffer.m_MatrixParams[0].m_RowCount);

    ASSERT_EQ(2u, record->m_TextureParams.size());
    EXPECT_EQ(1, record->m_TextureParams[0].m_Index);
    EXPECT_EQ(2, record->m_TextureParams[0].m_Dim);
    EXPECT_EQ(-1, record->m_TextureParams[0].m_SamplerIndex);
    EXPECT_EQ(3, record->m_TextureParams[1].m_Dim);
    EXPECT_EQ(5, record->m_TextureParams[1].m_SamplerIndex);
    ASSERT_EQ(1u, record->m_ConstantBufferBindings.size());
    EXPECT_EQ("PerDraw", record->m_ConstantBufferBindings[0].m_Name);
    EXPECT_EQ(2, record->m_ConstantBufferBindings[0].m_Index);
    ASSERT_EQ(1u, record->m_BufferParams.size());
    EXPECT_EQ("_Particles", record->m_BufferParams[0].m_Name);
    EXPECT_EQ(3, record->m_BufferParams[0].m_Index);
}

TEST_F(GpuProgramBlob, EveryTruncation_AndALengthPastTheEnd_DoNotLoad)
{
    const std::vector<uint8_t> blob = HandMadeBlob();
    for (size_t size = 0; size < blob.size(); ++size)
    {
        const std::vector<uint8_t> cut(blob.begin(), blob.begin() + size);
        EXPECT_EQ(nullptr, Load(cut)) << size << " of " << blob.size() << " bytes";
    }
    for (uint32_t length : { 0xFFFFFFFFu, 0x7FFFFFFFu, 2000u })
    {
        std::vector<uint8_t> huge = blob;
        const size_t keywordLength = 24;  // the first keyword's length word
        for (int i = 0; i < 4; ++i)
            huge[keywordLength + i] = (uint8_t)(length >> (8 * i));
        EXPECT_EQ(nullptr, Load(huge)) << length;
    }
}

TEST_F(GpuProgramBlob, ValuesOutsideTheDeviceTables_DoNotLoad)
{
    struct Case
    {
        const char* what;
        void (*set)(BlobValues&);
        bool loads;
    };
    const Case cases[] = {
        { "last channel, last component", [](BlobValues& v) { v.channel = 7; v.component = 27; }, true },
        { "no channel, no component", [](BlobValues& v) { v.channel = -1; v.component = -1; }, true },
        { "channel 8", [](BlobValues& v) { v.channel = 8; }, false },
        { "channel -2", [](BlobValues& v) { v.channel = -2; }, false },
        { "component 28", [](BlobValues& v) { v.component = 28; }, false },
        { "component -2", [](BlobValues& v) { v.component = -2; }, false },
        { "texture unit 63, slot 63, buffer 63", [](BlobValues& v) { v.textureUnit = v.cbSlot = v.bufferIndex = 63; }, true },
        { "texture unit 64", [](BlobValues& v) { v.textureUnit = 64; }, false },
        { "texture unit -1", [](BlobValues& v) { v.textureUnit = -1; }, false },
        { "constant-buffer slot 64", [](BlobValues& v) { v.cbSlot = 64; }, false },
        { "buffer index -1", [](BlobValues& v) { v.bufferIndex = -1; }, false },
        { "buffer index 0x40000000", [](BlobValues& v) { v.bufferIndex = 0x40000000; }, false },
        { "offset at the buffer's last byte", [](BlobValues& v) { v.offset = 63; }, true },
        { "offset at the buffer's size", [](BlobValues& v) { v.offset = 64; }, false },
        { "negative offset", [](BlobValues& v) { v.offset = -4; }, false },
        { "buffer of negative size", [](BlobValues& v) { v.bufferSize = -64; }, false },
    };
    for (const Case& c : cases)
    {
        BlobValues values;
        c.set(values);
        EXPECT_EQ(c.loads, Load(HandMadeBlob(values)) != nullptr) << c.what;
    }
}

TEST_F(GpuProgramBlob, KeywordPastTheLimit_SetsTheLastBit)
{
    for (int i = 31; i < keywords::kMaxShaderKeywords; ++i)
        keywords::Create(("KW_" + std::to_string(i)).c_str());
    LogCapture log;
    Record record = Load(HandMadeBlob());
    ASSERT_NE(nullptr, record);
    EXPECT_TRUE(record->m_Keywords.IsEnabled(127));
    EXPECT_EQ(2, record->m_Keywords.CountEnabled()) << "the built-in FOG_LINEAR and 127";
}

TEST_F(GpuProgramBlob, WrittenRecord_ReadsBackEqual)
{
    ParserSubProgram record;
    record.m_Type = kShaderGpuProgramMetalFS;
    const char code[] = "fragment float4 main()";
    record.m_Code.assign((const uint8_t*)code, (const uint8_t*)code + sizeof(code) - 1);
    record.SetKeywords({ "SHADOWS_SCREEN", "EGG_CRACKED", "LOD_FADE_CROSSFADE" });
    record.m_Channels.Bind(kShaderChannelVertex, 0, false, nullptr);
    record.m_Channels.Bind(kShaderChannelTexCoord1, 5, false, nullptr);
    record.m_Channels.Bind(-1, -1, false, nullptr);
    record.AddVectorParam(1, 2, 3, "_Params");
    record.AddMatrixParam(0, 4, "_Object2World", 4);
    record.SetConstBuffer("Lighting", 128);
    record.AddVectorParam(0, 0, 4, "_LightColor");
    record.AddMatrixParam(3, 64, "_LightMatrix", 3);
    record.SetConstBuffer("Empty", 0);
    record.AddTextureParam(0, "_MainTex", 2, -1);
    record.AddTextureParam(7, "_Cube", 4, 12);
    record.BindCB("Lighting", 1);
    record.BindCB("Empty", 2);
    record.AddBufferParam(5, "_Positions");

    dynamic_array<uint8_t> blob(kMemTempAlloc);
    WriteGpuProgramBlob(record, blob);
    Record read = Load(blob);
    ASSERT_NE(nullptr, read);
    ExpectEqualRecords(record, *read);

    ParserSubProgram empty;
    dynamic_array<uint8_t> emptyBlob(kMemTempAlloc);
    WriteGpuProgramBlob(empty, emptyBlob);
    Record emptyRead = Load(emptyBlob);
    ASSERT_NE(nullptr, emptyRead);
    ExpectEqualRecords(empty, *emptyRead);
}

TEST_F(GpuProgramBlob, WrittenBytes_MatchTheLayoutWorkedOutByHand)
{
    ParserSubProgram record;
    record.m_Type = kShaderGpuProgramGLES;
    record.m_Code.assign((const uint8_t*)"main", (const uint8_t*)"main" + 4);
    record.SetKeywords({ "SPOT" });  // keyword 0
    record.m_Channels.Bind(kShaderChannelNormal, 2, false, nullptr);
    record.AddVectorParam(0, 12, 4, "_C");
    record.AddTextureParam(1, "_T", 2, -1);

    dynamic_array<uint8_t> blob(kMemTempAlloc);
    WriteGpuProgramBlob(record, blob);
    const std::vector<uint8_t> expected = {
        0xA6, 0xC8, 0x02, 0x0C,  0x05, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  // magic, type 5, three zeros
        0x01, 0, 0, 0,  0x04, 0, 0, 0,  'S', 'P', 'O', 'T',                            // one keyword
        0x04, 0, 0, 0,  'm', 'a', 'i', 'n',                                            // code
        0x02, 0, 0, 0,                                                                 // channel mask: normal
        0x01, 0, 0, 0,  0x01, 0, 0, 0,  0x02, 0, 0, 0,                                 // one pair: normal to component 2
        0x01, 0, 0, 0,                                                                 // one group
        0, 0, 0, 0,  0, 0, 0, 0,  0x01, 0, 0, 0,                                       // no name, size 0, one parameter
        0x02, 0, 0, 0,  '_', 'C', 0, 0,                                                // "_C" and its padding
        0, 0, 0, 0,  0x01, 0, 0, 0,  0x04, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0x0C, 0, 0, 0,  // float, 1 row, 4 columns, vector, unread, location 12
        0x01, 0, 0, 0,                                                                 // one binding
        0x02, 0, 0, 0,  '_', 'T', 0, 0,  0, 0, 0, 0,  0x01, 0, 0, 0,  0x02, 0xFF, 0xFF, 0xFF,  // texture at unit 1, 2D, no sampler
    };
    EXPECT_EQ(expected, std::vector<uint8_t>(blob.begin(), blob.end()));
}
