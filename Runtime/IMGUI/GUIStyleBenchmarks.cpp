// GUIStyle.CalcSize from script code for 100 contents with an image and
// padding, against GUIStyle::CalcSize on the native record for the same
// contents: what the script side's wrapper, its internal call and the
// content conversion add to the measuring. Textures on the recording device.
#include <benchmark/benchmark.h>

#include <vector>

#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/RectOffset.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "EngineScriptingAPI/Rendering/Texture.h"
#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/GfxDevice/Testing/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/IMGUI/IMGUIUtils.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
    const int kContents = 100;

    struct CalcSizeFixture
    {
        RecordingGfxDevice device;
        std::vector<Texture2D*> textures;
        std::vector<ZuvevEngine::GUIContent*> contents;
        ZuvevEngine::GUIStyle* style = nullptr;

        CalcSizeFixture()
        {
            EngineScriptingAPIBench::StartEngineAssemblyOnce({});
            SetGfxDevice(&device);
            InitializeIMGUIModule();
            style = Vu2Rid::New<ZuvevEngine::GUIStyle>();
            vu2rid_gchandle_new(reinterpret_cast<Vu2RidObject*>(style), false);  // kept for the process
            ZuvevEngine::RectOffset* padding = style->get_padding();
            padding->set_left(4);
            padding->set_right(4);
            padding->set_top(2);
            padding->set_bottom(2);
            for (int i = 0; i < kContents; ++i)
            {
                Texture2D* texture = CreateObjectFromCode<Texture2D>();
                texture->InitTexture(8 + i % 32, 8 + i % 16, kTexFormatRGBA32, 0, 1, -1, 0);
                textures.push_back(texture);
                ZuvevEngine::GUIContent* content = Vu2Rid::New<ZuvevEngine::GUIContent>();
                vu2rid_gchandle_new(reinterpret_cast<Vu2RidObject*>(content), false);
                content->set_image(static_cast<ZuvevEngine::Texture*>(reinterpret_cast<System::Object*>(Scripting::ScriptingWrapperFor(texture))));
                contents.push_back(content);
            }
        }
    };

    // Made once per process and kept.
    CalcSizeFixture& Fixture()
    {
        static CalcSizeFixture* s_Fixture = new CalcSizeFixture();
        return *s_Fixture;
    }

    void BM_GUIStyleCalcSize(benchmark::State& state)
    {
        CalcSizeFixture& fixture = Fixture();
        GUIStatePushDisplayIndex(0);
        for (auto _ : state)
            for (ZuvevEngine::GUIContent* content : fixture.contents)
                benchmark::DoNotOptimize(fixture.style->CalcSize(content));
        GUIStatePopDisplayIndex();
        const ZuvevEngine::Vector2 size = fixture.style->CalcSize(fixture.contents[1]);
        if (size.x != 9 + 8 || size.y != 9 + 4)
            state.SkipWithError("the script-side size is not the image's plus padding");
        state.SetItemsProcessed(state.iterations() * kContents);
    }
    BENCHMARK(BM_GUIStyleCalcSize);

    // The native record measures the same contents, converted beforehand.
    void BM_GUIStyleCalcSize_Baseline(benchmark::State& state)
    {
        CalcSizeFixture& fixture = Fixture();
        const ::GUIStyle& style = *static_cast<const ::GUIStyle*>(fixture.style->m_NativePtr);
        std::vector<GUIContent> contents(kContents);
        for (int i = 0; i < kContents; ++i)
            contents[i].m_Image = fixture.textures[i];
        const GUIState& gui = GetSpecificGUIState(0);
        for (auto _ : state)
            for (const GUIContent& content : contents)
                benchmark::DoNotOptimize(style.CalcSize(gui, content));
        state.SetItemsProcessed(state.iterations() * kContents);
    }
    BENCHMARK(BM_GUIStyleCalcSize_Baseline);
}
