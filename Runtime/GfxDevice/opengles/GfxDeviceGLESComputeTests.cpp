#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/Types/GfxDeviceServices.h"
#include "Runtime/GfxDevice/opengles/BlitFramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestFixture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GraphicsCaps.h"
#include "Runtime/Testing/LogCapture.h"

namespace
{
    // Each invocation writes its index; "Out" is bound at 0.
    const char kIndexKernel[] =
        "#version 310 es\n"
        "layout(local_size_x = 16) in;\n"
        "layout(std430, binding = 0) buffer Out { uint values[]; };\n"
        "void main() { values[gl_GlobalInvocationID.x] = gl_GlobalInvocationID.x; }\n";

    // Appends one element per invocation through the counter of "Items".
    const char kAppendKernel[] =
        "#version 310 es\n"
        "layout(local_size_x = 5) in;\n"
        "layout(binding = 0, offset = 0) uniform atomic_uint Items_counter;\n"
        "layout(std430, binding = 0) buffer Items { uint items[]; };\n"
        "void main() { items[atomicCounterIncrement(Items_counter)] = 7u; }\n";

    // Fills a 4x4 RGBA8 image with red.
    const char kImageKernel[] =
        "#version 310 es\n"
        "layout(local_size_x = 4, local_size_y = 4) in;\n"
        "layout(rgba8, binding = 0) writeonly uniform highp image2D _Result;\n"
        "void main() { imageStore(_Result, ivec2(gl_GlobalInvocationID.xy), vec4(1.0, 0.0, 0.0, 1.0)); }\n";

    // Two samplers and a uniform: what a resolve reflects.
    const char kSamplingKernel[] =
        "#version 310 es\n"
        "layout(local_size_x = 1) in;\n"
        "uniform highp sampler2D _A;\n"
        "uniform highp sampler2D _B;\n"
        "uniform highp vec4 _Scale;\n"
        "layout(std430, binding = 1) buffer Result { vec4 result[]; };\n"
        "void main() { result[0] = _Scale * (texture(_A, vec2(0.5)) + texture(_B, vec2(0.5))); }\n";

    // Compiles, but a compute program without a group size does not link.
    const char kUnlinkableKernel[] =
        "#version 310 es\n"
        "layout(std430, binding = 0) buffer Out { uint values[]; };\n"
        "void main() { values[0] = 1u; }\n";

    // The engine texture objects' render-texture formats, by texture ID.
    struct TextureFormats
    {
        static inline std::vector<std::pair<int, int> > formats;
        static bool Query(int texture, int& format)
        {
            for (const auto& entry : formats)
                if (entry.first == texture)
                {
                    format = entry.second;
                    return true;
                }
            return false;
        }
    };

    enum : GLbitfield { kGfxDeviceGLESComputeTextureFetchBit = 0x8, kImageAccessBit = 0x20 };
    const int kImageBindPoint = (int)0x80000000;  // a random-write texture on image unit 0
}

