// The Metal device's buffers, constant-buffer ring and programs: ring slots,
// constant blocks, the conversions of the parameter writer, compilation and
// the layout check.

#include "Runtime/GfxDevice/metal/GfxDeviceMetalTestFixture.h"

#include "Runtime/GfxDevice/metal/BuffersMetal.h"
#include "Runtime/Testing/LogCapture.h"

using metaltest::AppendFloats;
using metaltest::AppendInt;

TEST_F(GfxDeviceMetalTest, Buffers_ImmutableRenews_DynamicReusesItsFour_ModeChangeRecreates)
{
    const std::vector<float> data(6, 1.0F);
    BufferMetal* buffer = static_cast<BufferMetal*>(MakePositions(data));
    mtl::Buffer* first = buffer->GetCurrentBuffer();
    first->retain();
    device->UpdateBuffer(buffer, kGfxBufferModeImmutable, kGfxBufferLabelDefault, 24, data.data(), 0);
    EXPECT_NE(first, buffer->GetCurrentBuffer()) << "the GPU may still read the old one";
    EXPECT_EQ(nullptr, buffer->GetSlotBuffer(1));
    first->release();

    device->UpdateBuffer(buffer, kGfxBufferModeDynamic, kGfxBufferLabelDefault, 24, data.data(), 0);
    mtl::Buffer* slots[4];
    for (int i = 0; i < 4; ++i)
        slots[i] = buffer->GetSlotBuffer(i);
    const std::vector<float> other(6, 2.0F);
    device->UpdateBuffer(buffer, kGfxBufferModeDynamic, kGfxBufferLabelDefault, 24, other.data(), 0);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(slots[i], buffer->GetSlotBuffer(i)) << "slot " << i;
        EXPECT_EQ(2.0F, static_cast<const float*>(buffer->GetSlotBuffer(i)->contents())[5]) << "slot " << i;
    }
    device->UpdateBuffer(buffer, kGfxBufferModeCircular, kGfxBufferLabelDefault, 24, other.data(), 0);
    EXPECT_NE(slots[0], buffer->GetSlotBuffer(0));
}

TEST_F(GfxDeviceMetalTest, BufferWrites_ShareASlotInAFrame_AndMoveOnInTheNext)
{
    BufferMetal* buffer = static_cast<BufferMetal*>(MakePositions(std::vector<float>(6, 0.0F), kGfxBufferModeDynamic));
    BeginFrame();
    float* first = static_cast<float*>(device->BeginBufferWrite(buffer, 0, 24));
    device->EndBufferWrite(buffer, 24);
    const int slot = buffer->GetCurrentSlot();
    float* second = static_cast<float*>(device->BeginBufferWrite(buffer, 4, 4));
    device->EndBufferWrite(buffer, 4);
    EXPECT_EQ(slot, buffer->GetCurrentSlot());
    EXPECT_EQ(first + 1, second);
    EndFrame();
    BeginFrame();
    device->BeginBufferWrite(buffer, 0, 24);
    device->EndBufferWrite(buffer, 24);
    EXPECT_EQ((slot + 1) % 4, buffer->GetCurrentSlot());
    EndFrame();
}

TEST_F(GfxDeviceMetalTest, ConstantBlocks_AlignEachStage_AndAFullRingGoesOnWithACopy)
{
    ConstantBuffersMetal& ring = device->GetConstantBuffers();
    ring.BeginAllocConstants();
    ring.AllocConstantSpace(kShaderVertex, 10);
    ring.AllocConstantSpace(kShaderFragment, 300);
    ring.EndAllocConstants();
    EXPECT_EQ(0, ring.GetStageOffset(kShaderVertex));
    EXPECT_EQ(256, ring.GetStageOffset(kShaderFragment));
    EXPECT_EQ(768, ring.GetBlockSize());

    const int index = ring.GetCurrentIndex();
    std::memset(ring.GetStageData(kShaderVertex), 0x5A, 768);
    while (ring.GetCurrentIndex() == index)
        ring.CopyPreviousBlockForNewDrawCall();
    EXPECT_EQ(0, ring.GetBlockStart()) << "a block never splits across buffers";
    EXPECT_EQ(0x5A, ring.GetStageData(kShaderFragment)[299]) << "the block that crosses over starts as a copy";
}

