// A scene of layout components written by the data writer, with the
// groups' alignment and the trigger's entries under their former names, and
// read back: its first frame lays out as the same scene built in code does,
// and a tap on the event trigger's object calls its stored handler once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Events/PersistentCall.h"
#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "UIFramework/EventSystem/EventTrigger.h"
#include "UIFramework/EventSystem/InputModuleTestSupport.h"
#include "UIFramework/Graphics/GraphicRaycaster.h"
#include "UIFramework/Graphics/Image.h"
#include "UIFramework/Layout/AspectRatioFitter.h"
#include "UIFramework/Layout/CanvasScaler.h"
#include "UIFramework/Layout/ContentSizeFitter.h"
#include "UIFramework/Layout/GridLayoutGroup.h"
#include "UIFramework/Layout/HorizontalOrVerticalLayoutGroup.h"
#include "UIFramework/Layout/LayoutElement.h"
#include "UIFramework/StoredFieldsTestSupport.h"
#include "UIFramework/StoredSceneTestSupport.h"
#include "Runtime/UI/Testing/CanvasRenderMode.h"

namespace InputModuleTests
{
    namespace CT = ZuvevEngine::UI;
    using ZuvevEngine::GameObject;
    using ZuvevEngine::RectTransform;
    using ZuvevEngine::Vector2;

    class StoredLayoutTest : public InputModuleTest
    {
    protected:
        void TearDown() override
        {
            DestroyMade();
            for (int id : m_Loaded)
                if (::Object* object = ::Object::IDToPointer(id))
                    DestroyObjectHighLevel(object, true);
            InputModuleTest::TearDown();
        }

        // A rect under parent at (x, y) from its parent's lower-left corner, w x h.
        RectTransform* MakeRect(const char* name, GameObject* parent, float x, float y, float w, float h)
        {
            RectTransform* rect = Make(name, parent)->AddComponent<RectTransform>();
            rect->set_anchorMin(Vector2(0.0F, 0.0F));
            rect->set_anchorMax(Vector2(0.0F, 0.0F));
            rect->set_pivot(Vector2(0.0F, 0.0F));
            rect->set_sizeDelta(Vector2(w, h));
            rect->set_anchoredPosition(Vector2(x, y));
            return rect;
        }
        RectTransform* MakeElement(const char* name, GameObject* parent, float preferredWidth, float preferredHeight)
        {
            RectTransform* rect = MakeRect(name, parent, 0.0F, 0.0F, 1.0F, 1.0F);
            auto* element = rect->get_gameObject()->AddComponent<CT::LayoutElement>();
            element->set_preferredWidth(preferredWidth);
            element->set_preferredHeight(preferredHeight);
            return rect;
        }

