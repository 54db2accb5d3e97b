// Compute dispatches and transform-feedback skinning on the machine's
// driver, each against raw GL doing the same work on the same objects:
// - 1,000 dispatches of a small kernel reading one storage buffer and
//   writing another, through UpdateComputeResources and
//   DispatchComputeProgram, against glUseProgram, two glBindBufferBase, the
//   storage barrier the rewrite needs and glDispatchCompute;
// - 32 skinning requests of 2,000 vertices with 2 bones each out of 32, one
//   flush, against the same generated programs and buffers driven per
//   request by raw GL.
// Both sides end with glFinish.
#include <cmath>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Platform/Device/Testing/TestShell.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESBuffers.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESSkinning.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Graphics/Mesh/SkinningKernels.h"
#include "Runtime/Shaders/GraphicsCaps.h"

namespace
{
const int kDispatches = 1000;
const int kElements = 64;
const int kRequests = 32;
const int kVertices = 2000;
const int kBones = 32;
const unsigned kAllChannels = 0x83;  // position, normal, tangent
const int kVertexBytes = 40;

const char kDoubleKernel[] =
    "#version 310 es\n"
    "layout(local_size_x = 64) in;\n"
    "layout(std430, binding = 0) readonly buffer In { float a[]; };\n"
    "layout(std430, binding = 1) buffer Out { float b[]; };\n"
    "void main() { b[gl_GlobalInvocationID.x] = a[gl_GlobalInvocationID.x] * 2.0; }\n";

struct Bench
{
    GfxDeviceGLES* device = nullptr;
    GraphicsCaps caps;
    // Compute.
    ComputeProgramHandle program;
    ComputeBufferID input = 0, output = 0;
    // Skinning: per request a source, influences, a destination and a pose.
    std::vector<GfxBuffer*> sources, influences, destinations;
    std::vector<GPUSkinPoseBuffer*> poses;
    std::vector<GLuint> rawDestinations;
    std::vector<float> boneRows;  // what the uniform array holds
};

// The device at ES 3.1 on the test context, made once; null (the benchmark
// skipped) without a driver or without compute.
Bench* MakeBench()
{
    Bench* made = new Bench();
    TextureIdMap::Initialize();
    SetTestShellRenderingAPI(4);
    made->device = CreateGLESGfxDevice(kGfxLevelES31AEP);
    if (made->device == nullptr || !GetGraphicsCaps().hasComputeShaders || !GetGraphicsCaps().hasGPUSkinning)
        return made;
    made->device->GetFramebuffer().UpdateDefaultFramebuffer(nullptr, nullptr, GetTestContextGLES().framebuffer.framebuffer);
    made->device->InvalidateState();
    GfxDeviceGLES& device = *made->device;

    made->program = device.CreateComputeProgram(reinterpret_cast<const unsigned char*>(kDoubleKernel), sizeof(kDoubleKernel) - 1);
    made->input = device.CreateComputeBufferID();
    made->output = device.CreateComputeBufferID();
    device.CreateComputeBuffer(made->input, kElements, 4, 0);
    device.CreateComputeBuffer(made->output, kElements, 4, 0);
    std::vector<float> values(kElements);
    for (int i = 0; i < kElements; ++i)
        values[i] = (float)i;
    device.SetComputeBufferData(made->input, values.data(), values.size() * 4);

    // Rigid bones; vertices on a spiral with unit normals and tangents.
    std::vector<Matrix4x4f> bones(kBones);
    for (int b = 0; b < kBones; ++b)
    {
        bones[b].SetIdentity();
        bones[b].Get(0, 3) = 0.1F * b;
        bones[b].Get(1, 3) = -0.05F * b;
    }
    std::vector<float> vertices;
    std::vector<BoneWeights2> weights;
    for (int v = 0; v < kVertices; ++v)
    {
        const float a = 0.01F * v;
        const float vertex[10] = { std::cos(a), std::sin(a), 0.001F * v, 0, 0, 1, 1, 0, 0, 1 };
        vertices.insert(vertices.end(), vertex, vertex + 10);
        weights.push_back(BoneWeights2{ { 0.75F, 0.25F }, { v % kBones, (v * 7 + 3) % kBones } });
    }
    for (int r = 0; r < kRequests; ++r)
    {
        GfxBuffer* source = device.CreateVertexBuffer();
        device.UpdateBuffer(source, kGfxBufferModeImmutable, kGfxBufferLabelDefault, vertices.size() * 4, vertices.data(), 0);
        GfxBuffer* influence = device.CreateVertexBuffer();
        device.UpdateBuffer(influence, kGfxBufferModeImmutable, kGfxBufferLabelDefault, weights.size() * sizeof(BoneWeights2), weights.data(), 0);
        GfxBuffer* destination = device.CreateVertexBuffer();
        device.UpdateBuffer(destination, kGfxBufferModeStreamOut, kGfxBufferLabelDefault, (size_t)kVertices * kVertexBytes, nullptr, 0);
        GPUSkinPoseBuffer* pose = device.CreateGPUSkinPoseBuffer();
        device.UpdateSkinPoseBuffer(pose, bones.data(), kBones);
        made->sources.push_back(source);
        made->influences.push_back(influence);
        made->destinations.push_back(destination);
        made->poses.push_back(pose);
        GLuint raw = device.GetApi().CreateBuffer(gl::kArrayBuffer, (GLsizeiptr)kVertices * kVertexBytes, nullptr, GL_STREAM_COPY);
        made->rawDestinations.push_back(raw);
    }
    for (const Matrix4x4f& m : bones)
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                made->boneRows.push_back(m.Get(row, column));
    // The destinations were never drawn: once the frames of the start have
    // passed, they are rewritten in place as a running game's are.
    for (int i = 0; i < kBufferReuseFrameDistance + 1; ++i)
        GetBufferManagerGLES()->AdvanceFrame();
    made->caps = GetGraphicsCaps();
    return made;
}

// Makes this device the one GL calls and capability reads go to, and gives
// the previous ones back at the end (other benchmarks made devices of their own).
class UseBench
{
public:
    explicit UseBench(benchmark::State& state)
    {
        if (!GetTestContextGLES().valid)
        {
            state.SkipWithError("no OpenGL ES context on this machine");
            return;
        }
        static Bench* bench = MakeBench();
        if (bench->device == nullptr || !bench->program.IsValid())
        {
            state.SkipWithError("no OpenGL ES 3.1 device with compute");
            return;
        }
        m_PreviousApi = gGL;
        m_PreviousCaps = GetGraphicsCaps();
        m_PreviousState = gles::GetCurrentDeviceState();
        gGL = &bench->device->GetApi();
        GetGraphicsCaps() = bench->caps;
        gles::SetCurrentDeviceState(&bench->device->GetState());
        bench->device->InvalidateState();
        m_Bench = bench;
    }
    ~UseBench()
    {
        if (m_Bench == nullptr)
            return;
        m_Bench->device->InvalidateState();
        gGL = m_PreviousApi;
        GetGraphicsCaps() = m_PreviousCaps;
        gles::SetCurrentDeviceState(m_PreviousState);
    }
    Bench* Get() const { return m_Bench; }

private:
    Bench* m_Bench = nullptr;
    ApiGLES* m_PreviousApi = nullptr;
    GraphicsCaps m_PreviousCaps;
    DeviceStateGLES* m_PreviousState = nullptr;
};

void BM_ComputeDispatch(benchmark::State& state)
{
    UseBench use(state);
    Bench* bench = use.Get();
    if (bench == nullptr)
        return;
    GfxDeviceGLES& device = *bench->device;
    const int inputBinding = 0, outputBinding = 1;
    const ComputeBufferCounter noCounter;
    const TextureID noTexture = 0;
    const TextureDimension dim = kTexDim2D;
    for (auto _ : state)
    {
        for (int i = 0; i < kDispatches; ++i)
        {
            device.UpdateComputeResources(0, nullptr, nullptr, nullptr, 0, nullptr, 1, &bench->input, &inputBinding, &noCounter, 1,
                                          &bench->output, &noTexture, &dim, &outputBinding, &noCounter);
            device.DispatchComputeProgram(bench->program, 1, 1, 1);
        }
        device.GetApi().glFinish();
    }
}

void BM_ComputeDispatch_Baseline(benchmark::State& state)
{
    UseBench use(state);
    Bench* bench = use.Get();
    if (bench == nullptr)
        return;
    ApiGLES& api = bench->device->GetApi();
    const GLuint program = *static_cast<const GLuint*>(bench->program.object);
    ComputeBufferGLES* input = bench->device->FindComputeBuffer(bench->input);
    ComputeBufferGLES* output = bench->device->FindComputeBuffer(bench->output);
    const GLuint in = input->buffer->GetBuffer(), out = output->buffer->GetBuffer();
    for (auto _ : state)
    {
        for (int i = 0; i < kDispatches; ++i)
        {
            api.glUseProgram(program);
            api.glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, in);
            api.glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, out);
            // The previous dispatch wrote the output this one writes again.
            if (i > 0)
                api.glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT);
            api.glDispatchCompute(1, 1, 1);
        }
        api.glFinish();
    }
}

