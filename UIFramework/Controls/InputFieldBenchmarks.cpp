// One frame of a focused single-line alphanumeric field of 200 characters
// into which one character was typed on the headless keyboard: the late
// update compares the keyboard's text, copies and validates it character by
// character and fires the value event; the label update lays the whole text
// out in the field's generator, fits the visible range to the caret at the
// end and cuts the text; the canvas update rebuilds the label (its own
// generation of the cut text) and the caret. The untimed part of each
// iteration takes the last character back and types the other of two, so
// every frame sees a changed last character.
//
// The baseline does in C++ what the frame must do at least: the same
// per-character check into a new text, the same two generations through the
// engine's scripting text generator called directly (the whole text with
// out-of-bounds generation, then the cut text in the label's rectangle),
// and the same fit of the range over the first generation's widths.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "Classes/UI/KeyboardTestSupport.h"
#include "EngineScriptingAPI/Events/ZuvevAction.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "Platform/Application/RunLoop.h"
#include "Platform/TextInput/TextInput.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/TextRendering/ScriptingTextGenerator.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "Runtime/UI/Testing/CanvasRenderMode.h"
#include "Runtime/Utilities/UTF8.h"
#include "UIFramework/Controls/InputField.h"
#include "UIFramework/EventSystem/EventSystem.h"
#include "UIFramework/UIFrameworkBenchmarkSupport.h"

namespace
{
    namespace CT = ZuvevEngine::UI;
    using ZuvevEngine::Vector2;

    constexpr int kLength = 200;
    constexpr int kFontSize = 16;
    constexpr float kWidth = 200.0F;
    constexpr float kHeight = 30.0F;

    struct KeyboardFrameBench
    {
        CT::InputField* field = nullptr;
        GraphicsTests::ValueListener* listener = nullptr;
        TextRenderingPrivate::Font* font = nullptr;
        display::View* glView = nullptr;
        std::u16string start;  // the 199 characters before the typed one
    };

