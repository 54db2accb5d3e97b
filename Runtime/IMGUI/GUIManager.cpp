#include "Runtime/IMGUI/GUIManager.h"

#include <vector>

#include "PlatformDependent/iPhonePlayer/PlayerLoop.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIScriptingClasses.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"

namespace
{
    GUIManager* s_GUIManager = nullptr;

    bool BehaviourDoGUI(Object* object, int layoutType, int skin, int displayIndex)
    {
        return static_cast<MonoBehaviour*>(object)->DoGUI(layoutType, skin, displayIndex);
    }

    ObjectGUIState& BehaviourGetObjectGUIState(Object* object) { return static_cast<MonoBehaviour*>(object)->GetObjectGUIState(); }

    GUIManager::GUIObjectWrapper WrapBehaviour(MonoBehaviour& behaviour)
    {
        return GUIManager::GUIObjectWrapper{ &behaviour, &BehaviourDoGUI, &BehaviourGetObjectGUIState };
    }

    void RenderOverlays(int displayIndex) { GUIManager::Repaint(displayIndex); }
    void SendQueuedEventsForward() { GUIManager::SendQueuedEvents(); }

    bool IsUsed(const InputEvent& event) { return event.type == IMGUI::kUsed; }
}

GUIManager* GetGUIManagerPtr() { return s_GUIManager; }

GUIManager& GetGUIManager()
{
    Assert(s_GUIManager != nullptr);
    return *s_GUIManager;
}

GUIManager::GUIManager() = default;

GUIManager::~GUIManager()
{
    // The behaviours own their nodes and outlive the manager: unlink them all.
    while (!m_GUIScripts.empty())
        m_GUIScripts.front().RemoveFromList();
}

void GUIManager::InitGUIManager()
{
    gPlayerLoopCallbacks.IMGUIRenderOverlays = &RenderOverlays;
    gPlayerLoopCallbacks.IMGUISendQueuedEvents = &SendQueuedEventsForward;
    if (s_GUIManager == nullptr)
        s_GUIManager = new GUIManager();
    for (int display = 0; display < IMGUI::kDisplayCount; ++display)
        if (GetSpecificGUIStatePtr(display) == nullptr)
            InitGUIState(display);
}

void GUIManager::CleanupGUIManager()
{
    for (int display = 0; display < IMGUI::kDisplayCount; ++display)
        CleanupGUIState(display);
    delete s_GUIManager;
    s_GUIManager = nullptr;
    // Nothing may reach the manager after its cleanup.
    if (gPlayerLoopCallbacks.IMGUIRenderOverlays == &RenderOverlays)
        gPlayerLoopCallbacks.IMGUIRenderOverlays = nullptr;
    if (gPlayerLoopCallbacks.IMGUISendQueuedEvents == &SendQueuedEventsForward)
        gPlayerLoopCallbacks.IMGUISendQueuedEvents = nullptr;
    CleanupGlobalGUIState();
}

void GUIManager::AddGUIScript(BehaviourListNode& node) { m_GUIScripts.push_back(node); }

void GUIManager::Repaint(int displayIndex)
{
    if (s_GUIManager == nullptr || !IMGUI::IsValidDisplayIndex(displayIndex))
        return;
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(false);
    InputEvent event = s_GUIManager->m_LastInputEvents[displayIndex];
    event.type = IMGUI::kRepaint;
    event.displayIndex = displayIndex;
    s_GUIManager->DoGUIEvent(event, false);
}

void GUIManager::SendQueuedEvents()
{
    if (s_GUIManager == nullptr)
        return;
    GUIManager& manager = *s_GUIManager;
    GUIEventManager& queue = GetGUIEventManager();
    for (int display = 0; display < IMGUI::kDisplayCount; ++display)
        if (const InputEvent* last = queue.GetLastEventForDisplay(display))
            manager.m_LastInputEvents[display] = *last;

    // Removed after the walk, highest index first; the list only grows here.
    std::vector<int> used;
    for (int index = 0; index < queue.GetEventCount(); ++index)
    {
        InputEvent event = queue.GetEventAtIndex(index);
        if (event.type == IMGUI::kMouseMove || !IMGUI::IsValidDisplayIndex(event.displayIndex))
            continue;
        ProcessEventForCursorFlash(event);
        manager.DoGUIEvent(event, true);
        if (IsUsed(event))
            used.push_back(index);
    }
    for (auto it = used.rbegin(); it != used.rend(); ++it)
        if (*it < queue.GetEventCount())
            queue.RemoveEventAtIndex(*it);
}

