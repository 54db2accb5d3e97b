// The game's scene frozen in the middle of a run, drawn at 320 x 568 on the
// OpenGL ES device (Mesa's software rasteriser here): the engine's render of
// the frame (cameras, culling, sorting, sprite batches) with the main
// display's present, then glFinish; against a minimal raw-GL renderer of the
// same frame's quads, captured from the engine's own draws (clip-space
// corners, texture coordinates, colours, textures, blending), streamed into
// one buffer and drawn with one call per run of one texture and blend into
// the display's multisampled framebuffer (the game's quality asks for two
// samples), resolved, then the same present and glFinish: the ratio is the
// engine's overhead on the same pixels (the baseline's counter
// differing_pixel_share compares its picture with the engine's).
//
// The scene (GameSceneForTests.h): the shell launched over the built game
// data (GameContent), the play-through's first touches (the open screen
// tapped) and a seed, ticked on the virtual refreshes until the car is well
// into its run; from then on no tick runs, so every frame shows the same
// scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/GameSceneForTests.h"
#include "Classes/Zuvev/ContextEAGL.h"
#include "Classes/Zuvev/DisplaySurfaceGLES.h"
#include "Platform/Display/PlatformDisplay.h"
#include "Platform/EGL/PlatformEGL.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/BenchmarkDeviceGLES.h"

namespace
{
    const int kWidth = 320, kHeight = 568;
    // The play-through's touches up to the freeze: the open screen tapped
    // once the menu's fade is over (the run starts at tick 43). Seven ticks
    // into the run the car and its egg are still in view: once the camera
    // has moved to its game offset, six units ahead of the car, a portrait
    // screen shows the road ahead without them.
    const char* const kTouches[] = { "40:0:down:160:300", "42:0:up:160:300" };
    const int kFrozenTick = 52;

    // ------------------------------------------------------------ the capture

    // One vertex of the baseline's stream: clip-space position, texture
    // coordinates, colour (the vertex colour times the material's tint).
    struct StreamVertex
    {
        float x, y, z, w;
        float u, v;
        float r, g, b, a;
    };

    // A run of consecutive triangles of one texture and one blend.
    struct DrawRun
    {
        GLuint texture = 0;  // 0: the white texture
        bool blend = false;
        GLint srcRGB = GL_ONE, dstRGB = GL_ZERO, srcAlpha = GL_ONE, dstAlpha = GL_ZERO;
        bool premultiply = false;  // the program premultiplies its colour (blending with source factor one)
        GLint first = 0;
        GLsizei count = 0;
    };

    struct CapturedFrame
    {
        float clear[4] = { 0, 0, 0, 1 };
        std::vector<StreamVertex> vertices;
        std::vector<DrawRun> runs;
        int draws = 0;
        std::string error;  // a draw the capture cannot read
    };

    // Queries the engine's slots do not hold, straight from the driver.
    struct CaptureQueries
    {
        PFNGLGETUNIFORMFVPROC getUniformfv = nullptr;
        PFNGLGETFLOATVPROC getFloatv = nullptr;
        PFNGLGETBUFFERPARAMETERIVPROC getBufferParameteriv = nullptr;
        PFNGLGETVERTEXATTRIBFVPROC getVertexAttribfv = nullptr;

        bool Load()
        {
            getUniformfv = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(egl::GetCoreProcAddress("glGetUniformfv"));
            getFloatv = reinterpret_cast<PFNGLGETFLOATVPROC>(egl::GetCoreProcAddress("glGetFloatv"));
            getBufferParameteriv = reinterpret_cast<PFNGLGETBUFFERPARAMETERIVPROC>(egl::GetCoreProcAddress("glGetBufferParameteriv"));
            getVertexAttribfv = reinterpret_cast<PFNGLGETVERTEXATTRIBFVPROC>(egl::GetCoreProcAddress("glGetVertexAttribfv"));
            return getUniformfv != nullptr && getFloatv != nullptr && getBufferParameteriv != nullptr && getVertexAttribfv != nullptr;
        }
    };