        // The canvas (scaled from 320 x 568 points), a padded and centred
        // row, a grid, an aspect-ratio box, a fitted label, a tap target
        // with a trigger, and the event system.
        void BuildScene()
        {
            m_Canvas = Make("Canvas");
            m_Canvas->AddComponent<RectTransform>();
            SetCanvasRenderModeForTests(m_Canvas->AddComponent<ZuvevEngine::Canvas>()->GetInstanceID(), 0);
            m_Canvas->AddComponent<CT::GraphicRaycaster>();
            auto* scaler = m_Canvas->AddComponent<CT::CanvasScaler>();
            scaler->set_uiScaleMode(CT::CanvasScaler::ScaleMode::ScaleWithScreenSize);
            scaler->set_referenceResolution(Vector2(320.0F, 568.0F));

            GameObject* row = MakeRect("Row", m_Canvas, 10.0F, 20.0F, 300.0F, 100.0F)->get_gameObject();
            auto* group = row->AddComponent<CT::HorizontalLayoutGroup>();
            auto* padding = Vu2Rid::New<ZuvevEngine::RectOffset>();
            padding->set_left(5);
            padding->set_right(7);
            padding->set_top(3);
            group->set_padding(padding);
            group->set_childAlignment(ZuvevEngine::TextAnchor::MiddleCenter);
            group->set_spacing(4.0F);
            group->set_childForceExpandWidth(false);
            group->set_childForceExpandHeight(false);
            MakeElement("RowA", row, 40.0F, 20.0F);
            MakeElement("RowB", row, 60.0F, 30.0F);

            GameObject* grid = MakeRect("Grid", m_Canvas, 10.0F, 140.0F, 100.0F, 100.0F)->get_gameObject();
            auto* cells = grid->AddComponent<CT::GridLayoutGroup>();
            cells->set_cellSize(Vector2(30.0F, 30.0F));
            cells->set_spacing(Vector2(2.0F, 2.0F));
            cells->set_constraint(CT::GridLayoutGroup::Constraint::FixedColumnCount);
            cells->set_constraintCount(2);
            cells->set_startCorner(CT::GridLayoutGroup::Corner::LowerRight);
            for (const char* name : {"Cell0", "Cell1", "Cell2"})
                MakeRect(name, grid, 0.0F, 0.0F, 1.0F, 1.0F);

            GameObject* frame = MakeRect("Frame", m_Canvas, 150.0F, 140.0F, 100.0F, 50.0F)->get_gameObject();
            auto* fitter = MakeRect("Square", frame, 0.0F, 0.0F, 1.0F, 1.0F)->get_gameObject()->AddComponent<CT::AspectRatioFitter>();
            fitter->set_aspectMode(CT::AspectRatioFitter::AspectMode::FitInParent);

            RectTransform* label = MakeElement("Label", m_Canvas, 77.0F, 12.0F);
            label->set_anchoredPosition(Vector2(150.0F, 260.0F));
            label->get_gameObject()->AddComponent<CT::ContentSizeFitter>()->set_horizontalFit(CT::ContentSizeFitter::FitMode::PreferredSize);

            // The handler before the trigger: a stored reference to a script
            // component read after the referring one reads as null.
            GameObject* target = MakeRect("Target", m_Canvas, 100.0F, 400.0F, 100.0F, 100.0F)->get_gameObject();
            target->AddComponent<CT::Image>();
            auto* counter = target->AddComponent<TapCounter>();
            auto* trigger = target->AddComponent<ZuvevEngine::EventSystems::EventTrigger>();
            auto* entry = Vu2Rid::New<ZuvevEngine::EventSystems::EventTrigger::Entry>();
            auto* call = Vu2Rid::New<ZuvevEngine::Events::PersistentCall>();
            call->m_Target = counter;
            call->m_MethodName = Vu2Rid::NewString("OnTap");
            call->m_Mode = ZuvevEngine::Events::PersistentListenerMode::NoArgument;
            call->m_CallState = ZuvevEngine::Events::ZuvevEventCallState::RuntimeOnly;
            entry->callback->m_PersistentCalls->m_Calls->Add(call);
            trigger->get_triggers()->Add(entry);

            m_Events = Make("EventSystem");
            m_Events->AddComponent<ZuvevEngine::EventSystems::EventSystem>();
            m_Events->AddComponent<ZuvevEngine::EventSystems::StandaloneInputModule>();
        }

        // One frame of the player for the UI: input, slot 14, the scripts, slots 14 and 16, the end of the input frame.
        void Frame()
        {
            BeginInputFrame();
            gPlayerLoopCallbacks.UpdateCanvasRectTransform();
            RunScriptFrame(*m_Clock, kFrameSeconds);
            gPlayerLoopCallbacks.UpdateCanvasRectTransform();
            gPlayerLoopCallbacks.WillRenderCanvases();
            EndInputFrame();
        }

        // Every rect of the scene by name: anchors, anchored position, size delta, and the canvas's scale.
        static std::map<std::string, std::vector<float>> Layout()
        {
            std::map<std::string, std::vector<float>> rects;
            for (const char* name : {"Canvas", "Row", "RowA", "RowB", "Grid", "Cell0", "Cell1", "Cell2", "Frame", "Square", "Label", "Target"})
            {
                GameObject* go = GameObject::Find(Vu2Rid::NewString(name));
                if (go == nullptr)
                    continue;
                auto* rect = static_cast<RectTransform*>(go->get_transform());
                const Vector2 values[] = {rect->get_anchorMin(), rect->get_anchorMax(), rect->get_anchoredPosition(), rect->get_sizeDelta()};
                std::vector<float>& out = rects[name];
                for (const Vector2& v : values)
                    out.insert(out.end(), {v.x, v.y});
                out.push_back(rect->get_localScale().x);
            }
            return rects;
        }

        GameObject* m_Canvas = nullptr;
        GameObject* m_Events = nullptr;
        std::vector<int> m_Loaded;
    };