TEST(GfxDeviceMetalWriteToCB, ConvertsEachTypeToItsWidth)
{
    struct Case { int type; int count; float value; size_t bytes; uint8_t first; };
    const Case cases[] = {
        { kShaderParamHalf, 3, 1.0F, 6, 0x00 },      // 0x3C00, little-endian
        { kShaderParamBool, 4, 2.0F, 4, 0x01 },
        { kShaderParamShort, 1, -1.5F, 2, 0xFF },    // truncated to -1: 0xFFFF
        { kShaderParamInt, 2, -1.5F, 8, 0xFF },
        { kShaderParamFloat, 1, 1.0F, 4, 0x00 },
    };
    ConstantBuffersMetal ring;
    for (const Case& c : cases)
    {
        uint8_t block[32];
        std::memset(block, 0xCC, sizeof(block));
        const float values[4] = { c.value, c.value, c.value, c.value };
        WriteToCB(ring, block, c.type, 8, values, c.count);
        EXPECT_EQ(0xCC, block[7]) << "type " << c.type;
        EXPECT_EQ(c.first, block[8]) << "type " << c.type;
        EXPECT_NE(0xCC, block[8 + c.bytes - 1]) << "type " << c.type;
        EXPECT_EQ(0xCC, block[8 + c.bytes]) << "type " << c.type << ": writes " << c.bytes << " bytes";
    }
}

TEST_F(GfxDeviceMetalTest, ApplyValueParams_ShortMatrixOfNegativeGivesZero_ShortVectorTheLowBits)
{
    metaltest::Stage& stage = MakeStage("frag", metaltest::FragmentSource(), 128);
    stage.params.AddMatrixParam(0, kShaderParamShort, "_Matrix", 4, 4, 0, nullptr);
    stage.params.AddVectorParam(64, kShaderParamShort, 2, "_Vector", 0, nullptr);
    stage.params.MakeReady();
    const std::vector<GpuProgramParameters::ValueParameter>& cb = { stage.params.GetConstantBuffers()[0].params.begin(),
                                                                   stage.params.GetConstantBuffers()[0].params.end() };
    dynamic_array<unsigned char> values(kMemTempAlloc);
    AppendInt(values, -1);
    const float minus[16] = { -1.5F, -1.5F, -1.5F, -1.5F, -1.5F, -1.5F, -1.5F, -1.5F, -1.5F, -1.5F, -1.5F, -1.5F, -1.5F, -1.5F, -1.5F, -1.5F };
    for (size_t i = 0; i < cb.size(); ++i)
    {
        AppendInt(values, (int32_t)i);
        AppendFloats(values, minus, cb[i].isMatrix != 0 ? 16 : 4);
    }
    AppendInt(values, -1);
    AppendInt(values, 0);
    AppendInt(values, -1);

    BeginFrame();
    ConstantBuffersMetal& ring = device->GetConstantBuffers();
    ring.BeginAllocConstants();
    ring.AllocConstantSpace(kShaderFragment, 128);
    ring.EndAllocConstants();
    uint8_t* block = ring.GetStageData(kShaderFragment);
    std::memset(block, 0xCC, 128);
    const unsigned char* end = stage.program->ApplyValueParams(stage.params, values.data());
    EXPECT_EQ(values.data() + values.size() - 8, end) << "the texture block follows";
    uint16_t matrix[16], vector[3];
    std::memcpy(matrix, block, sizeof(matrix));
    std::memcpy(vector, block + 64, sizeof(vector));
    for (uint16_t v : matrix)
        EXPECT_EQ(0, v);
    EXPECT_EQ(0xFFFF, vector[0]);
    EXPECT_EQ(0xFFFF, vector[1]);
    EXPECT_EQ(0xCCCC, vector[2]);
    EndFrame();
}