    ApiGLES* s_CaptureApi = nullptr;
    CapturedFrame* s_Capture = nullptr;
    CaptureQueries s_Queries;
    PFNGLDRAWELEMENTSPROC s_DrawElements = nullptr;
    PFNGLDRAWARRAYSPROC s_DrawArrays = nullptr;
    PFNGLDRAWELEMENTSBASEVERTEXPROC s_DrawElementsBaseVertex = nullptr;
    PFNGLCLEARPROC s_Clear = nullptr;

    // A buffer's bytes, read through the copy-read binding (restored after).
    bool ReadBuffer(GLuint buffer, std::vector<uint8_t>& bytes)
    {
        ApiGLES& api = *s_CaptureApi;
        GLint previous = 0;
        api.glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &previous);
        api.glBindBuffer(GL_COPY_READ_BUFFER, buffer);
        GLint size = 0;
        s_Queries.getBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
        bool read = false;
        if (size > 0)
            if (const void* mapped = api.glMapBufferRange(GL_COPY_READ_BUFFER, 0, size, GL_MAP_READ_BIT))
            {
                bytes.assign(static_cast<const uint8_t*>(mapped), static_cast<const uint8_t*>(mapped) + size);
                read = api.glUnmapBuffer(GL_COPY_READ_BUFFER) == GL_TRUE;
            }
        api.glBindBuffer(GL_COPY_READ_BUFFER, GLuint(previous));
        return read;
    }

    // One vertex attribute of the current program as the draw reads it.
    struct AttributeReader
    {
        bool fromArray = false;
        float constant[4] = { 1, 1, 1, 1 };
        std::vector<uint8_t> buffer;
        const uint8_t* base = nullptr;
        GLint size = 4;
        GLenum type = GL_FLOAT;
        bool normalized = false;
        GLsizei stride = 0;

        bool Setup(GLint location, std::string& error)
        {
            if (location < 0)
                return true;  // the program does not read it: the constant
            ApiGLES& api = *s_CaptureApi;
            GLint enabled = 0, binding = 0, typeValue = 0, normalizedValue = 0, strideValue = 0;
            api.glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            if (!enabled)
            {
                s_Queries.getVertexAttribfv(GLuint(location), GL_CURRENT_VERTEX_ATTRIB, constant);
                return true;
            }
            api.glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &binding);
            api.glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
            api.glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_TYPE, &typeValue);
            api.glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalizedValue);
            api.glGetVertexAttribiv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_STRIDE, &strideValue);
            void* pointer = nullptr;
            api.glGetVertexAttribPointerv(GLuint(location), GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
            type = GLenum(typeValue);
            normalized = normalizedValue != 0;
            if (type != GL_FLOAT && type != GL_UNSIGNED_BYTE && type != GL_UNSIGNED_SHORT && type != GL_HALF_FLOAT)
            {
                error = "a vertex attribute of type " + std::to_string(type);
                return false;
            }
            stride = strideValue != 0 ? strideValue : GLsizei(size * ComponentBytes());
            fromArray = true;
            if (binding == 0)
            {
                base = static_cast<const uint8_t*>(pointer);
                return true;
            }
            if (!ReadBuffer(GLuint(binding), buffer))
            {
                error = "a vertex buffer that cannot be read";
                return false;
            }
            base = buffer.data() + reinterpret_cast<uintptr_t>(pointer);
            return true;
        }

        int ComponentBytes() const { return type == GL_FLOAT ? 4 : type == GL_UNSIGNED_BYTE ? 1 : 2; }

        void Read(GLuint index, float out[4]) const
        {
            if (!fromArray)
            {
                std::memcpy(out, constant, sizeof(constant));
                return;
            }
            out[0] = out[1] = out[2] = 0.0F;
            out[3] = 1.0F;
            const uint8_t* at = base + size_t(index) * size_t(stride);
            for (int c = 0; c < size && c < 4; ++c)
                switch (type)
                {
                    case GL_FLOAT: std::memcpy(&out[c], at + 4 * c, 4); break;
                    case GL_UNSIGNED_BYTE: out[c] = normalized ? at[c] / 255.0F : at[c]; break;
                    case GL_UNSIGNED_SHORT:
                    {
                        uint16_t value;
                        std::memcpy(&value, at + 2 * c, 2);
                        out[c] = normalized ? value / 65535.0F : value;
                        break;
                    }
                    default:
                    {
                        uint16_t half;
                        std::memcpy(&half, at + 2 * c, 2);
                        const int exponent = (half >> 10) & 31, mantissa = half & 1023;
                        const float magnitude = exponent == 0 ? std::ldexp(float(mantissa), -24) : std::ldexp(float(mantissa | 1024), exponent - 25);
                        out[c] = (half & 0x8000) != 0 ? -magnitude : magnitude;
                        break;
                    }
                }
        }
    };

    bool Uniform(GLuint program, const char* name, float* out)
    {
        const GLint location = s_CaptureApi->glGetUniformLocation(program, name);
        if (location < 0)
            return false;
        s_Queries.getUniformfv(program, location, out);
        return true;
    }

    // The draw's triangles into the capture, before the engine's draw runs.
    void CaptureDraw(GLenum mode, GLsizei count, GLenum indexType, const void* indices, GLint baseVertex, bool indexed, GLint firstVertex)
    {
        CapturedFrame& frame = *s_Capture;
        ++frame.draws;
        if (!frame.error.empty())
            return;
        if (mode != GL_TRIANGLES)
        {
            frame.error = "a draw of primitive mode " + std::to_string(mode);
            return;
        }
        ApiGLES& api = *s_CaptureApi;
        GLint programValue = 0;
        api.glGetIntegerv(GL_CURRENT_PROGRAM, &programValue);
        const GLuint program = GLuint(programValue);
        AttributeReader position, colour, uv;
        if (!position.Setup(api.glGetAttribLocation(program, "_glesVertex"), frame.error) ||
            !colour.Setup(api.glGetAttribLocation(program, "_glesColor"), frame.error) ||
            !uv.Setup(api.glGetAttribLocation(program, "_glesMultiTexCoord0"), frame.error))
            return;
        float mvp[16];
        if (!Uniform(program, "glstate_matrix_mvp", mvp))
        {
            frame.error = "a program without glstate_matrix_mvp";
            return;
        }
        float tint[4] = { 1, 1, 1, 1 }, top[4], bottom[4], st[4] = { 1, 1, 0, 0 };
        Uniform(program, "_Color", tint);
        const bool gradient = Uniform(program, "_TopColor", top) && Uniform(program, "_BottomColor", bottom);
        Uniform(program, "_MainTex_ST", st);

        DrawRun run;
        const GLint sampler = api.glGetUniformLocation(program, "_MainTex");
        if (sampler >= 0)
        {
            GLint unit = 0, active = 0, texture = 0;
            api.glGetUniformiv(program, sampler, &unit);
            api.glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
            api.glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            api.glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
            api.glActiveTexture(GLenum(active));
            run.texture = GLuint(texture);
        }
        run.blend = api.glIsEnabled(GL_BLEND) == GL_TRUE;
        if (run.blend)
        {
            api.glGetIntegerv(GL_BLEND_SRC_RGB, &run.srcRGB);
            api.glGetIntegerv(GL_BLEND_DST_RGB, &run.dstRGB);
            api.glGetIntegerv(GL_BLEND_SRC_ALPHA, &run.srcAlpha);
            api.glGetIntegerv(GL_BLEND_DST_ALPHA, &run.dstAlpha);
            run.premultiply = run.srcRGB == GL_ONE;
        }

        std::vector<uint8_t> indexBytes;
        const uint8_t* indexBase = static_cast<const uint8_t*>(indices);
        if (indexed)
        {
            GLint elementBuffer = 0;
            api.glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
            if (elementBuffer != 0)
            {
                if (!ReadBuffer(GLuint(elementBuffer), indexBytes))
                {
                    frame.error = "an index buffer that cannot be read";
                    return;
                }
                indexBase = indexBytes.data() + reinterpret_cast<uintptr_t>(indices);
            }
            if (indexType != GL_UNSIGNED_SHORT && indexType != GL_UNSIGNED_INT)
            {
                frame.error = "indices of type " + std::to_string(indexType);
                return;
            }
        }

        run.first = GLint(frame.vertices.size());
        run.count = count;
        for (GLsizei i = 0; i < count; ++i)
        {
            GLuint index = GLuint(firstVertex + i);
            if (indexed)
            {
                if (indexType == GL_UNSIGNED_SHORT)
                {
                    uint16_t value;
                    std::memcpy(&value, indexBase + 2 * size_t(i), 2);
                    index = value;
                }
                else
                    std::memcpy(&index, indexBase + 4 * size_t(i), 4);
                index = GLuint(GLint(index) + baseVertex);
            }
            float p[4], c[4], t[4];
            position.Read(index, p);
            colour.Read(index, c);
            uv.Read(index, t);
            StreamVertex v;
            // Column-major, as the uniform holds it.
            v.x = mvp[0] * p[0] + mvp[4] * p[1] + mvp[8] * p[2] + mvp[12] * p[3];
            v.y = mvp[1] * p[0] + mvp[5] * p[1] + mvp[9] * p[2] + mvp[13] * p[3];
            v.z = mvp[2] * p[0] + mvp[6] * p[1] + mvp[10] * p[2] + mvp[14] * p[3];
            v.w = mvp[3] * p[0] + mvp[7] * p[1] + mvp[11] * p[2] + mvp[15] * p[3];
            v.u = t[0] * st[0] + st[2];
            v.v = t[1] * st[1] + st[3];
            if (gradient)
            {
                for (int k = 0; k < 4; ++k)
                    c[k] = bottom[k] + (top[k] - bottom[k]) * t[1];
            }
            v.r = c[0] * tint[0];
            v.g = c[1] * tint[1];
            v.b = c[2] * tint[2];
            v.a = c[3] * tint[3];
            frame.vertices.push_back(v);
        }
        if (gradient)
            run.texture = 0;
        // Consecutive draws of one texture and blend are one run.
        if (!frame.runs.empty())
        {
            DrawRun& last = frame.runs.back();
            if (last.texture == run.texture && last.blend == run.blend && last.srcRGB == run.srcRGB && last.dstRGB == run.dstRGB &&
                last.srcAlpha == run.srcAlpha && last.dstAlpha == run.dstAlpha && last.premultiply == run.premultiply &&
                last.first + last.count == run.first)
            {
                last.count += run.count;
                return;
            }
        }
        frame.runs.push_back(run);
    }

    void GL_APIENTRY CaptureDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
    {
        CaptureDraw(mode, count, type, indices, 0, true, 0);
        s_DrawElements(mode, count, type, indices);
    }
    void GL_APIENTRY CaptureDrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint baseVertex)
    {
        CaptureDraw(mode, count, type, indices, baseVertex, true, 0);
        s_DrawElementsBaseVertex(mode, count, type, indices, baseVertex);
    }
    void GL_APIENTRY CaptureDrawArrays(GLenum mode, GLint first, GLsizei count)
    {
        CaptureDraw(mode, count, 0, nullptr, 0, false, first);
        s_DrawArrays(mode, first, count);
    }
    void GL_APIENTRY CaptureClear(GLbitfield mask)
    {
        if ((mask & GL_COLOR_BUFFER_BIT) != 0 && s_Capture->draws == 0)
            s_Queries.getFloatv(GL_COLOR_CLEAR_VALUE, s_Capture->clear);
        s_Clear(mask);
    }

    // ------------------------------------------------------------ the scene

    // The game at 320 x 568 pixels (scale 1), ticked to the freeze, and the
    // frozen frame's draws captured.
    struct FrozenScene
    {
        GameScene game;
        CapturedFrame captured;
        std::string error;

        FrozenScene() : game(Options())
        {
            error = game.Error();
            if (!error.empty())
                return;
            for (const char* touch : kTouches)
                game.Touches().Add(touch);
            while (game.Ticks() < kFrozenTick)
                game.Tick();
            // The run, read as the play-through reads it.
            for (const std::string& line : game.Report().Lines())
                if (line.find(" run end ") != std::string::npos)
                    error = "the run ended before the freeze: " + line;
            const std::string state = game.LastReported("state");
            if (error.empty() && state != "2")
                error = "the game is not running at the freeze (state " + state + ")";
            if (!error.empty())
                return;

            // A frozen frame settles the dynamic buffers; the next one is captured.
            game.Frame();
            if (!s_Queries.Load())
            {
                error = "the driver lacks a query the capture needs";
                return;
            }
            ApiGLES& api = game.Device().GetApi();
            s_CaptureApi = &api;
            s_Capture = &captured;
            s_DrawElements = api.glDrawElements;
            s_DrawArrays = api.glDrawArrays;
            s_DrawElementsBaseVertex = api.glDrawElementsBaseVertex;
            s_Clear = api.glClear;
            api.glDrawElements = &CaptureDrawElements;
            api.glDrawArrays = &CaptureDrawArrays;
            if (s_DrawElementsBaseVertex != nullptr)
                api.glDrawElementsBaseVertex = &CaptureDrawElementsBaseVertex;
            api.glClear = &CaptureClear;
            // The capture stops before the present.
            game.Frame([&api] {
                api.glDrawElements = s_DrawElements;
                api.glDrawArrays = s_DrawArrays;
                api.glDrawElementsBaseVertex = s_DrawElementsBaseVertex;
                api.glClear = s_Clear;
            });
            s_Capture = nullptr;
            if (!captured.error.empty())
                error = "the capture cannot read " + captured.error;
            else if (captured.vertices.empty())
                error = "the frozen frame drew nothing";
        }

        static GameSceneOptions Options()
        {
            GameSceneOptions options;
            options.bundle = GAME_SCENE_BUNDLE;
            options.folders = GAME_SCENE_FOLDER;
            options.widthPoints = kWidth;
            options.heightPoints = kHeight;
            options.scale = 1;
            options.seed = 2;
            return options;
        }
    };

    FrozenScene* Scene(benchmark::State& state)
    {
        // Kept for the process: the engine starts once.
        static FrozenScene* scene = new FrozenScene();
        if (!scene->error.empty())
        {
            state.SkipWithError(scene->error.c_str());
            return nullptr;
        }
        return scene;
    }

    // The baseline's one program: texture times colour, premultiplied when
    // the run's blend takes the source as premultiplied.
    const char kQuadShader[] =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "attribute vec4 _glesColor;\n"
        "attribute vec4 _glesMultiTexCoord0;\n"
        "varying highp vec2 uv;\n"
        "varying lowp vec4 tint;\n"
        "void main() { gl_Position = _glesVertex; uv = _glesMultiTexCoord0.xy; tint = _glesColor; }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "precision mediump float;\n"
        "uniform sampler2D _MainTex;\n"
        "uniform int premultiply;\n"
        "varying highp vec2 uv;\n"
        "varying lowp vec4 tint;\n"
        "void main() { lowp vec4 c = texture2D(_MainTex, uv) * tint; if (premultiply != 0) c.rgb *= c.a; gl_FragColor = c; }\n"
        "#endif\n";

    // The share of pixels whose channels differ by more than 8 of 255.
    double DifferingShare(const display::LayerImage& a, const display::LayerImage& b)
    {
        if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size() || a.pixels.empty())
            return 1.0;
        size_t differing = 0;
        for (size_t i = 0; i < a.pixels.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > 8)
                {
                    ++differing;
                    break;
                }
        return double(differing) / double(a.pixels.size() / 4);
    }
}