class GfxDeviceGLESComputeTest : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        TextureIdMap::Initialize();
        GfxDeviceGLESTest::SetUp();
        Create(4, kGfxLevelES31AEP);  // ES 3.1
        ASSERT_EQ(kGfxLevelES31, device->GetDeviceLevel());
        ASSERT_TRUE(GetGraphicsCaps().hasComputeShaders);
        barriers.reset(new BarrierRecorder(device->GetApi()));
        g_GfxTextureObjectFormatQuery = &TextureFormats::Query;
    }
    void TearDown() override
    {
        g_GfxTextureObjectFormatQuery = nullptr;
        TextureFormats::formats.clear();
        barriers.reset();
        for (ComputeProgramHandle& program : programs)
            device->DestroyComputeProgram(program);
        for (ComputeBufferID id : buffers)
            device->DestroyComputeBuffer(id);
        for (TextureID id : textures)
            device->DeleteTexture(id);
        GfxDeviceGLESTest::TearDown();
        TextureIdMap::Uninitialize();
    }

    ComputeProgramHandle Program(const char* source)
    {
        programs.push_back(device->CreateComputeProgram(reinterpret_cast<const unsigned char*>(source), std::strlen(source)));
        return programs.back();
    }
    ComputeBufferID Buffer(size_t count, size_t stride)
    {
        const ComputeBufferID id = device->CreateComputeBufferID();
        device->CreateComputeBuffer(id, count, stride, 0);
        buffers.push_back(id);
        return id;
    }
    std::vector<uint32_t> Read(ComputeBufferID id, size_t count)
    {
        std::vector<uint32_t> values(count, 0xFFFFFFFF);
        device->GetComputeBufferData(id, values.data(), count * 4);
        return values;
    }
    // One random-write buffer at binding 0, with the counter given.
    void BindOutput(ComputeBufferID id, ComputeBufferCounter counter = ComputeBufferCounter())
    {
        const TextureID noTexture = 0;
        const TextureDimension dim = kTexDim2D;
        const int bindPoint = 0;
        device->UpdateComputeResources(0, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, 1, &id, &noTexture, &dim,
                                       &bindPoint, &counter);
    }
    void BindImage(TextureID texture)
    {
        const ComputeBufferID noBuffer = 0;
        const TextureDimension dim = kTexDim2D;
        const ComputeBufferCounter none;
        device->UpdateComputeResources(0, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, 1, &noBuffer, &texture, &dim,
                                       &kImageBindPoint, &none);
    }
    // A 4x4 black texture whose engine object has the render-texture format.
    TextureID Texture(int renderTextureFormat)
    {
        const TextureID id = device->CreateTextureID();
        textures.push_back(id);
        const std::vector<unsigned char> black(4 * 4 * 4, 0);
        device->UploadTexture2D(id, kTexDim2D, black.data(), (int)black.size(), 4, 4, kTexFormatRGBA32, 1, 0, kTexUsageNone,
                                kTexColorSpaceLinear);
        TextureFormats::formats.push_back({ id, renderTextureFormat });
        return id;
    }

    std::unique_ptr<BarrierRecorder> barriers;
    std::vector<ComputeProgramHandle> programs;
    std::vector<ComputeBufferID> buffers;
    std::vector<TextureID> textures;
};

TEST_F(GfxDeviceGLESComputeTest, EachInvocationsIndexReadsBackAndANewBufferReadsZeros)
{
    const ComputeProgramHandle program = Program(kIndexKernel);
    ASSERT_TRUE(program.IsValid());
    const ComputeBufferID out = Buffer(64, 4);
    EXPECT_EQ(std::vector<uint32_t>(64, 0), Read(out, 64));

    ComputeShaderKernel kernel;
    std::vector<ComputeShaderCB> cbs;
    std::vector<ComputeShaderParam> uniforms;
    device->ResolveComputeProgramResources(program, kernel, cbs, uniforms, false);
    ASSERT_EQ(1u, kernel.inBuffers.size());
    EXPECT_EQ(DadedoRoz::FastPropertyName("Out").index, kernel.inBuffers[0].name);
    EXPECT_EQ(0, kernel.inBuffers[0].bindPoint);

    BindOutput(out);
    device->DispatchComputeProgram(program, 4, 1, 1);
    std::vector<uint32_t> expected(64);
    for (uint32_t i = 0; i < 64; ++i)
        expected[i] = i;
    EXPECT_EQ(expected, Read(out, 64));
    EXPECT_EQ(std::vector<uint32_t>(65, 0xFFFFFFFF), Read(out, 65)) << "more than the buffer holds copies nothing";
}

TEST_F(GfxDeviceGLESComputeTest, AProgramThatDoesNotLinkIsNoProgramAndDispatchesNothing)
{
    LogCapture log;
    const ComputeProgramHandle program = Program(kUnlinkableKernel);
    EXPECT_FALSE(program.IsValid()) << "a handle holding program 0 would bind no program at dispatch";
    EXPECT_TRUE(log.Contains("ERROR: Unable to link compute shader!"));

    const ComputeProgramHandle good = Program(kIndexKernel);
    device->DispatchComputeProgram(good, 1, 1, 1);
    GLint current = 0;
    device->GetApi().glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    device->DispatchComputeProgram(program, 1, 1, 1);
    GLint after = 0;
    device->GetApi().glGetIntegerv(GL_CURRENT_PROGRAM, &after);
    EXPECT_EQ(current, after);

    EXPECT_FALSE(Program("#version 310 es\nnot glsl\n").IsValid()) << "a compile failure";
}

