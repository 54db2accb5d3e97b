// A tap through a whole canvas, frame by frame as the player runs it: the
// shell's touches, input processing, the canvases' rect transforms, the
// scripts (recorders before and after the event system), the rect transforms
// again and the canvas update. Three buttons over a background that takes no
// hits, on a 640 x 1136-pixel screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Events/PersistentCall.h"
#include "EngineScriptingAPI/Text/Font.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/ScopedLocalIDTable.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/TextRendering/Testing/FontTestSupport.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "UIFramework/Controls/Button.h"
#include "UIFramework/Controls/DropdownTestScene.h"
#include "UIFramework/EventSystem/InputModuleTestSupport.h"
#include "UIFramework/Graphics/GraphicRaycaster.h"
#include "UIFramework/Graphics/Image.h"
#include "UIFramework/StoredSceneTestSupport.h"
#include "Runtime/UI/CanvasTestSupport.h"
#include "Runtime/UI/Testing/CanvasRenderMode.h"

namespace InputModuleTests
{
    namespace CT = ZuvevEngine::UI;
    namespace ES = ZuvevEngine::EventSystems;
    using ZuvevEngine::GameObject;
    using ZuvevEngine::Vector2;
    using State = CT::Selectable::SelectionState;

    constexpr float kOnA = 550.0F, kOpen = 700.0F, kOnB = 350.0F, kOnC = 150.0F;

    class TapTest : public InputModuleTest
    {
    protected:
        void SetUp() override
        {
            InputModuleTest::SetUp();
            SetExecutionOrder("EarlyOverRecorder", -100);
            SetExecutionOrder("LateOverRecorder", 100);
            EarlyOverRecorder::s_Last = OverReading();
            LateOverRecorder::s_Last = OverReading();
        }
        void TearDown() override
        {
            DestroyMade();
            for (int id : m_Loaded)
                if (::Object* object = ::Object::IDToPointer(id))
                    DestroyObjectHighLevel(object, true);
            if (auto* font = dynamic_cast<TextRenderingPrivate::Font*>(::Object::IDToPointer(m_FontID)))
                FontTest::DestroyFont(*font);
            InputModuleTest::TearDown();
        }

        static void SetExecutionOrder(const char* className, int order)
        {
            ScriptingClassPtr klass = scripting_class_from_fullname("", "InputModuleTests", className);
            MonoScript* script = MonoScriptManager::FindRuntimeScript(klass);
            if (script == nullptr)
                script = CreateMonoScriptFromScriptingType(klass);
            ASSERT_NE(nullptr, script) << className;
            script->SetExecutionOrder(order);
        }

        // A rect under parent over screen pixels x0..x1, y0..y1 (the canvas covers the screen at scale 1).
        static void Place(ZuvevEngine::RectTransform* rect, float x0, float y0, float x1, float y1)
        {
            rect->set_anchorMin(Vector2(0.0F, 0.0F));
            rect->set_anchorMax(Vector2(0.0F, 0.0F));
            rect->set_pivot(Vector2(0.0F, 0.0F));
            rect->set_sizeDelta(Vector2(x1 - x0, y1 - y0));
            rect->set_anchoredPosition(Vector2(x0, y0));
        }
        static void Stretch(ZuvevEngine::RectTransform* rect)
        {
            rect->set_anchorMin(Vector2(0.0F, 0.0F));
            rect->set_anchorMax(Vector2(1.0F, 1.0F));
            rect->set_sizeDelta(Vector2(0.0F, 0.0F));
        }
        CT::Button* MakeButton(const char* name, float y0, float y1)
        {
            GameObject* go = Make(name, m_Canvas);
            Place(go->AddComponent<ZuvevEngine::RectTransform>(), 220.0F, y0, 420.0F, y1);
            go->AddComponent<CT::Image>();
            // The handler after the button: the button's stored call names a
            // script component that the scene stores later.
            CT::Button* button = go->AddComponent<CT::Button>();
            TapCounter* counter = go->AddComponent<TapCounter>();
            if (m_StoredListeners)
            {
                // What the scene stores: a record naming the handler on the button's object.
                auto* call = Vu2Rid::New<ZuvevEngine::Events::PersistentCall>();
                call->m_Target = counter;
                call->m_MethodName = Vu2Rid::NewString("OnTap");
                call->m_Mode = ZuvevEngine::Events::PersistentListenerMode::NoArgument;
                call->m_CallState = ZuvevEngine::Events::ZuvevEventCallState::RuntimeOnly;
                button->get_onClick()->m_PersistentCalls->m_Calls->Add(call);
            }
            else
                button->get_onClick()->AddListener(Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<>, &TapCounter::OnTap>(counter));
            return button;
        }
        UI::CanvasRenderer& LabelRenderer()
        {
            return *static_cast<UI::CanvasRenderer*>(::Object::IDToPointer(m_Label->get_canvasRenderer()->GetInstanceID()));
        }
        static int Taps(CT::Button* button) { return button->GetComponent<TapCounter>()->m_Taps; }