void SkinAll(Bench& bench)
{
    for (int r = 0; r < kRequests; ++r)
    {
        VertexStreamSource source;
        source.buffer = bench.sources[r];
        source.stride = kVertexBytes;
        bench.device->SkinOnGPU(source, bench.influences[r], bench.poses[r], bench.destinations[r], kVertices, 2, kAllChannels,
                                r == kRequests - 1);
    }
}

void BM_GPUSkinningFlush(benchmark::State& state)
{
    UseBench use(state);
    Bench* bench = use.Get();
    if (bench == nullptr)
        return;
    for (auto _ : state)
    {
        SkinAll(*bench);
        bench->device->GetApi().glFinish();
    }
}

void BM_GPUSkinningFlush_Baseline(benchmark::State& state)
{
    UseBench use(state);
    Bench* bench = use.Get();
    if (bench == nullptr)
        return;
    // The program the device generated for this shape.
    SkinAll(*bench);
    bench->device->GetApi().glFinish();
    const int kind = static_cast<TransformFeedbackSkinPoseBuffer*>(bench->poses[0])->GetMethod()->GetKind();
    const auto& programs = TransformFeedbackSkinning::GetPrograms();
    const auto found = programs.find(TransformFeedbackSkinning::ProgramKey(kBones, kind, 2, kAllChannels));
    if (kind != TFMethod::kUniformArray || found == programs.end())
    {
        state.SkipWithError("no uniform-array skinning program");
        return;
    }
    const GLuint program = found->second.program;
    const GLint bones = found->second.boneLocation;
    ApiGLES& api = bench->device->GetApi();
    for (auto _ : state)
    {
        api.glEnable(GL_RASTERIZER_DISCARD);
        for (int r = 0; r < kRequests; ++r)
        {
            api.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, bench->rawDestinations[r]);
            api.glUseProgram(program);
            api.glUniform4fv(bones, (GLsizei)(bench->boneRows.size() / 4), bench->boneRows.data());
            const GLuint source = static_cast<GfxBufferGLES*>(bench->sources[r])->GetGLName();
            const GLuint influence = static_cast<GfxBufferGLES*>(bench->influences[r])->GetGLName();
            api.glBindBuffer(GL_ARRAY_BUFFER, source);
            api.glEnableVertexAttribArray(0);
            api.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<const void*>(0));
            api.glEnableVertexAttribArray(2);
            api.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<const void*>(12));
            api.glEnableVertexAttribArray(3);
            api.glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<const void*>(24));
            api.glBindBuffer(GL_ARRAY_BUFFER, influence);
            api.glEnableVertexAttribArray(4);
            api.glVertexAttribIPointer(4, 2, GL_INT, sizeof(BoneWeights2), reinterpret_cast<const void*>(8));
            api.glEnableVertexAttribArray(5);
            api.glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, sizeof(BoneWeights2), reinterpret_cast<const void*>(0));
            api.glBeginTransformFeedback(GL_POINTS);
            api.glDrawArrays(GL_POINTS, 0, kVertices);
            api.glEndTransformFeedback();
        }
        api.glDisable(GL_RASTERIZER_DISCARD);
        api.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
        api.glFinish();
    }
}
}

BENCHMARK(BM_ComputeDispatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeDispatch_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GPUSkinningFlush)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GPUSkinningFlush_Baseline)->Unit(benchmark::kMillisecond);