TEST_F(GfxDeviceGLESComputeTest, AtLevelTwoNothingIsMade)
{
    barriers.reset();  // it patches the device about to go
    Create(3, kGfxLevelES31AEP);  // ES 3.0
    ASSERT_FALSE(GetGraphicsCaps().hasComputeShaders);
    EXPECT_FALSE(Program(kIndexKernel).IsValid());
    const ComputeBufferID id = device->CreateComputeBufferID();
    device->CreateComputeBuffer(id, 4, 4, 0);
    uint32_t value = 42;
    device->GetComputeBufferData(id, &value, 4);
    EXPECT_EQ(42u, value) << "no buffer was made";
}

// A count and stride whose product wraps, or exceeds the device's largest
// storage block, make no buffer (the ID stays free) and say why.
TEST_F(GfxDeviceGLESComputeTest, ABufferBeyondTheDevicesLimit_IsRefusedWithAnErrorAndNothingMade)
{
    const size_t limit = (size_t)GetGraphicsCaps().gles.maxShaderStorageBlockSize;
    ASSERT_GT(limit, 0u);
    const struct { const char* what; size_t count, stride; } cases[] = {
        {"a product that wraps to zero", SIZE_MAX / 2 + 1, 2},
        {"a product that an int cuts to zero", size_t{1} << 31, 4},
        {"one element beyond the limit", limit / 4 + 1, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ComputeBufferID id = device->CreateComputeBufferID();
        {
            LogCapture log;
            device->CreateComputeBuffer(id, c.count, c.stride, 0);
            EXPECT_EQ(1u, log.Count("the buffer is not created")) << log.Text();
        }
        device->CreateComputeBuffer(id, 4, 4, 0);
        buffers.push_back(id);
        EXPECT_EQ(std::vector<uint32_t>(4, 0), Read(id, 4)) << "the ID was still free";
    }
}

TEST_F(GfxDeviceGLESComputeTest, RandomWriteSlotsHoldATextureOrABufferAndRefuseIndexEight)
{
    DeviceStateGLES& state = device->GetState();
    EXPECT_FALSE(device->HasActiveRandomWriteTarget());
    device->SetRandomWriteTargetTexture(2, 11);
    EXPECT_TRUE(device->HasActiveRandomWriteTarget());
    EXPECT_EQ(2, state.randomWriteMaxIndex);

    {
        LogCapture log;
        device->SetRandomWriteTargetBuffer(8, 5);
        device->SetRandomWriteTargetTexture(-1, 5);
        EXPECT_EQ(2u, log.Count("Random write target index out of bounds"));
    }
    for (int i = 0; i < DeviceStateGLES::kMaxRandomWriteTargets; ++i)
    {
        EXPECT_EQ(i == 2 ? 11 : 0, state.randomWriteTextures[i]) << i;
        EXPECT_EQ(0, state.randomWriteBuffers[i]) << i;
    }
    EXPECT_EQ(2, state.randomWriteMaxIndex);

    device->SetRandomWriteTargetBuffer(2, 5);
    EXPECT_EQ(0, state.randomWriteTextures[2]) << "the buffer replaces the texture";
    EXPECT_EQ(5, state.randomWriteBuffers[2]);

    device->ClearRandomWriteTargets();
    EXPECT_FALSE(device->HasActiveRandomWriteTarget());
    EXPECT_EQ(0, state.randomWriteBuffers[2]);
}

TEST_F(GfxDeviceGLESComputeTest, UniformsWithMoreDataAreSetWithTheExpectedCountAndWithLessNotAtAll)
{
    const ComputeProgramHandle program = Program(kSamplingKernel);
    ASSERT_TRUE(program.IsValid());
    ComputeShaderKernel kernel;
    std::vector<ComputeShaderCB> cbs;
    std::vector<ComputeShaderParam> uniforms;
    device->ResolveComputeProgramResources(program, kernel, cbs, uniforms, false);
    const int scaleName = DadedoRoz::FastPropertyName("_Scale").index;
    ComputeShaderParam* scale = nullptr;
    for (ComputeShaderParam& param : uniforms)
        if (param.name == scaleName)
            scale = &param;
    ASSERT_NE(nullptr, scale);
    EXPECT_EQ(4, scale->rows * scale->columns * scale->arraySize);

    const GLuint name = *static_cast<const GLuint*>(program.object);
    auto current = [&] {
        std::vector<float> value(4, -1.0F);
        reinterpret_cast<PFNGLGETUNIFORMFVPROC>(gles::GetProcAddress("glGetUniformfv"))(name, scale->location, value.data());
        return value;
    };
    const float six[6] = { 1, 2, 3, 4, 5, 6 };
    {
        LogCapture log;
        device->SetComputeUniform(program, *scale, sizeof(six), six);
        EXPECT_TRUE(log.Contains("ComputeShader: Trying to set uniform with 6 elements whereas only 4 were expected. The excess data is being discarded."));
    }
    EXPECT_EQ(std::vector<float>({ 1, 2, 3, 4 }), current());
    {
        LogCapture log;
        const float three[3] = { 9, 9, 9 };
        device->SetComputeUniform(program, *scale, sizeof(three), three);
        EXPECT_TRUE(log.Contains("ComputeShader: Trying to set uniform with 3 elements whereas 4 were expected. Could not set uniform."));
    }
    EXPECT_EQ(std::vector<float>({ 1, 2, 3, 4 }), current()) << "nothing was set";
}

TEST_F(GfxDeviceGLESComputeTest, AnImageWriteGetsItsBarriersOnceAndADrawSamplingTheTextureShowsIt)
{
    const ComputeProgramHandle program = Program(kImageKernel);
    ASSERT_TRUE(program.IsValid());
    const TextureID image = Texture(0);  // ARGB32
    ASSERT_TRUE(GetGraphicsCaps().supportsRandomWriteFormat[0]);

    BindImage(image);
    device->DispatchComputeProgram(program, 1, 1, 1);
    EXPECT_TRUE(BarrierRecorder::bits.empty()) << "nothing was pending";

    // A second write of the same image waits for the first.
    BindImage(image);
    device->DispatchComputeProgram(program, 1, 1, 1);
    EXPECT_EQ(std::vector<GLbitfield>({ kImageAccessBit }), BarrierRecorder::bits);
    BarrierRecorder::bits.clear();

    // Sampling it afterwards needs one fetch barrier, before the first draw only.
    GfxTextureParam param;
    param.textureID = image;
    device->SetTextures(kShaderFragment, 1, &param);
    device->BeforeDrawCall();
    gles::BlitFramebufferDrawQuad quad;
    ASSERT_TRUE(gles::InitializeBlitFramebuffer(quad, gles::kBlitFramebufferAlphaKeep, gles::kBlitFramebufferNoConversion));
    device->GetApi().BindFramebuffer(gl::kDrawFramebuffer, DefaultFBO());
    device->GetApi().glViewport(0, 0, 4, 4);
    gles::BlitFramebuffer(quad, device->GetState(), image);
    device->SetTextures(kShaderFragment, 1, &param);
    device->BeforeDrawCall();
    EXPECT_EQ(std::vector<GLbitfield>({ kGfxDeviceGLESComputeTextureFetchBit }), BarrierRecorder::bits);
    const std::vector<unsigned char> pixels = ReadDefault(0, 0, 4, 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ(std::vector<unsigned char>({ 255, 0, 0, 255 }), std::vector<unsigned char>(pixels.begin() + i, pixels.begin() + i + 4)) << i / 4;
    gles::UninitializeBlitFramebuffer(quad);

    LogCapture log;
    BarrierRecorder::bits.clear();
    BindImage(Texture(8));  // a format image units refuse on OpenGL ES
    EXPECT_TRUE(log.Contains("Bad render texture format for random writes: Not supported as GL image unit format."));
    BindImage(TextureID(4242));  // no record: nothing happens
    EXPECT_EQ(1u, log.Entries().size());
}

TEST_F(GfxDeviceGLESComputeTest, TheCountOfAnAppendBufferIsCopiedOnlyOnceItHasACounter)
{
    const ComputeProgramHandle program = Program(kAppendKernel);
    ASSERT_TRUE(program.IsValid());
    const ComputeBufferID items = Buffer(16, 4);
    const ComputeBufferID args = Buffer(4, 4);

    device->CopyComputeBufferCount(items, args, 4);
    EXPECT_EQ(std::vector<uint32_t>(4, 0), Read(args, 4)) << "never had a counter";

    ComputeShaderKernel kernel;
    std::vector<ComputeShaderCB> cbs;
    std::vector<ComputeShaderParam> uniforms;
    device->ResolveComputeProgramResources(program, kernel, cbs, uniforms, false);
    ASSERT_EQ(1u, kernel.inBuffers.size());
    ComputeBufferCounter counter;
    counter.bindIndex = kernel.inBuffers[0].counterBindIndex;
    counter.offset = kernel.inBuffers[0].counterOffset;
    ASSERT_EQ(0, counter.bindIndex);
    BindOutput(items, counter);
    device->DispatchComputeProgram(program, 1, 1, 1);
    device->CopyComputeBufferCount(items, args, 4);
    EXPECT_EQ(std::vector<uint32_t>({ 0, 5, 0, 0 }), Read(args, 4));
    EXPECT_EQ(std::vector<uint32_t>({ 7, 7, 7, 7, 7, 0 }), Read(items, 6));
}

TEST_F(GfxDeviceGLESComputeTest, AResolveKeepingSlotsDropsTexturesTheProgramNoLongerSamplesInOrder)
{
    const ComputeProgramHandle program = Program(kSamplingKernel);
    ASSERT_TRUE(program.IsValid());
    const int a = DadedoRoz::FastPropertyName("_A").index, b = DadedoRoz::FastPropertyName("_B").index;
    const int gone = DadedoRoz::FastPropertyName("_Gone").index;
    ComputeShaderKernel kernel;
    // What an earlier program of the kernel sampled, matched by the second name.
    kernel.textures = { { 100, a, 0x70000, -1, -1 }, { 101, gone, 5, -1, -1 }, { 102, b, 6, -1, -1 } };
    kernel.builtinSamplers = { { 1, 0 }, { 2, 5 }, { 3, 6 } };
    kernel.inBuffers = { { DadedoRoz::FastPropertyName("Result").index, -1, 9, 3, 3 } };
    std::vector<ComputeShaderCB> cbs;
    std::vector<ComputeShaderParam> uniforms;
    device->ResolveComputeProgramResources(program, kernel, cbs, uniforms, true);

    ASSERT_EQ(2u, kernel.textures.size());
    EXPECT_EQ(100, kernel.textures[0].name);
    EXPECT_EQ(102, kernel.textures[1].name);
    ASSERT_EQ(2u, kernel.builtinSamplers.size());
    EXPECT_EQ(1, kernel.builtinSamplers[0].sampler);
    EXPECT_EQ(3, kernel.builtinSamplers[1].sampler);
    // The units the program uses, the high bits kept.
    const int unitA = kernel.textures[0].bindPoint & 0xFFFF, unitB = kernel.textures[1].bindPoint & 0xFFFF;
    EXPECT_EQ(0x70000, kernel.textures[0].bindPoint & ~0xFFFF);
    EXPECT_NE(unitA, unitB);
    EXPECT_EQ(unitA, kernel.builtinSamplers[0].bindPoint);
    EXPECT_EQ(unitB, kernel.builtinSamplers[1].bindPoint);
    ASSERT_EQ(1u, kernel.inBuffers.size());
    EXPECT_EQ(1, kernel.inBuffers[0].bindPoint);
    EXPECT_EQ(-1, kernel.inBuffers[0].counterBindIndex) << "the program gives it no counter";
    EXPECT_EQ(-1, kernel.inBuffers[0].counterOffset);
}