        ZuvevEngine::Font* MakeFont()
        {
            TextRenderingPrivate::Font* font = &FontTest::MakeBakedFont(u"Tapped0123456789", 16);
            m_FontID = font->GetInstanceID();
            return reinterpret_cast<ZuvevEngine::Font*>(Scripting::ScriptingWrapperFor(font));
        }

        // The canvas with its raycaster, the background, buttons A (with its
        // label), B (navigation none) and C (not interactable), the event
        // system with the standalone module, and the two recorders.
        void BuildScene()
        {
            m_Canvas = Make("Canvas");
            m_Canvas->AddComponent<ZuvevEngine::RectTransform>();
            SetCanvasRenderModeForTests(m_Canvas->AddComponent<ZuvevEngine::Canvas>()->GetInstanceID(), 0);
            m_Canvas->AddComponent<CT::GraphicRaycaster>();
            GameObject* background = Make("Background", m_Canvas);
            Stretch(background->AddComponent<ZuvevEngine::RectTransform>());
            background->AddComponent<CT::Image>()->set_raycastTarget(false);

            m_A = MakeButton("A", 500.0F, 600.0F);
            GameObject* label = Make("Label", m_A->get_gameObject());
            Stretch(label->AddComponent<ZuvevEngine::RectTransform>());
            m_Label = label->AddComponent<CT::Text>();
            m_Label->set_font(MakeFont());
            m_A->GetComponent<TapCounter>()->m_Label = m_Label;

            m_B = MakeButton("B", 300.0F, 400.0F);
            CT::Navigation none = m_B->get_navigation();
            none.set_mode(CT::Navigation::Mode::None);
            m_B->set_navigation(none);
            m_C = MakeButton("C", 100.0F, 200.0F);
            m_C->set_interactable(false);

            GameObject* events = Make("EventSystem");
            events->AddComponent<ES::EventSystem>();
            events->AddComponent<ES::StandaloneInputModule>();
            Make("Early")->AddComponent<EarlyOverRecorder>();
            Make("Late")->AddComponent<LateOverRecorder>();
        }

        // One frame of the player for the UI: input, slot 14, the scripts,
        // slots 14 and 16, the end of the input frame.
        void Frame()
        {
            m_Touches.Deliver(m_Frame, GetTimeSinceStartup(), ZuvevGetGLView(), SendTouchesToEngine);
            ++m_Frame;
            iphone::DeliverZuvevUIEvents();
            ZuvevInputProcess();
            m_Input->ProcessInput();
            gPlayerLoopCallbacks.UpdateCanvasRectTransform();
            RunScriptFrame(*m_Clock, kFrameSeconds);
            gPlayerLoopCallbacks.UpdateCanvasRectTransform();
            gPlayerLoopCallbacks.WillRenderCanvases();
            m_Input->InputEndFrame();
        }

