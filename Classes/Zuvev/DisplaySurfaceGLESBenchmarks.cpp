// The shell's per-frame present of a scaled display and its surface
// re-creation, each against raw GL doing the same work.

#include <benchmark/benchmark.h>

#include "Classes/Zuvev/ShellBenchmarkSupport.h"

namespace
{
    const GLsizei kSystemWidth = 128, kSystemHeight = 192;
    const GLsizei kTargetWidth = 192, kTargetHeight = 288;

    HeadlessShellForTests& Shell() { return BenchmarkShell(); }

    ApiGLES& Api() { return Shell().device->GetApi(); }

    struct RawFramebuffer
    {
        ApiGLES& api = Api();
        GLuint framebuffer = 0, color = 0;
        RawFramebuffer(GLsizei width, GLsizei height)
        {
            api.glGenRenderbuffers(1, &color);
            api.glBindRenderbuffer(GL_RENDERBUFFER, color);
            api.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
            api.glGenFramebuffers(1, &framebuffer);
            api.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            api.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        }
        ~RawFramebuffer()
        {
            api.glDeleteFramebuffers(1, &framebuffer);
            api.glDeleteRenderbuffers(1, &color);
        }
    };
}

static void BM_DisplayPresentScaled(benchmark::State& state)
{
    ApiGLES& api = Api();
    HeadlessShellForTests& shell = Shell();
    ShellRecreateMainDisplaySurface({ 0, kTargetWidth, kTargetHeight, 0, 0, 0 });
    shell.ClearEngineColor(shell.Main(), ColorRGBAf(0.1F, 0.2F, 0.3F, 1.0F));
    for (auto _ : state)
    {
        shell.Main().present();
        api.glFinish();
    }
}
BENCHMARK(BM_DisplayPresentScaled);

static void BM_DisplayPresentScaled_Baseline(benchmark::State& state)
{
    ApiGLES& api = Api();
    Shell();
    EAGLContextSetCurrentAutoRestore context(Shell().Main().surfaceGLES()->context);
    RawFramebuffer target(kTargetWidth, kTargetHeight), system(kSystemWidth, kSystemHeight);
    for (auto _ : state)
    {
        api.glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
        api.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, system.framebuffer);
        api.glBlitFramebuffer(0, 0, kTargetWidth, kTargetHeight, 0, 0, kSystemWidth, kSystemHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        api.glFinish();
    }
    // The engine's state cache saw none of this.
    Shell().device->GetApi().Invalidate(Shell().Main().surfaceGLES()->systemFB, 0);
}
BENCHMARK(BM_DisplayPresentScaled_Baseline);

static void BM_RecreateSurface(benchmark::State& state)
{
    HeadlessShellForTests& shell = Shell();
    ShellRecreateMainDisplaySurface({ 0, -1, -1, 0, 0, 0 });
    bool scaled = false;
    for (auto _ : state)
    {
        scaled = !scaled;
        shell.Main().recreateSurface({ 0, scaled ? kTargetWidth : -1, scaled ? kTargetHeight : -1, 0, 0, 0 });
    }
}
BENCHMARK(BM_RecreateSurface);

static void BM_RecreateSurface_Baseline(benchmark::State& state)
{
    ApiGLES& api = Api();
    Shell();
    EAGLContextSetCurrentAutoRestore context(Shell().Main().surfaceGLES()->context);
    GLuint texture = 0, framebuffer = 0, depth = 0;
    bool scaled = false;
    for (auto _ : state)
    {
        scaled = !scaled;
        const GLsizei width = scaled ? kTargetWidth : kSystemWidth, height = scaled ? kTargetHeight : kSystemHeight;
        api.glDeleteTextures(1, &texture);
        api.glDeleteFramebuffers(1, &framebuffer);
        api.glDeleteRenderbuffers(1, &depth);
        texture = framebuffer = 0;
        if (scaled)
        {
            api.glGenTextures(1, &texture);
            api.glBindTexture(GL_TEXTURE_2D, texture);
            api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            api.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            api.glGenFramebuffers(1, &framebuffer);
            api.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
            api.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        }
        api.glGenRenderbuffers(1, &depth);
        api.glBindRenderbuffer(GL_RENDERBUFFER, depth);
        api.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        if (framebuffer != 0)
            api.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    api.glDeleteTextures(1, &texture);
    api.glDeleteFramebuffers(1, &framebuffer);
    api.glDeleteRenderbuffers(1, &depth);
    Shell().device->GetApi().Invalidate(Shell().Main().surfaceGLES()->systemFB, 0);
}
BENCHMARK(BM_RecreateSurface_Baseline);
