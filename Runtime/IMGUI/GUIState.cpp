#include "Runtime/IMGUI/GUIState.h"

#include <cstring>

#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIScriptingClasses.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
    GUIState* s_States[IMGUI::kDisplayCount] = {};
    EternalGUIState* s_EternalGUIState = nullptr;

    int gDisplayIndexStack[IMGUI::kDisplayIndexStackSize];
    int gStackPtr = -1;
}

// ---------------------------------------------------------------- named controls, per-call state

void IMGUI::NamedKeyControlList::AddNamedControl(const std::string& name, int id, int windowID)
{
    for (auto it = m_NamedControls.begin(); it != m_NamedControls.end(); ++it)
        if (it->second.ID == id)
        {
            m_NamedControls.erase(it);
            break;
        }
    NamedControl& control = m_NamedControls[name];
    control.ID = id;
    control.windowID = windowID;
}

void MultiFrameGUIState::AddNamedControl(const std::string& name, int id, int windowID)
{
    if (m_NamedKeyControlList == nullptr)
        m_NamedKeyControlList = new IMGUI::NamedKeyControlList();
    m_NamedKeyControlList->AddNamedControl(name, id, windowID);
}

void OnGUIState::SetNameOfNextKeyboardControl(const std::string& name)
{
    ClearNameOfNextKeyboardControl();
    m_NameOfNextKeyboardControl = new std::string(name);
}

void OnGUIState::ClearNameOfNextKeyboardControl()
{
    delete m_NameOfNextKeyboardControl;
    m_NameOfNextKeyboardControl = nullptr;
}

void OnGUIState::SetMouseTooltip(const std::u16string& text)
{
    delete m_MouseTooltip;
    m_MouseTooltip = new std::u16string(text);
}

void OnGUIState::SetKeyTooltip(const std::u16string& text)
{
    delete m_KeyTooltip;
    m_KeyTooltip = new std::u16string(text);
}

void OnGUIState::EndOnGUI()
{
    ClearNameOfNextKeyboardControl();
    delete m_MouseTooltip;
    m_MouseTooltip = nullptr;
    delete m_KeyTooltip;
    m_KeyTooltip = nullptr;
}

// ---------------------------------------------------------------- GUI state

GUIState::GUIState(int displayIndex)
    : m_EternalGUIState(&GetEternalGUIState())
    , m_CurrentEvent(new InputEvent())
    , m_OwnsCurrentEvent(true)
    , m_DisplayIndex(displayIndex)
{
    m_CurrentEvent->Init(displayIndex);
}

GUIState::~GUIState()
{
    if (m_OwnsCurrentEvent)
        delete m_CurrentEvent;
    delete m_MultiFrameGUIState.m_NamedKeyControlList;
    delete m_MultiFrameGUIState.m_WindowState;
}

void GUIState::SetEvent(const InputEvent& event)
{
    const ScriptingMethodVu2Rid makeCurrent = GetIMGUIScriptingClasses().makeMasterEventCurrent;
    if (!makeCurrent.IsNull())
    {
        ScriptingInvocation invocation(makeCurrent);
        invocation.Arguments().AddInt(event.displayIndex);
        invocation.Invoke();
    }
    *m_CurrentEvent = event;
}

void GUIState::Internal_SetManagedEvent(InputEvent* event)
{
    if (event == m_CurrentEvent || event == nullptr)
        return;
    if (m_OwnsCurrentEvent)
        delete m_CurrentEvent;
    m_OwnsCurrentEvent = false;
    m_CurrentEvent = event;
}

void GUIState::BeginOnGUI(ObjectGUIState& objectState)
{
    m_ObjectGUIState = &objectState;
    m_OnGUIState.m_Color = m_OnGUIState.m_BackgroundColor = m_OnGUIState.m_ContentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_OnGUIState.m_Enabled = 1;
    m_OnGUIState.m_Changed = 0;
    m_OnGUIState.m_Depth = 1;
    objectState.m_IDList.BeginOnGUI();
    ++m_OnGUIDepth;
}

void GUIState::EndOnGUI()
{
    m_OnGUIState.EndOnGUI();
    m_ObjectGUIState = nullptr;
    --m_OnGUIDepth;
}

int GUIState::NameControl(int id, int focusType)
{
    if (focusType != 2 && m_OnGUIState.m_NameOfNextKeyboardControl != nullptr)
    {
        m_MultiFrameGUIState.AddNamedControl(*m_OnGUIState.m_NameOfNextKeyboardControl, id, IMGUI::GetCurrentWindowID(*this));
        m_OnGUIState.ClearNameOfNextKeyboardControl();
    }
    return id;
}