        // A touch step of finger 0 at (x, y): 'B'egin, 'M'ove or 'E'nd.
        void Touch(char step, float y, float x = 320.0F)
        {
            switch (step)
            {
                case 'B': m_Finger = Begin(x, y); break;
                case 'M': Send(m_Finger, ZuvevTouch::kMoved, x, y); break;
                case 'E': Send(m_Finger, ZuvevTouch::kEnded, x, y); break;
                default: break;
            }
        }

        GameObject* EventSystemObject() { return ES::EventSystem::get_current()->get_gameObject(); }
        static GameObject* Find(const char* name) { return GameObject::Find(Vu2Rid::NewString(name)); }

        bool m_StoredListeners = false;
        std::vector<int> m_Loaded;
        GameObject* m_Canvas = nullptr;
        CT::Button* m_A = nullptr;
        CT::Button* m_B = nullptr;
        CT::Button* m_C = nullptr;
        CT::Text* m_Label = nullptr;
        int m_Finger = 0;
        int m_FontID = 0;
    };


    TEST_F(TapTest, FifteenFrames_PressSelects_TheClickComesWithTheRelease_AndTheDataGoesWithIt)
    {
        BuildScene();
        Frame();  // touchless: the depths
        ASSERT_GE(m_A->get_targetGraphic()->get_depth(), 0) << "A is numbered by the canvas update";

        struct Row
        {
            int frame;
            char step;
            float y;
            int a, b, c;
            const char* selected;  // "A" or null
            bool earlyOver, lateOver;
            State state;
        };
        const Row rows[] = {
            {1, 'B', kOnA, 0, 0, 0, "A", false, true, State::Pressed},
            {2, 'M', kOpen, 0, 0, 0, "A", true, false, State::Highlighted},
            {3, 'E', kOpen, 0, 0, 0, "A", false, false, State::Highlighted},
            {4, 'B', kOnA, 0, 0, 0, "A", false, true, State::Pressed},
            {5, 'E', kOnA, 1, 0, 0, "A", true, false, State::Highlighted},
            {6, 'B', kOpen, 1, 0, 0, nullptr, false, false, State::Normal},
            {7, 'E', kOpen, 1, 0, 0, nullptr, false, false, State::Normal},
            {8, 'B', kOnB, 1, 0, 0, nullptr, false, true, State::Normal},
            {9, 'E', kOnB, 1, 1, 0, nullptr, true, false, State::Normal},
            {10, 'B', kOnC, 1, 1, 0, nullptr, false, true, State::Normal},
            {11, 'E', kOnC, 1, 1, 0, nullptr, true, false, State::Normal},
        };
        for (const Row& row : rows)
        {
            SCOPED_TRACE("frame " + std::to_string(row.frame));
            Touch(row.step, row.y);
            Frame();
            EXPECT_EQ(row.a, Taps(m_A));
            EXPECT_EQ(row.b, Taps(m_B));
            EXPECT_EQ(row.c, Taps(m_C));
            GameObject* selected = row.selected != nullptr ? m_A->get_gameObject() : nullptr;
            EXPECT_EQ(selected, LateOverRecorder::s_Last.selected);
            EXPECT_EQ(row.earlyOver, EarlyOverRecorder::s_Last.over);
            EXPECT_EQ(row.lateOver, LateOverRecorder::s_Last.over);
            EXPECT_EQ(row.state, m_A->get_currentSelectionState());
            if (row.frame == 5)
            {
                EXPECT_EQ(u"Tapped 1", m_Label->get_text()->View());
                EXPECT_EQ(32u, UITest::ReadRendererMesh(LabelRenderer()).positions.size()) << "rebuilt by this frame's canvas update";
            }
        }

        // On A, off, back on, and the release on A clicks in that frame only.
        const char steps[] = {'B', 'M', 'M', 'E'};
        const float ys[] = {kOnA, kOpen, kOnA, kOnA};
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE("frame " + std::to_string(12 + i));
            Touch(steps[i], ys[i]);
            Frame();
            EXPECT_EQ(i < 3 ? 1 : 2, Taps(m_A));
        }
        EXPECT_EQ(m_A->get_gameObject(), LateOverRecorder::s_Last.selected);
        EXPECT_EQ(State::Highlighted, m_A->get_currentSelectionState());
        EXPECT_EQ(u"Tapped 2", m_Label->get_text()->View());
    }
}

