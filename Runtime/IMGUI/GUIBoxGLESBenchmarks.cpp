// BM_GUIBoxRepaint: one repaint pass of an OnGUI body drawing 200 GUI.Box
// from script code with a box style (a 4 x 4 background with 1-pixel
// borders, no text) into a 256 x 256 target on the machine's driver,
// glFinish. Baseline: the same 200 nine-slices through DrawGUITexture with
// the same material and clip matrix, called directly, glFinish.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUI.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/RectOffset.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/Testing/BenchmarkDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/Testing/TestContextGLES.h"
#include "Runtime/Graphics/RenderersGLESTestFixture.h"
#include "Runtime/Graphics/ScreenClearShaderTestSupport.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/IMGUI/IMGUIUtils.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    const int kTargetSize = 256;
    const int kBoxes = 200;
    const char* const kGUIShaders[] = { "Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader" };

    struct Bench
    {
        GfxDeviceGLES* device = nullptr;
        GLuint framebuffer = 0;
        GLuint targetTexture = 0;
        TestScreenManager screen{ kTargetSize, kTargetSize };
        ScopedScreenClearShader* resources = nullptr;
        Texture2D* background = nullptr;
        ZuvevEngine::GUIStyle* style = nullptr;
        ObjectGUIState object;
        std::vector<ZuvevEngine::Rect> rects;
        bool ready = false;
    };

    Bench* GetBench(benchmark::State& state)
    {
        if (!GetTestContextGLES().valid)
        {
            state.SkipWithError("no OpenGL ES context on this machine");
            return nullptr;
        }
        static Bench* bench = []() {
            Bench* made = new Bench();
            EngineScriptingAPIBench::StartEngineAssemblyOnce({});
            TextureIdMap::Initialize();
            made->device = CreateBenchmarkDeviceGLES(kTargetSize, made->framebuffer, made->targetTexture);
            DadedoRoz::InitDadedoRoz();
            SetScreenManager(&made->screen);
            made->resources = new ScopedScreenClearShader(false);
            for (const char* name : kGUIShaders)
            {
                const int id = GetBuiltinResourceManager().GetResourceInstanceID(Shader::GetClassIDStatic(), name);
                Shader* shader = static_cast<Shader*>(Object::Produce(Shader::GetClassIDStatic(), id, kMemBaseObject, kCreateObjectDefault));
                BuiltShaderSource built;
                if (id == 0 || shader == nullptr || !BuildShaderSource(ReadSourceFile(std::string("Tools/BuiltinResources/Shaders/") + name), built))
                    return made;
                ShaderAssetLayout layout(built, built.name);
                ReadStoredLayoutInto(*shader, layout);
                shader->AwakeFromLoad(kDidLoadFromDisk);
            }
            InitializeIMGUIModule();

            made->background = CreateObjectFromCode<Texture2D>();
            made->background->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 1, 0);
            for (int i = 0; i < 16; ++i)
                made->background->SetPixel(0, i % 4, i / 4, ColorRGBAf(0.2F + 0.05F * i, 0.6F, 0.8F, 1.0F));
            made->background->SetFilterMode(0);
            made->background->Apply(false, false);

            made->style = Vu2Rid::New<ZuvevEngine::GUIStyle>();
            vu2rid_gchandle_new(reinterpret_cast<Vu2RidObject*>(made->style), false);  // kept for the process
            made->style->get_normal()->set_background(
                static_cast<ZuvevEngine::Texture2D*>(reinterpret_cast<System::Object*>(Scripting::ScriptingWrapperFor(made->background))));
            ZuvevEngine::RectOffset* border = made->style->get_border();
            border->set_left(1);
            border->set_right(1);
            border->set_top(1);
            border->set_bottom(1);
            uint32_t seed = 12345;
            auto next = [&seed]() {
                seed = seed * 1664525u + 1013904223u;
                return (float)(seed >> 8) / (float)(1u << 24);
            };
            for (int i = 0; i < kBoxes; ++i)
                made->rects.push_back(ZuvevEngine::Rect(next() * (kTargetSize - 32), next() * (kTargetSize - 32), 16 + next() * 16, 16 + next() * 16));
            ZuvevEngine::Event::Internal_MakeMasterEventCurrent(0);
            made->ready = GetGUIBlendMaterial() != nullptr;
            return made;
        }();
        if (!bench->ready)
        {
            state.SkipWithError("the GUI shaders did not build");
            return nullptr;
        }
        return bench;
    }

    // Pixels of the target that are not the black clear colour.
    long DrawnPixels(Bench& bench)
    {
        ApiGLES& api = bench.device->GetApi();
        api.BindFramebuffer(gl::kReadFramebuffer, bench.framebuffer);
        std::vector<unsigned char> pixels((size_t)kTargetSize * kTargetSize * 4);
        api.glReadPixels(0, 0, kTargetSize, kTargetSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        long drawn = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            drawn += pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0;
        return drawn;
    }

    // What each side drew last; the pair must agree.
    long s_Drawn[2] = { -1, -1 };

    void BeginFrame(Bench& bench)
    {
        BeginOpaqueFrameGLES(*bench.device, kTargetSize);
        bench.device->Clear(1, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    }
}

static void BM_GUIBoxRepaint(benchmark::State& state)
{
    Bench* bench = GetBench(state);
    if (bench == nullptr)
        return;
    GUIState& gui = GetSpecificGUIState(0);
    ZuvevEngine::GUIContent::Cctor();
    for (auto _ : state)
    {
        BeginFrame(*bench);
        GUIStatePushDisplayIndex(0);
        InputEvent& event = gui.GetCurrentEvent();
        event.type = IMGUI::kRepaint;
        event.mousePosition = Vector2f(-100, -100);
        gui.m_GUIClipState.BeginOnGUI(event);
        gui.BeginOnGUI(bench->object);
        gui.m_OnGUIDepth = 1;
        for (const ZuvevEngine::Rect& rect : bench->rects)
            ZuvevEngine::GUI::Box(rect, ZuvevEngine::GUIContent::none, bench->style);
        gui.m_OnGUIDepth = 0;
        gui.EndOnGUI();
        gui.m_GUIClipState.EndOnGUI(event);
        GUIStatePopDisplayIndex();
        bench->device->GetApi().glFinish();
    }
    s_Drawn[0] = DrawnPixels(*bench);
    if (s_Drawn[0] < kBoxes * 16 || (s_Drawn[1] >= 0 && s_Drawn[0] != s_Drawn[1]))
        state.SkipWithError("the boxes' pixels are not the baseline's");
    state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_GUIBoxRepaint);

static void BM_GUIBoxRepaint_Baseline(benchmark::State& state)
{
    Bench* bench = GetBench(state);
    if (bench == nullptr)
        return;
    GUIState& gui = GetSpecificGUIState(0);
    Zuvev::Material* material = GetGUIBlendMaterial();
    const ColorRGBA32 white(255, 255, 255, 255);
    for (auto _ : state)
    {
        BeginFrame(*bench);
        InputEvent& event = gui.GetCurrentEvent();
        event.type = IMGUI::kRepaint;
        gui.m_GUIClipState.BeginOnGUI(event);
        SetGUIClipRect(gui.m_GUIClipState.GetVisibleRect());
        for (const ZuvevEngine::Rect& rect : bench->rects)
        {
            // The style's snapping to whole pixels.
            const float x0 = std::floor(rect.x + 0.5f), y0 = std::floor(rect.y + 0.5f);
            const float x1 = std::floor(rect.x + rect.width + 0.5f), y1 = std::floor(rect.y + rect.height + 0.5f);
            DrawGUITexture(Rectf(x0, y0, x1 - x0, y1 - y0), bench->background, 1, 1, 1, 1, white, material);
        }
        gui.m_GUIClipState.EndOnGUI(event);
        bench->device->GetApi().glFinish();
    }
    s_Drawn[1] = DrawnPixels(*bench);
    if (s_Drawn[1] < kBoxes * 16 || (s_Drawn[0] >= 0 && s_Drawn[0] != s_Drawn[1]))
        state.SkipWithError("the baseline's pixels are not the boxes'");
    state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_GUIBoxRepaint_Baseline);