    TEST_F(StoredLayoutTest, TheWrittenScene_LaysOutAsBuiltInCode_AndATapCallsTheTriggersHandlerOnce)
    {
        BuildScene();
        std::vector<::Object*> objects;
        for (GameObject* root : {m_Canvas, m_Events})
            UIFrameworkTest::StoredScene::Collect(*static_cast<Zuvev::GameObject*>(::Object::IDToPointer(root->GetInstanceID())), objects);
        UIFrameworkTest::StoredScene scene;
        ASSERT_TRUE(scene.Write(objects)) << scene.Error();

        // The groups' alignment and the trigger's entries as older data stores them.
        ASSERT_TRUE(scene.RenameStoredField("m_ChildAlignment", "m_Alignment"));
        ASSERT_TRUE(scene.RenameStoredField("m_Delegates", "delegates"));

        Frame();
        const std::map<std::string, std::vector<float>> built = Layout();
        ASSERT_EQ(12U, built.size());
        // Spot checks of the code-built layout (pivots at the lower left): the
        // canvas at scale 2; the row's 116-wide block centred inside its
        // padding, A 20 high centred within the 97 below the top padding; the
        // grid's first cell in its lower-right cell of two rows.
        EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 320, 568, 320, 568, 2}), built.at("Canvas"));
        EXPECT_EQ((std::vector<float>{0, 1, 0, 1, 5 + (300 - 116) * 0.5F, -(3 + (100 - 23) * 0.5F) - 20, 40, 20, 1}), built.at("RowA"));
        EXPECT_EQ((std::vector<float>{0, 1, 0, 1, 32, -32 - 30, 30, 30, 1}), built.at("Cell0"));
        EXPECT_EQ(77.0F, built.at("Label")[6]);
        DestroyMade();

        std::vector<::Object*> loaded;
        ASSERT_TRUE(scene.Read(loaded)) << scene.Error();
        TapCounter* counter = nullptr;
        for (::Object* object : loaded)
        {
            if (auto* go = dynamic_cast<Zuvev::GameObject*>(object); go != nullptr && go->GetComponentTransform().GetParent() == nullptr)
                m_Loaded.push_back(go->GetInstanceID());
            if (auto* behaviour = dynamic_cast<MonoBehaviour*>(object))
                if (auto* found = Vu2Rid::As<TapCounter>(static_cast<System::Object*>(behaviour->GetInstance())))
                    counter = found;
        }
        ASSERT_NE(nullptr, counter);
        Frame();
        EXPECT_EQ(built, Layout()) << "the first frame of the loaded scene";

        const int finger = Begin(300.0F, 900.0F);   // the target's centre in screen pixels
        Frame();
        EXPECT_EQ(0, counter->m_Taps);
        Send(finger, ZuvevTouch::kEnded, 300.0F, 900.0F);
        Frame();
        EXPECT_EQ(1, counter->m_Taps);
    }

    // The keys of the stored data, in order; run-time state is not stored.
    TEST_F(StoredLayoutTest, StoredFieldNames)
    {
        const auto names = [](Vu2RidClass* klass) { return UIFrameworkTest::StoredFieldNames(reinterpret_cast<ScriptingClassPtr>(klass)); };
        EXPECT_EQ("m_IgnoreLayout,m_MinWidth,m_MinHeight,m_PreferredWidth,m_PreferredHeight,m_FlexibleWidth,m_FlexibleHeight",
                  names(Vu2Rid::ClassOf<CT::LayoutElement>()));
        EXPECT_EQ("m_Padding,m_ChildAlignment,m_Spacing,m_ChildForceExpandWidth,m_ChildForceExpandHeight",
                  names(Vu2Rid::ClassOf<CT::VerticalLayoutGroup>()));
        EXPECT_EQ("m_Padding,m_ChildAlignment,m_StartCorner,m_StartAxis,m_CellSize,m_Spacing,m_Constraint,m_ConstraintCount",
                  names(Vu2Rid::ClassOf<CT::GridLayoutGroup>()));
        EXPECT_EQ("m_AspectMode,m_AspectRatio", names(Vu2Rid::ClassOf<CT::AspectRatioFitter>()));
        EXPECT_EQ("m_HorizontalFit,m_VerticalFit", names(Vu2Rid::ClassOf<CT::ContentSizeFitter>()));
        EXPECT_EQ("m_UiScaleMode,m_ReferencePixelsPerUnit,m_ScaleFactor,m_ReferenceResolution,m_ScreenMatchMode,m_MatchWidthOrHeight,"
                  "m_PhysicalUnit,m_FallbackScreenDPI,m_DefaultSpriteDPI,m_DynamicPixelsPerUnit",
                  names(Vu2Rid::ClassOf<CT::CanvasScaler>()));
        // The entries' own fields follow, with their event's stored calls.
        EXPECT_EQ(0U, names(Vu2Rid::ClassOf<ZuvevEngine::EventSystems::EventTrigger>()).find("m_Delegates,eventType,callback,m_PersistentCalls,"));
    }
}