namespace InputModuleTests
{
    // A press makes the finger's pointer data and a state change its colour
    // tween; frames between them make nothing.
    TEST_F(TapTest, SteadyFrames_ATouchHeldOrMovingOnA_AllocateNoManagedMemory)
    {
        BuildScene();
        Frame();
        Touch('B', kOnA);
        Frame();
        // Past the press's colour fade (0.1 s).
        for (int i = 0; i < 8; ++i)
        {
            Touch('M', kOnA, 300.0F + 5.0F * static_cast<float>(i));
            Frame();
        }
        ASSERT_EQ(State::Pressed, m_A->get_currentSelectionState());

        uint64_t before = vu2rid_gc_allocation_count();
        for (int i = 0; i < 5; ++i)
            Frame();
        EXPECT_EQ(before, vu2rid_gc_allocation_count()) << "held";
        before = vu2rid_gc_allocation_count();
        for (int i = 0; i < 5; ++i)
        {
            Touch('M', kOnA + static_cast<float>(i), 330.0F - 5.0F * static_cast<float>(i));
            Frame();
        }
        EXPECT_EQ(before, vu2rid_gc_allocation_count()) << "moving";
        EXPECT_EQ(State::Pressed, m_A->get_currentSelectionState());
        Touch('E', kOnA);
        Frame();
        EXPECT_EQ(1, Taps(m_A));
    }
}

namespace InputModuleTests
{
    // The scene of the tap, written by the data writer (script fields through
    // the field serializer, A's click as a stored call naming its handler),
    // read back into new objects and woken as a load wakes them; a tap on A
    // calls the handler once.
    TEST_F(TapTest, TheWrittenScene_LoadsAndATapOnACallsItsStoredHandlerOnce)
    {
        m_StoredListeners = true;
        BuildScene();
        std::vector<::Object*> objects;
        for (GameObject* root : {m_Canvas, EventSystemObject(), Find("Early"), Find("Late")})
            UIFrameworkTest::StoredScene::Collect(*static_cast<Zuvev::GameObject*>(::Object::IDToPointer(root->GetInstanceID())), objects);
        const auto localOf = [&](int instanceID) {
            return static_cast<int>(std::find(objects.begin(), objects.end(), ::Object::IDToPointer(instanceID)) - objects.begin()) + 1;
        };
        const int aCounterLocal = localOf(m_A->GetComponent<TapCounter>()->GetInstanceID());
        ASSERT_LT(localOf(m_A->GetInstanceID()), aCounterLocal) << "the handler is stored, and read, after the button";

        UIFrameworkTest::StoredScene scene;
        ASSERT_TRUE(scene.Write(objects)) << scene.Error();
        DestroyMade();
        std::vector<::Object*> loaded;
        ASSERT_TRUE(scene.Read(loaded)) << scene.Error();
        for (::Object* object : loaded)
            if (auto* go = dynamic_cast<Zuvev::GameObject*>(object); go != nullptr && go->GetComponentTransform().GetParent() == nullptr)
                m_Loaded.push_back(go->GetInstanceID());

        auto* counter = static_cast<TapCounter*>(static_cast<MonoBehaviour*>(loaded[static_cast<size_t>(aCounterLocal - 1)])->GetInstance());
        ASSERT_NE(nullptr, counter);
        EXPECT_EQ(0, counter->m_Taps);
        Frame();
        Touch('B', kOnA);
        Frame();
        EXPECT_EQ(0, counter->m_Taps) << "never on the press";
        Touch('E', kOnA);
        Frame();
        EXPECT_EQ(1, counter->m_Taps);
        Touch('B', kOnB);
        Frame();
        Touch('E', kOnB);
        Frame();
        EXPECT_EQ(1, counter->m_Taps) << "B has its own handler";
    }
}