static void BM_GameSceneFrame(benchmark::State& state)
{
    FrozenScene* scene = Scene(state);
    if (scene == nullptr)
        return;
    for (auto _ : state)
        scene->game.Frame();
    state.counters["draws"] = double(scene->captured.draws);
    state.counters["quads"] = double(scene->captured.vertices.size() / 6);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

static void BM_GameSceneFrame_Baseline(benchmark::State& state)
{
    FrozenScene* scene = Scene(state);
    if (scene == nullptr)
        return;
    scene->game.Frame();
    const display::LayerImage engineFrame = scene->game.Shown();
    ZuvevDisplaySurfaceGLES& surface = scene->game.Surface();
    EAGLContextSetCurrentAutoRestore context(&surface);
    ApiGLES& api = scene->game.Device().GetApi();
    scene->game.Device().InvalidateState();
    const GLuint program = BaselineProgramGLES(api, kQuadShader);
    if (program == 0)
    {
        state.SkipWithError("the baseline's program did not link");
        return;
    }
    const GLint sampler = api.glGetUniformLocation(program, "_MainTex");
    const GLint premultiply = api.glGetUniformLocation(program, "premultiply");
    GLuint white = 0, buffer = 0;
    const uint32_t whitePixel = 0xFFFFFFFFu;
    api.glGenTextures(1, &white);
    api.glBindTexture(GL_TEXTURE_2D, white);
    api.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &whitePixel);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    api.glGenBuffers(1, &buffer);
    const CapturedFrame& frame = scene->captured;
    const GLsizei stride = sizeof(StreamVertex);

    // Into the display's own framebuffer: multisampled when the game's quality
    // asks for it (then resolved into the system surface, as the present's
    // preparation resolves the engine's frame), so both draw the same samples.
    auto draw = [&] {
        api.glBindFramebuffer(GL_FRAMEBUFFER, surface.msaaFB != 0 ? surface.msaaFB : surface.systemFB);
        api.glViewport(0, 0, kWidth, kHeight);
        api.glDisable(GL_SCISSOR_TEST);
        api.glDisable(GL_CULL_FACE);
        api.glDisable(GL_DEPTH_TEST);
        api.glDepthMask(GL_FALSE);
        api.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        api.glClearColor(frame.clear[0], frame.clear[1], frame.clear[2], frame.clear[3]);
        api.glClear(GL_COLOR_BUFFER_BIT);
        api.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        api.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.vertices.size() * sizeof(StreamVertex)), frame.vertices.data(), GL_STREAM_DRAW);
        api.glUseProgram(program);
        api.glUniform1i(sampler, 0);
        api.glActiveTexture(GL_TEXTURE0);
        api.glEnableVertexAttribArray(0);
        api.glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(StreamVertex, x)));
        api.glEnableVertexAttribArray(1);
        api.glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(StreamVertex, r)));
        api.glEnableVertexAttribArray(3);
        api.glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(StreamVertex, u)));
        for (const DrawRun& run : frame.runs)
        {
            api.glBindTexture(GL_TEXTURE_2D, run.texture != 0 ? run.texture : white);
            if (run.blend)
            {
                api.glEnable(GL_BLEND);
                api.glBlendFuncSeparate(GLenum(run.srcRGB), GLenum(run.dstRGB), GLenum(run.srcAlpha), GLenum(run.dstAlpha));
            }
            else
                api.glDisable(GL_BLEND);
            api.glUniform1i(premultiply, run.premultiply ? 1 : 0);
            api.glDrawArrays(GL_TRIANGLES, run.first, run.count);
        }
        if (surface.msaaFB != 0)
        {
            api.glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.msaaFB);
            api.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface.systemFB);
            api.glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // The same present as the engine's frame: the system surface shown.
        PresentGLES(&surface);
        api.glFinish();
    };

    draw();
    const double differing = DifferingShare(engineFrame, scene->game.Shown());
    for (auto _ : state)
        draw();
    api.glDisableVertexAttribArray(0);
    api.glDisableVertexAttribArray(1);
    api.glDisableVertexAttribArray(3);
    api.glDeleteBuffers(1, &buffer);
    api.glDeleteTextures(1, &white);
    api.glDeleteProgram(program);
    scene->game.Device().InvalidateState();
    state.counters["runs"] = double(frame.runs.size());
    state.counters["samples"] = double(std::max(1, int(surface.sampleCount)));
    state.counters["differing_pixel_share"] = differing;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GameSceneFrame_Baseline)->Unit(benchmark::kMicrosecond);
