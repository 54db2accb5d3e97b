// The GL state cache against a hand-written cache of plain fields over the
// same entry points, on the machine's driver.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"

namespace
{
    enum OpKind : uint8_t { kOpBindTexture, kOpEnable, kOpDisable, kOpBindBuffer };

    struct Op
    {
        OpKind kind;
        uint8_t unit;     // texture unit, or the capability
        uint32_t name;    // texture or buffer name
    };

    const gl::EnabledCap kCaps[4] = { gl::kBlend, gl::kDepthTest, gl::kCullFace, gl::kScissorTest };
    const int kOpCount = 100000;

    // The device and 100,000 requests, 90% of them repeating a state the
    // driver already has, made once for both sides.
    struct Fixture
    {
        ApiGLES api;
        GLuint textures[8] = {};
        GLuint buffers[4] = {};
        std::vector<Op> ops;

        Fixture()
        {
            GfxDeviceLevelGL level = kGfxLevelES3;
            InitTestApiGLES(api, level);
            api.glGenTextures(8, textures);
            api.glGenBuffers(4, buffers);
            std::mt19937 random(67);
            Op previous[4] = { { kOpBindTexture, 0, textures[0] }, { kOpEnable, 0, 0 }, { kOpDisable, 1, 0 }, { kOpBindBuffer, 0, buffers[0] } };
            ops.reserve(kOpCount);
            for (int i = 0; i < kOpCount; ++i)
            {
                const int kind = (int)(random() % 4);
                Op op = previous[kind];
                if (random() % 10 == 0)
                {
                    switch (kind)
                    {
                        case 0: op = { kOpBindTexture, (uint8_t)(random() % 4), textures[random() % 8] }; break;
                        case 1: case 2: op = { random() % 2 ? kOpEnable : kOpDisable, (uint8_t)(random() % 4), 0 }; break;
                        default: op = { kOpBindBuffer, 0, buffers[random() % 4] }; break;
                    }
                }
                previous[kind] = op;
                ops.push_back(op);
            }
        }
        ~Fixture()
        {
            api.Invalidate(GetTestContextGLES().framebuffer.framebuffer, 0);
            api.glDeleteTextures(8, textures);
            api.glDeleteBuffers(4, buffers);
        }
    };

    Fixture& GetFixture()
    {
        static Fixture s_Fixture;
        return s_Fixture;
    }

    // False (the benchmark skipped with the reason) without a driver.
    bool HasDriver(benchmark::State& state)
    {
        if (GetTestContextGLES().valid)
            return true;
        state.SkipWithError("no OpenGL ES context on this machine");
        return false;
    }

    void BM_RedundantGLState(benchmark::State& state)
    {
        if (!HasDriver(state))
            return;
        Fixture& fixture = GetFixture();
        ApiGLES& api = fixture.api;
        for (auto _ : state)
        {
            for (const Op& op : fixture.ops)
            {
                switch (op.kind)
                {
                    case kOpBindTexture: api.BindTexture(op.unit, op.name, kTexDim2D); break;
                    case kOpEnable: api.Enable(kCaps[op.unit]); break;
                    case kOpDisable: api.Disable(kCaps[op.unit]); break;
                    case kOpBindBuffer: api.BindElementArrayBuffer(op.name); break;
                }
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kOpCount);
    }
    BENCHMARK(BM_RedundantGLState)->Unit(benchmark::kMicrosecond);

    // The reference: plain fields compared before each call of the same slots.
    struct PlainCache
    {
        int activeUnit = -1;
        GLuint textures[gl::kMaxTextureUnits] = {};
        bool textureKnown[gl::kMaxTextureUnits] = {};
        GLenum caps[4] = {};
        bool enabled[4] = {};
        bool capKnown[4] = {};
        GLuint elementArray = 0;
        bool elementArrayKnown = false;
    };

    void BM_RedundantGLState_Baseline(benchmark::State& state)
    {
        if (!HasDriver(state))
            return;
        Fixture& fixture = GetFixture();
        ApiGLES& api = fixture.api;
        PlainCache cache;
        const GLenum glCaps[4] = { GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST };
        for (auto _ : state)
        {
            for (const Op& op : fixture.ops)
            {
                switch (op.kind)
                {
                    case kOpBindTexture:
                        if (cache.activeUnit != op.unit)
                        {
                            cache.activeUnit = op.unit;
                            api.glActiveTexture(GL_TEXTURE0 + op.unit);
                        }
                        if (!cache.textureKnown[op.unit] || cache.textures[op.unit] != op.name)
                        {
                            cache.textureKnown[op.unit] = true;
                            cache.textures[op.unit] = op.name;
                            api.glBindTexture(GL_TEXTURE_2D, op.name);
                        }
                        break;
                    case kOpEnable:
                    case kOpDisable:
                    {
                        const bool enable = op.kind == kOpEnable;
                        if (!cache.capKnown[op.unit] || cache.enabled[op.unit] != enable)
                        {
                            cache.capKnown[op.unit] = true;
                            cache.enabled[op.unit] = enable;
                            (enable ? api.glEnable : api.glDisable)(glCaps[op.unit]);
                        }
                        break;
                    }
                    case kOpBindBuffer:
                        if (!cache.elementArrayKnown || cache.elementArray != op.name)
                        {
                            cache.elementArrayKnown = true;
                            cache.elementArray = op.name;
                            api.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, op.name);
                        }
                        break;
                }
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kOpCount);
    }
    BENCHMARK(BM_RedundantGLState_Baseline)->Unit(benchmark::kMicrosecond);
}