int GUIState::GetControlID(int hint, int focusType)
{
    if (m_ObjectGUIState == nullptr)
        return m_EternalGUIState->GetNextUniqueID();
    return NameControl(m_ObjectGUIState->m_IDList.GetNext(*this, hint, focusType), focusType);
}

int GUIState::GetControlID(int hint, int focusType, const Rectf& rect)
{
    if (m_ObjectGUIState == nullptr)
        return m_EternalGUIState->GetNextUniqueID();
    return NameControl(m_ObjectGUIState->m_IDList.GetNext(*this, hint, focusType, rect), focusType);
}

int GUIState::GetNextKeyboardControlID(const std::vector<IDList*>& lists, bool forward) const
{
    const int count = (int)lists.size();
    if (count == 0)
        return 0;
    int current = -1;
    for (int i = 0; i < count; ++i)
        if (lists[i]->HasKeyboardControl())
        {
            current = i;
            break;
        }
    if (forward)
    {
        if (current >= 0 && lists[current]->GetNextKeyControl() != -1)
            return lists[current]->GetNextKeyControl();
        const int start = current >= 0 ? (current + 1) % count : 0;
        for (int k = 0; k < count; ++k)
        {
            const int id = lists[(start + k) % count]->GetFirstKeyControl();
            if (id != -1)
                return id;
        }
        return 0;
    }
    if (current >= 0 && lists[current]->GetPreviousKeyControl() != -1)
        return lists[current]->GetPreviousKeyControl();
    const int start = current >= 0 ? (current + count - 1) % count : count - 1;
    for (int k = 0; k < count; ++k)
    {
        const int id = lists[(start - k + count) % count]->GetLastKeyControl();
        if (id != -1)
            return id;
    }
    return 0;
}

void GUIState::CycleKeyboardFocus(const std::vector<IDList*>& lists, bool forward)
{
    m_MultiFrameGUIState.m_KeyboardControl = GetNextKeyboardControlID(lists, forward);
}

// ---------------------------------------------------------------- control IDs

void IDList::BeginOnGUI()
{
    m_Idx = 0;
    m_FirstKeyControl = m_LastKeyControl = m_PreviousKeyControl = m_NextKeyControl = -1;
    m_HasKeyboardControl = false;
    m_State = 1;
}

int IDList::CalculateNextFromHintList(GUIState& state, int hint, bool isKeyboardFocusable)
{
    const int count = (int)m_IDs.size();
    for (int j = m_Idx; j < count; ++j)
        if (m_IDs[j].hint == hint)
        {
            m_Idx = j + 1;
            if (m_IDs[j].id != 0)
                return m_IDs[j].id;
            break;
        }
    const int id = state.m_EternalGUIState->GetNextUniqueID();
    m_IDs.push_back(ID{ hint, id, isKeyboardFocusable, Rectf(-1.0f, -1.0f, -1.0f, -1.0f) });
    m_Idx = (int)m_IDs.size();
    return id;
}

int IDList::GetNext(GUIState& state, int hint, int focusType)
{
    const InputEvent& event = state.GetCurrentEvent();
    if (event.type == IMGUI::kUsed)
        return -1;
    const bool focusable = IsKeyboardFocusable(focusType);
    const int id = CalculateNextFromHintList(state, hint, focusable);
    if (event.type == IMGUI::kKeyDown && state.m_OnGUIState.m_Enabled == 1 && focusable)
    {
        if (m_State == 2)
        {
            m_NextKeyControl = id;
            m_State = 3;
        }
        else if (m_State == 1)
        {
            if (m_FirstKeyControl == -1)
                m_FirstKeyControl = id;
            if (id == state.m_MultiFrameGUIState.m_KeyboardControl)
            {
                m_State = 2;
                m_HasKeyboardControl = true;
            }
            else
                m_PreviousKeyControl = id;
        }
        m_LastKeyControl = id;
    }
    return id;
}

int IDList::GetNext(GUIState& state, int hint, int focusType, const Rectf& rect)
{
    const int id = GetNext(state, hint, focusType);
    const int64_t type = state.GetCurrentEvent().type;
    if (type != IMGUI::kLayout && type != IMGUI::kUsed && IsKeyboardFocusable(focusType) && m_Idx > 0)
        m_IDs[m_Idx - 1].rect = rect;
    return id;
}

// ---------------------------------------------------------------- keyboard state

GUIKeyboardState::~GUIKeyboardState()
{
    delete m_WindowState;
    delete m_NamedKeyControlList;
}

