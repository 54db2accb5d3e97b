// Video-frame sampling: a 640 x 480 BGRA frame through the texture cache per
// frame (a new cache texture, the previous one released), against uploading
// the same bytes into one texture of that size.

#include <benchmark/benchmark.h>

#include "Classes/Zuvev/CMVideoSampling.h"
#include "Classes/Zuvev/ShellBenchmarkSupport.h"

namespace
{
    const int kFrameWidth = 640, kFrameHeight = 480;
    const GLenum kBGRA = 0x80E1;  // the BGRA8888 texture format extension

    // The shell with a main display surface of the screen's size (its
    // context is the cache's).
    HeadlessShellForTests& Shell()
    {
        HeadlessShellForTests& shell = BenchmarkShell();
        ShellRecreateMainDisplaySurface({ 0, -1, -1, 0, 0, 0 });
        return shell;
    }

    // Two frames of different pixels, sampled in turn.
    std::vector<media::SampleBufferRef> Frames()
    {
        std::vector<media::SampleBufferRef> frames;
        for (int i = 0; i < 2; ++i)
        {
            const uint8_t bgra[4] = { (uint8_t)(40 * i), 90, (uint8_t)(200 - 40 * i), 255 };
            frames.push_back(media::MakeSolidSampleBuffer(kFrameWidth, kFrameHeight, bgra, media::MakeMediaTime(i, 30)));
        }
        return frames;
    }
}

static void BM_VideoFrameSampling(benchmark::State& state)
{
    ApiGLES& api = Shell().device->GetApi();
    std::vector<media::SampleBufferRef> frames = Frames();
    CMVideoSampling sampling;
    CMVideoSampling_Initialize(&sampling);
    size_t frame = 0, width = 0, height = 0;
    for (auto _ : state)
    {
        intptr_t texture = CMVideoSampling_SampleBuffer(&sampling, frames[frame], &width, &height);
        benchmark::DoNotOptimize(texture);
        frame ^= 1;
        api.glFinish();
    }
    CMVideoSampling_Uninitialize(&sampling);
}
BENCHMARK(BM_VideoFrameSampling);

static void BM_VideoFrameSampling_Baseline(benchmark::State& state)
{
    ApiGLES& api = Shell().device->GetApi();
    std::vector<media::SampleBufferRef> frames = Frames();
    GLuint texture = 0;
    api.glGenTextures(1, &texture);
    api.glBindTexture(GL_TEXTURE_2D, texture);
    api.glTexImage2D(GL_TEXTURE_2D, 0, kBGRA, kFrameWidth, kFrameHeight, 0, kBGRA, GL_UNSIGNED_BYTE, nullptr);
    size_t frame = 0;
    for (auto _ : state)
    {
        api.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kFrameWidth, kFrameHeight, kBGRA, GL_UNSIGNED_BYTE, frames[frame]->ImageBuffer()->Data());
        frame ^= 1;
        api.glFinish();
    }
    api.glBindTexture(GL_TEXTURE_2D, 0);
    api.glDeleteTextures(1, &texture);
}
BENCHMARK(BM_VideoFrameSampling_Baseline);