TEST_F(GfxDeviceMetalTest, Programs_CompileByType_AndRefuseWhatCannotRun)
{
    metaltest::Stage& fragment = MakeStage("frag", metaltest::FragmentSource(), 16);
    EXPECT_TRUE(fragment.program->IsSupported());
    EXPECT_EQ(kShaderFragment, fragment.program->GetStage());
    EXPECT_EQ(2, fragment.program->GetImplType());
    metaltest::Stage& vertex = MakeStage("vert", metaltest::VertexSource(), 64);
    EXPECT_EQ(kShaderVertex, vertex.program->GetStage());
    EXPECT_EQ(1, vertex.program->GetImplType());

    LogCapture log;
    dynamic_array<unsigned char> garbage(kMemTempAlloc);
    garbage.resize_uninitialized(20);
    std::memset(garbage.data(), 0x11, 20);
    CreateGpuProgramOutput output;
    GpuProgram* bad = CreateMetalShaderDadedoRoz(kShaderGpuProgramMetalFS, garbage, output);
    ASSERT_NE(nullptr, bad);
    EXPECT_FALSE(bad->IsSupported());
    EXPECT_TRUE(log.Contains("Compilation failed"));
    device->DestroyGpuProgram(bad);

    const std::vector<uint32_t> words = mtl::testing::CompileGlsl("frag", metaltest::FragmentSource());
    dynamic_array<unsigned char> mainOnly(kMemTempAlloc);
    mainOnly.resize_uninitialized(words.size() * 4);
    std::memcpy(mainOnly.data(), words.data(), mainOnly.size());
    GpuProgram* noEntry = CreateMetalShaderDadedoRoz(kShaderGpuProgramMetalFS, mainOnly, output);
    EXPECT_FALSE(noEntry->IsSupported());
    EXPECT_TRUE(log.Contains("Metal: Failed to get shader entry point 'xlatMtlMain'"));
    device->DestroyGpuProgram(noEntry);
}

TEST_F(GfxDeviceMetalTest, Programs_WithParametersPastTheirBufferOrATooLargeBuffer_AreNotSupported)
{
    struct Case { int bufferSize; int offset; int columns; bool supported; };
    const Case cases[] = {
        { 16, 0, 4, true },
        { 16, 4, 4, false },       // ends at 20
        { 16, 16, 1, false },
        { 0x80010, 0, 4, false },  // larger than one ring buffer
    };
    for (const Case& c : cases)
    {
        metaltest::Stage& stage = MakeStage("frag", metaltest::FragmentSource(), c.bufferSize);
        stage.params.AddVectorParam(c.offset, kShaderParamFloat, c.columns, "_Color", 0, nullptr);
        stage.params.MakeReady();
        stage.program->ValidateParameters(stage.params);
        EXPECT_EQ(c.supported, stage.program->IsSupported()) << c.bufferSize << " bytes, offset " << c.offset;
    }
}

TEST_F(GfxDeviceMetalTest, CreateGpuProgram_MakesMetalProgramsOnlyOnTheMetalRenderer)
{
    const std::vector<uint32_t> words = mtl::testing::CompileGlsl("frag", metaltest::FragmentSource(), nullptr, "xlatMtlMain");
    dynamic_array<unsigned char> bytes(kMemTempAlloc);
    bytes.resize_uninitialized(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    CreateGpuProgramOutput output;
    GpuProgram* program = CreateGpuProgram(kShaderGpuProgramMetalFS, bytes, output);
    ASSERT_NE(nullptr, program);
    EXPECT_TRUE(program->IsSupported());
    device->DestroyGpuProgram(program);
    EXPECT_EQ(nullptr, CreateGpuProgram(kShaderGpuProgramGLES3, bytes, output));
}