namespace InputModuleTests
{
    // A dropdown of three options built in code on the canvas with its
    // raycaster: a tap on the caption opens and fades in the list, a tap on
    // the third item chooses it (once), shows it and destroys the list 0.15 s
    // later; opened again, a tap beside the list hits the blocker and closes
    // it without a change.
    TEST_F(TapTest, ADropdownTappedEndToEnd_OpensChoosesAndClosesThroughItsBlocker)
    {
        m_Canvas = Make("Canvas");
        m_Canvas->AddComponent<ZuvevEngine::RectTransform>();
        SetCanvasRenderModeForTests(m_Canvas->AddComponent<ZuvevEngine::Canvas>()->GetInstanceID(), 0);
        m_Canvas->AddComponent<CT::GraphicRaycaster>();
        UIFrameworkTest::DropdownScene scene =
            UIFrameworkTest::BuildDropdown([this](const char* name, GameObject* under) { return Make(name, under); }, m_Canvas, 220.0F, 800.0F);
        TapCounter* counter = scene.dropdown->get_gameObject()->AddComponent<TapCounter>();
        scene.dropdown->get_onValueChanged()->AddListener(
            Vu2Rid::NewDelegate<ZuvevEngine::Events::ZuvevAction<int32_t>, &TapCounter::OnChoice>(counter));
        GameObject* events = Make("EventSystem");
        events->AddComponent<ES::EventSystem>();
        events->AddComponent<ES::StandaloneInputModule>();
        const auto tap = [&](float x, float y) {
            Touch('B', y, x);
            Frame();
            Touch('E', y, x);
            Frame();
        };
        const auto alpha = [&] { return scene.dropdown->m_Dropdown->GetComponent<ZuvevEngine::CanvasGroup>()->get_alpha(); };
        Frame();

        tap(320.0F, 820.0F);
        ASSERT_TRUE(scene.dropdown->m_Dropdown) << "open";
        float opening = alpha();
        EXPECT_LT(opening, 1.0F);
        for (int i = 0; i < 8; ++i)
            Frame();
        EXPECT_EQ(1.0F, alpha()) << "faded in from " << opening;

        GameObject* list = scene.dropdown->m_Dropdown.Get();
        tap(320.0F, 748.0F);
        EXPECT_EQ(2, scene.dropdown->get_value());
        EXPECT_EQ(1, counter->m_Taps);
        EXPECT_EQ(2, counter->m_Choice);
        EXPECT_EQ(u"Blue", scene.caption->get_text()->View());
        EXPECT_FALSE(scene.dropdown->m_Blocker);
        for (int i = 0; i < 8; ++i)
            Frame();
        EXPECT_FALSE(ZuvevEngine::ObjectRef<GameObject>(list)) << "destroyed 0.15 s after the choice";

        tap(320.0F, 820.0F);
        ASSERT_TRUE(scene.dropdown->m_Dropdown) << "open again";
        ASSERT_TRUE(scene.dropdown->m_Blocker);
        tap(100.0F, 300.0F);
        EXPECT_FALSE(scene.dropdown->m_Blocker) << "the blocker took the tap and closed the list";
        for (int i = 0; i < 9; ++i)
            Frame();
        EXPECT_FALSE(scene.dropdown->m_Dropdown);
        EXPECT_EQ(2, scene.dropdown->get_value());
        EXPECT_EQ(1, counter->m_Taps);
    }
}
