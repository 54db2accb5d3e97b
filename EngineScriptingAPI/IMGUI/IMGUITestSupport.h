#pragma once
// Script-side GUI controls under test: the GUI module up, one OnGUI call open
// on display 0 (so the controls pass their on-GUI check and take control IDs
// from one list), events set by hand, and the realtime clock driven by hand.

#include <gtest/gtest.h>

#include "EngineScriptingAPI/EngineScriptingAPITestSupport.h"
#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/GUI.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"
#include "EngineScriptingAPI/IMGUI/GUIUtility.h"
#include "EngineScriptingAPI/IMGUI/RectOffset.h"
#include "Runtime/GameManagers/TimeManagerTestSupport.h"
#include "Runtime/Graphics/ScreenManagerTestSupport.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"

namespace IMGUITest
{
    class ScriptGUITest : public EngineScriptingAPITest::OverTheEngine
    {
    protected:
        void SetUp() override
        {
            OverTheEngine::SetUp();
            screen.SetSize(640, 480);
            time = MakeManager<TimeManager>(ManagerContext::kTimeManager);
            StartTimeManagerAtZero(*time);
            InitializeIMGUIModule();
            ZuvevEngine::GUIContent::Cctor();
            ZuvevEngine::GUI::scrollControlId = 0;
            ZuvevEngine::GUI::nextScrollStepTime = 0.0F;
            ZuvevEngine::GUI::scrollTroughSide = 0;
            SetEvent(IMGUI::kLayout, 0, 0);
            GetGUIState().BeginOnGUI(m_Object);
        }

        void TearDown() override
        {
            GUIState& state = GetGUIState();
            state.m_GUIClipState.EndThroughException();
            state.EndOnGUI();
            GetEternalGUIState().m_HotControl = 0;
            ZuvevEngine::GUI::s_ScrollViewStates = nullptr;
            CleanupIMGUIModule();
            OverTheEngine::TearDown();
        }

        // The current event becomes one of this type at (x, y); the clip
        // stack's root sees it at once.
        void SetEvent(int type, float x, float y, Vector2f delta = Vector2f(0, 0))
        {
            InputEvent event;
            event.Init(0);
            event.type = type;
            event.mousePosition = Vector2f(x, y);
            event.delta = delta;
            ZuvevEngine::Event::Internal_MakeMasterEventCurrent(0);
            GUIState& state = GetGUIState();
            state.SetEvent(event);
            state.m_GUIClipState.EndThroughException();
            state.m_GUIClipState.BeginOnGUI(state.GetCurrentEvent());
        }

        int CurrentType() { return (int)GetGUIState().GetCurrentEvent().type; }
        // Later OnGUI passes: the control-ID lookups start over.
        void NextPass() { m_Object.m_IDList.BeginOnGUI(); }
        size_t IDCount() const { return m_Object.m_IDList.GetIDs().size(); }
        void AdvanceSeconds(double seconds) { clock->AdvanceSeconds(seconds); }

        static ZuvevEngine::GUIStyle* Style(int fixedWidth = 0, int fixedHeight = 0, int padding = 0)
        {
            ZuvevEngine::GUIStyle* style = Vu2Rid::New<ZuvevEngine::GUIStyle>();
            style->set_fixedWidth((float)fixedWidth);
            style->set_fixedHeight((float)fixedHeight);
            ZuvevEngine::RectOffset* offset = style->get_padding();
            offset->set_left(padding);
            offset->set_right(padding);
            offset->set_top(padding);
            offset->set_bottom(padding);
            return style;
        }

        ScopedManualTimeSource clock;
        ScopedTestScreenManager screen;
        TimeManager* time = nullptr;
        ObjectGUIState m_Object;
    };
}