void GUIManager::ProcessEventForCursorFlash(const InputEvent& event)
{
    if (s_GUIManager == nullptr || !IMGUI::IsValidDisplayIndex(event.displayIndex))
        return;
    if (event.type != IMGUI::kMouseDown && event.type != IMGUI::kMouseUp && event.type != IMGUI::kKeyDown)
        return;
    TimeManager* time = GetTimeManagerPtr();
    s_GUIManager->m_CursorFlashStartTime[event.displayIndex] = time != nullptr ? (float)time->GetRealtime() : 0.0f;
}

float GUIManager::GetCursorFlashTime(int displayIndex)
{
    if (s_GUIManager == nullptr || !IMGUI::IsValidDisplayIndex(displayIndex))
        return 0.0f;
    return s_GUIManager->m_CursorFlashStartTime[displayIndex];
}

void GUIManager::DoGUIEvent(InputEvent& eventOut, bool dispatch)
{
    const int display = eventOut.displayIndex;
    if (!IMGUI::IsValidDisplayIndex(display) || !GUIStatePushDisplayIndex(display))
        return;
    GUIState& state = GetSpecificGUIState(display);
    state.SetEvent(eventOut);
    GUIKeyboardState& keyboard = m_KeyboardStates[display];
    keyboard.LoadIntoGUIState(state);
    state.BeginFrame(1.0f);
    InputEvent& event = state.GetCurrentEvent();

    Behaviour* dialog = GetUserAuthorizationManager().GetAuthorizationDialog();
    MonoBehaviour* dialogScript = dynamic_instanceID_cast_object<MonoBehaviour>(dialog);
    if (dialogScript == nullptr && m_GUIScripts.empty())
    {
        keyboard.SaveFromGUIState(state);
        keyboard.EndFrame();
        m_MouseUsed = false;
        GUIStatePopDisplayIndex();
        return;
    }

    if (ScreenManager* screen = GetScreenManagerPtr())
        if (screen->GetLockCursor() != kCursorNone)
            event.mousePosition = Vector2f(-10000.0f, -10000.0f);

    const int64_t type = event.type;
    int tabDirection = 0;
    if (type == IMGUI::kKeyDown && (event.character == 9 || event.character == 25))
        tabDirection = (event.modifiers & 1) != 0 ? -1 : 1;

    // Participants: the dialog alone, or every script of this display.
    std::vector<GUIObjectWrapper> participants;
    bool used = false;
    if (dialogScript != nullptr)
        participants.push_back(WrapBehaviour(*dialogScript));
    else
    {
        SafeIterator scripts(m_GUIScripts);
        while (BehaviourListNode* node = scripts.Next())
        {
            MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(node->GetData());
            if ((behaviour.GetGUIDisplayTarget() & (1 << display)) == 0)
                continue;
            if (behaviour.GetUseGUILayout())
                participants.push_back(WrapBehaviour(behaviour));
            else if (!used)
                used = behaviour.DoGUI(0, 0, display);
        }
    }

    const bool hasModal = IMGUI::HasModalWindow(state);
    m_SortedScripts.clear();

    if (!participants.empty())
    {
        event.type = IMGUI::kLayout;
        IMGUI::BeginWindows(state, true, !hasModal);
        for (const GUIObjectWrapper& participant : participants)
        {
            participant.doGUI(participant.object, 1, 0, display);
            m_SortedScripts.push_back(SortedScript{ state.m_OnGUIState.m_Depth, participant });
        }
        state.m_GUIClipState.BeginOnGUI(event);
        IMGUI::EndWindows(state, !hasModal);
        state.m_GUIClipState.EndOnGUI(event);
        m_SortedScripts.sort([](const SortedScript& a, const SortedScript& b) { return a.depth < b.depth; });
        event.type = type;
    }

    if (dispatch)
    {
        state.m_MouseUsed = m_MouseUsed;
        if (!m_SortedScripts.empty() && !used)
        {
            bool windowsHadEvent = false;
            int i = 1;
            const int count = (int)m_SortedScripts.size();
            for (const SortedScript& script : m_SortedScripts)
            {
                bool windowsNow = false;
                if (!windowsHadEvent && (hasModal || i == count || script.depth >= 1))
                {
                    IMGUI::BeginWindows(state, true, !hasModal);
                    windowsHadEvent = windowsNow = true;
                }
                used = script.wrapper.doGUI(script.wrapper.object, 1, 0, display);
                if (windowsNow)
                    IMGUI::EndWindows(state, !hasModal);
                if (used)
                    break;
                ++i;
            }
        }
        if (type == IMGUI::kMouseDown && !used)
            state.m_MultiFrameGUIState.m_KeyboardControl = 0;
        if (type == IMGUI::kMouseDown || type == IMGUI::kMouseUp)
            state.m_MouseUsed = used || state.m_MouseUsed;
    }
    else
    {
        state.m_MouseUsed = 0;
        m_MouseUsed = false;
        IMGUI::BeginWindows(state, true, !hasModal);
        bool windowsPainted = false;
        int i = 1;
        const int count = (int)m_SortedScripts.size();
        for (auto it = m_SortedScripts.rbegin(); it != m_SortedScripts.rend(); ++it, ++i)
        {
            it->wrapper.doGUI(it->wrapper.object, 1, 0, display);
            auto next = std::next(it);
            if (!windowsPainted && (i == count || next->depth < 1))
            {
                state.m_GUIClipState.BeginOnGUI(event);
                IMGUI::EndWindows(state, !hasModal);
                state.m_GUIClipState.EndOnGUI(event);
                windowsPainted = true;
            }
        }
        if (hasModal)
        {
            state.m_GUIClipState.BeginOnGUI(event);
            IMGUI::RepaintModalWindow(state);
            state.m_GUIClipState.EndOnGUI(event);
        }
    }

    if (tabDirection != 0 && !used && !m_SortedScripts.empty())
    {
        std::vector<IDList*> lists;
        if (IDList* focusedWindow = IMGUI::GetFocusedWindowIDList(state))
            lists.push_back(focusedWindow);
        else
            for (const SortedScript& script : m_SortedScripts)
                lists.push_back(&script.wrapper.getState(script.wrapper.object).m_IDList);
        state.CycleKeyboardFocus(lists, tabDirection == 1);
    }

    keyboard.SaveFromGUIState(state);
    keyboard.EndFrame();
    m_MouseUsed = state.m_MouseUsed != 0;
    if (m_MouseUsed)
        if (const CoreScriptingClasses* core = GetCoreScriptingClassesPtr())
            if (!core->setMouseMoved.IsNull())
            {
                ScriptingInvocation invocation(core->setMouseMoved);
                invocation.Invoke();
            }
    eventOut.type = event.type;
    GUIStatePopDisplayIndex();
}