    // The field focused with 199 characters, the keyboard up over them.
    KeyboardFrameBench& GetBench()
    {
        static KeyboardFrameBench bench = [] {
            UIFrameworkTest::StartBenchmarkRuntimeOnce();
            g_ViewInfo = ViewInfo();
            InitScreenManager();
            ViewInfo_OnViewResized(640, 1136, 1);
            SetManagerPtrInContext(ManagerContext::kInputManager,
                                   Object::Produce(InputManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            KeyboardFrameBench made;
            made.glView = new display::View({0, 0, 320, 568}, display::View::kRendering);
            KeyboardTestSupport::Install(*made.glView);
            made.font = &FontTest::MakeDynamicFont(kFontSize);

            auto* canvasObject = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Canvas"));
            canvasObject->AddComponent<ZuvevEngine::RectTransform>();
            SetCanvasRenderModeForTests(canvasObject->AddComponent<ZuvevEngine::Canvas>()->GetInstanceID(), 0);
            Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("EventSystem"))->AddComponent<ZuvevEngine::EventSystems::EventSystem>();

            auto* fieldObject = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Field"));
            fieldObject->get_transform()->SetParent(canvasObject->get_transform(), false);
            fieldObject->AddComponent<ZuvevEngine::RectTransform>()->set_sizeDelta(Vector2(kWidth, kHeight));
            auto* textObject = Vu2Rid::New<ZuvevEngine::GameObject>(Vu2Rid::NewString("Text"));
            textObject->get_transform()->SetParent(fieldObject->get_transform(), false);
            ZuvevEngine::RectTransform* textRect = textObject->AddComponent<ZuvevEngine::RectTransform>();
            textRect->set_anchorMin(Vector2(0.0F, 0.0F));
            textRect->set_anchorMax(Vector2(1.0F, 1.0F));
            textRect->set_sizeDelta(Vector2(0.0F, 0.0F));
            CT::Text* label = textObject->AddComponent<CT::Text>();
            label->set_font(reinterpret_cast<ZuvevEngine::Font*>(Scripting::ScriptingWrapperFor(made.font)));
            label->set_fontSize(kFontSize);
            label->set_supportRichText(false);
            label->set_horizontalOverflow(ZuvevEngine::HorizontalWrapMode::Overflow);

            fieldObject->SetActive(false);
            made.field = fieldObject->AddComponent<CT::InputField>();
            made.field->m_TextComponent = label;
            made.field->set_contentType(CT::InputField::ContentType::Alphanumeric);
            made.field->set_shouldHideMobileInput(true);
            for (int i = 0; i < kLength - 1; ++i)
                made.start.push_back(static_cast<char16_t>(u'a' + i % 26));
            made.field->m_Text = System::String::New(made.start);
            fieldObject->SetActive(true);
            made.listener = fieldObject->AddComponent<GraphicsTests::ValueListener>();
            made.field->get_onValueChanged()->AddListener(
                Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<System::String*>, &GraphicsTests::ValueListener::CountString>(made.listener));

            made.field->ActivateInputField();
            made.field->LateUpdate();
            iphone::DeliverZuvevUIEvents();
            app::RunLoop::Main().RunOnce();
            gPlayerLoopCallbacks.UpdateCanvasRectTransform();
            gPlayerLoopCallbacks.WillRenderCanvases();
            return made;
        }();
        return bench;
    }

    // The untimed step: the last character back, the next one typed.
    void TypeNext(int64_t iteration)
    {
        if (iteration > 0)
            textinput::DeleteBackward();
        textinput::TypeText((iteration & 1) != 0 ? "y" : "x");
    }
}

static void BM_InputFieldKeyboardFrame(benchmark::State& state)
{
    KeyboardFrameBench& bench = GetBench();
    if (!bench.field->get_isFocused() || textinput::FirstResponder() == nullptr)
    {
        state.SkipWithError("the field is not focused with the keyboard up");
        return;
    }
    const int32_t heard = bench.listener->m_Heard;
    int64_t iterations = 0;
    for (auto _ : state)
    {
        TypeNext(iterations);
        const auto start = std::chrono::steady_clock::now();
        bench.field->LateUpdate();
        gPlayerLoopCallbacks.WillRenderCanvases();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ++iterations;
    }
    if (bench.listener->m_Heard - heard != iterations || bench.field->m_Text->get_Length() != kLength)
        state.SkipWithError("the frame did not take the typed character once per iteration");
    // Back to the start for a repeated run.
    textinput::DeleteBackward();
    bench.field->LateUpdate();
}
BENCHMARK(BM_InputFieldKeyboardFrame)->UseManualTime();

static void BM_InputFieldKeyboardFrame_Baseline(benchmark::State& state)
{
    KeyboardFrameBench& bench = GetBench();
    TextRenderingPrivate::ScriptingTextGenerator whole;
    TextRenderingPrivate::ScriptingTextGenerator visible;
    const ColorRGBA32 black(50, 50, 50, 255);
    std::u16string typed = bench.start;
    typed.push_back(u'x');
    std::u16string kept;
    kept.reserve(kLength);
    std::u16string cut;
    cut.reserve(kLength);
    int64_t iterations = 0;
    int drawStart = 0;
    for (auto _ : state)
    {
        typed.back() = (iterations & 1) != 0 ? u'y' : u'x';
        const auto start = std::chrono::steady_clock::now();
        kept.clear();
        for (char16_t c : typed)
        {
            const bool letterOrDigit = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
            if (letterOrDigit)
                kept.push_back(c);
        }
        UTF16String text;
        text.BorrowString(reinterpret_cast<const uint16_t*>(kept.data()), static_cast<int>(kept.size()));
        whole.GetStringRenderInfo(text, bench.font, black, kFontSize, 1.0F, 1.0F, 0, false, false, 0, 0, 0, 1, false, 0,
                                  Vector2f(kWidth, kHeight), Vector2f(0.5F, 0.5F), true, false);
        // The caret at the end: characters fit leftward while they stay within the width.
        const int caret = static_cast<int>(kept.size());
        float width = 0.0F;
        for (drawStart = caret - 1; drawStart >= 0; --drawStart)
        {
            const float w = whole.m_Characters[drawStart].charWidth;
            if (width + w > kWidth)
                break;
            width += w;
        }
        ++drawStart;
        cut.assign(kept, static_cast<size_t>(drawStart), std::u16string::npos);
        UTF16String shown;
        shown.BorrowString(reinterpret_cast<const uint16_t*>(cut.data()), static_cast<int>(cut.size()));
        visible.GetStringRenderInfo(shown, bench.font, black, kFontSize, 1.0F, 1.0F, 0, false, false, 0, 0, 0, 1, false, 0,
                                    Vector2f(kWidth, kHeight), Vector2f(0.5F, 0.5F), false, false);
        benchmark::DoNotOptimize(visible.m_Vertices.data());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ++iterations;
    }
    if (drawStart <= 0 || visible.GetVertexCount() == 0)
        state.SkipWithError("the range fit or the generation did not happen");
}
BENCHMARK(BM_InputFieldKeyboardFrame_Baseline)->UseManualTime();