void GUIKeyboardState::LoadIntoGUIState(GUIState& state)
{
    MultiFrameGUIState& multiFrame = state.m_MultiFrameGUIState;
    multiFrame.m_KeyboardControl = m_KeyboardControl;
    multiFrame.m_NamedKeyControlList = m_NamedKeyControlList;
    multiFrame.m_WindowState = m_WindowState;
    state.m_OnGUIState.m_ShowKeyboardControl = m_ShowKeyboardControl;
    m_WindowState = nullptr;
    m_NamedKeyControlList = nullptr;
}

void GUIKeyboardState::SaveFromGUIState(GUIState& state)
{
    MultiFrameGUIState& multiFrame = state.m_MultiFrameGUIState;
    m_KeyboardControl = multiFrame.m_KeyboardControl;
    m_NamedKeyControlList = multiFrame.m_NamedKeyControlList;
    m_WindowState = multiFrame.m_WindowState;
    m_ShowKeyboardControl = state.m_OnGUIState.m_ShowKeyboardControl;
    multiFrame.m_NamedKeyControlList = nullptr;
    multiFrame.m_WindowState = nullptr;
}

void GUIKeyboardState::EndFrame()
{
    if (m_WindowState != nullptr)
        m_WindowState->ReleaseScriptingObjects();
}

// ---------------------------------------------------------------- the display states

void InitGUIState(int displayIndex)
{
    Assert(IMGUI::IsValidDisplayIndex(displayIndex) && s_States[displayIndex] == nullptr);
    s_States[displayIndex] = new GUIState(displayIndex);
}

void CleanupGUIState(int displayIndex)
{
    delete s_States[displayIndex];
    s_States[displayIndex] = nullptr;
}

void CleanupGlobalGUIState()
{
    delete s_EternalGUIState;
    s_EternalGUIState = nullptr;
    gStackPtr = -1;
}

GUIState* GetSpecificGUIStatePtr(int displayIndex)
{
    return IMGUI::IsValidDisplayIndex(displayIndex) ? s_States[displayIndex] : nullptr;
}

GUIState& GetSpecificGUIState(int displayIndex)
{
    GUIState* state = GetSpecificGUIStatePtr(displayIndex);
    Assert(state != nullptr);
    return *state;
}

GUIState& GetGUIState() { return GetSpecificGUIState(GetGUIStateCurrentDisplayIndex()); }

EternalGUIState& GetEternalGUIState()
{
    if (s_EternalGUIState == nullptr)
        s_EternalGUIState = new EternalGUIState();
    return *s_EternalGUIState;
}

bool GUIStatePushDisplayIndex(int displayIndex)
{
    if (gStackPtr + 1 >= IMGUI::kDisplayIndexStackSize)
    {
        ErrorString("GUI display index stack is full: GUI events are nested too deeply");
        return false;
    }
    gDisplayIndexStack[++gStackPtr] = displayIndex;
    return true;
}

int GUIStatePopDisplayIndex()
{
    if (gStackPtr < 0)
        return 0;
    return gDisplayIndexStack[gStackPtr--];
}

int GetGUIStateCurrentDisplayIndex() { return gStackPtr < 0 ? 0 : gDisplayIndexStack[gStackPtr]; }
int GetGUIStateDisplayIndexStackDepth() { return gStackPtr + 1; }

// ---------------------------------------------------------------- event filtering

int IMGUI::GetEventType(const GUIState& state, const InputEvent& event)
{
    const int type = (int)event.type;
    if (state.m_OnGUIState.m_Enabled != 0)
    {
        if (state.m_GUIClipState.IsMouseInsideClip())
            return type;
        const bool clickLike = type == kMouseDown || type == kMouseUp || type == 9 || type == 10 || type == 16;
        return clickLike ? kIgnore : type;
    }
    return type == kRepaint || type == kLayout || type == kUsed ? type : kIgnore;
}

int IMGUI::GetEventTypeForControl(const GUIState& state, const InputEvent& event, int controlID)
{
    const int hot = state.m_EternalGUIState->m_HotControl;
    if (hot == 0)
        return GetEventType(state, event);
    const int type = (int)event.type;
    const bool enabled = state.m_OnGUIState.m_Enabled != 0;
    const bool inside = state.m_GUIClipState.IsMouseInsideClip();
    if (type >= kKeyDown && type <= kScrollWheel)
    {
        if (!enabled)
            return kIgnore;
        return inside || controlID == hot || controlID == state.m_MultiFrameGUIState.m_KeyboardControl ? type : kIgnore;
    }
    if (type >= kRepaint)
        return type;
    if (type >= kMouseDown && type <= kMouseDrag)
    {
        if (!enabled)
            return kIgnore;
        return inside || controlID == hot ? type : kIgnore;
    }
    // Negative types: as the script sees them.
    return GetEventType(state, event);
}