bool MonoBehaviourDoGUI(int displayIndex, ObjectGUIState& objectState, int layoutType, int skin, ScriptingMethodVu2Rid onGUI,
                        MonoBehaviour& behaviour)
{
    ScriptingObjectPtr instance = behaviour.GetInstance();
    GUIState* statePtr = GetSpecificGUIStatePtr(displayIndex);
    if (instance == nullptr || statePtr == nullptr)
        return false;
    const int instanceID = behaviour.GetInstanceID();
    GUIState& state = *statePtr;
    InputEvent& event = state.GetCurrentEvent();
    state.m_GUIClipState.BeginOnGUI(event);
    state.BeginOnGUI(objectState);

    const IMGUIScriptingClasses& classes = GetIMGUIScriptingClasses();
    {
        ScriptingInvocation begin(classes.beginGUI);
        begin.Arguments().AddInt(skin);
        begin.Arguments().AddInt(instanceID);
        begin.Arguments().AddInt(layoutType);
        begin.objectInstanceIDContextForException = instanceID;
        begin.Invoke();
    }

    ScriptingInvocationNoArgs call(onGUI);
    call.object = instance;
    call.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    call.Invoke(&exception);
    if (exception != nullptr)
    {
        ScriptingInvocation fromException(classes.endGUIFromException);
        fromException.Arguments().AddObject(reinterpret_cast<ScriptingObjectPtr>(exception));
        fromException.objectInstanceIDContextForException = instanceID;
        ScriptingExceptionPtr secondary = nullptr;
        const bool quiet = fromException.Invoke<bool>(&secondary);
        state.m_GUIClipState.EndThroughException();
        state.EndOnGUI();
        if (!quiet)
        {
            Scripting::LogException(exception, instanceID, "");
            return false;
        }
    }
    else
    {
        ScriptingInvocation end(classes.endGUI);
        end.Arguments().AddInt(layoutType);
        end.objectInstanceIDContextForException = instanceID;
        end.Invoke();
        state.EndOnGUI();
        state.m_GUIClipState.EndOnGUI(event);
    }
    return IsUsed(state.GetCurrentEvent());
}

int QueryGUIDisplayTarget(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return 1;
    const ScriptingMethodVu2Rid method = GetIMGUIScriptingClasses().getGUITargetAttrValue;
    if (method.IsNull())
        return 1;
    ScriptingInvocation invocation(method);
    invocation.Arguments().AddObject(scripting_class_get_object(klass));
    invocation.Arguments().AddString("OnGUI");
    invocation.logException = false;
    ScriptingExceptionPtr exception = nullptr;
    const int mask = invocation.Invoke<int>(&exception);
    return exception != nullptr || mask == -1 ? 1 : mask;
}
