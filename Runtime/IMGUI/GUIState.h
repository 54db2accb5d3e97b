#pragma once
// The state every GUI call of an OnGUI works against, one per display (8),
// and the part all displays share (the next control ID, the hot control):
// the current event, the colours and the enabled flag, the clip stack, the
// keyboard control, and the control-ID list of the script running now. The
// display-index stack tells a GUI call which display's event it is in.
// Also the event filtering a script and a control see, and Tab's focus cycle.
//
// Threads: main thread.

#include <map>
#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/IDList.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Math/Color.h"

namespace IMGUI
{
    struct GUIWindowState;

    const int kDisplayCount = 8;
    // The depth of the display-index stack.
    const int kDisplayIndexStackSize = 128;

    struct NamedControl
    {
        int ID = 0;
        int windowID = -1;
    };

    // Names given to controls (GUI.SetNextControlName), by name.
    class NamedKeyControlList
    {
    public:
        // Drops the first entry (in name order) of the id, then names it.
        void AddNamedControl(const std::string& name, int id, int windowID);
        const std::map<std::string, NamedControl>& GetControls() const { return m_NamedControls; }

    private:
        std::map<std::string, NamedControl> m_NamedControls;
    };

    inline bool IsValidDisplayIndex(int displayIndex) { return displayIndex >= 0 && displayIndex < kDisplayCount; }
}

// Shared by all displays; made on first use, freed by CleanupGlobalGUIState.
struct EternalGUIState
{
    int m_UniqueID = 1;     // the next control ID; only grows
    int m_HotControl = 0;   // the control holding the mouse; 0 none
    bool m_AllowHover = true;

    int GetNextUniqueID() { return m_UniqueID++; }
};

// What the GUI manager keeps of a display between events.
struct MultiFrameGUIState
{
    int m_KeyboardControl = 0;
    IMGUI::NamedKeyControlList* m_NamedKeyControlList = nullptr;
    IMGUI::GUIWindowState* m_WindowState = nullptr;

    // windowID -1: the control is in no window.
    void AddNamedControl(const std::string& name, int id, int windowID);
};

// What every OnGUI call starts afresh.
struct OnGUIState
{
    ColorRGBAf m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf m_BackgroundColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf m_ContentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    int m_Enabled = 1;
    int m_Changed = 0;
    int m_Depth = 0;
    int m_ShowKeyboardControl = 1;
    std::string* m_NameOfNextKeyboardControl = nullptr;
    std::u16string* m_MouseTooltip = nullptr;
    std::u16string* m_KeyTooltip = nullptr;

    OnGUIState() = default;
    ~OnGUIState() { EndOnGUI(); }
    OnGUIState(const OnGUIState&) = delete;
    OnGUIState& operator=(const OnGUIState&) = delete;

    void SetNameOfNextKeyboardControl(const std::string& name);
    void ClearNameOfNextKeyboardControl();
    void SetMouseTooltip(const std::u16string& text);
    void SetKeyTooltip(const std::u16string& text);
    // Drops the pending control name and both tooltips.
    void EndOnGUI();
};

class GUIState
{
public:
    explicit GUIState(int displayIndex);
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    void BeginFrame(float pixelsPerPoint) { m_PixelsPerPoint = pixelsPerPoint; }
    // Makes the script-side master event current for the event's display,
    // which hands its record to this state, then copies the event into the
    // current event.
    void SetEvent(const InputEvent& event);
    // Makes event (a script-side event's record) the current event; an
    // owned one is freed.
    void Internal_SetManagedEvent(InputEvent* event);
    InputEvent& GetCurrentEvent() { return *m_CurrentEvent; }
    const InputEvent& GetCurrentEvent() const { return *m_CurrentEvent; }

    void BeginOnGUI(ObjectGUIState& objectState);
    void EndOnGUI();

    // Outside OnGUI a fresh global ID, never recorded; -1 on a used event.
    int GetControlID(int hint, int focusType);
    int GetControlID(int hint, int focusType, const Rectf& rect);

    // Sets the keyboard control to the next (or previous) focusable control
    // of the lists; 0 when none has one.
    void CycleKeyboardFocus(const std::vector<IDList*>& lists, bool forward);
    int GetNextKeyboardControlID(const std::vector<IDList*>& lists, bool forward) const;

    MultiFrameGUIState m_MultiFrameGUIState;
    OnGUIState m_OnGUIState;
    ObjectGUIState* m_ObjectGUIState = nullptr;
    GUIClipState m_GUIClipState;
    int m_MouseUsed = 0;
    EternalGUIState* m_EternalGUIState;
    InputEvent* m_CurrentEvent;
    bool m_OwnsCurrentEvent;
    int m_OnGUIDepth = 0;
    float m_PixelsPerPoint = 1.0f;
    int m_DisplayIndex;

private:
    int NameControl(int id, int focusType);
};

// A display's keyboard focus, named controls and windows between events
// (the GUI manager holds one per display).
class GUIKeyboardState
{
public:
    GUIKeyboardState() = default;
    ~GUIKeyboardState();
    GUIKeyboardState(const GUIKeyboardState&) = delete;
    GUIKeyboardState& operator=(const GUIKeyboardState&) = delete;

    // Hands everything to the state; the window state goes with it.
    void LoadIntoGUIState(GUIState& state);
    // Takes everything back from the state.
    void SaveFromGUIState(GUIState& state);
    // Releases the script objects the windows hold.
    void EndFrame();

    int m_KeyboardControl = 0;
    int m_ShowKeyboardControl = 1;
    IMGUI::GUIWindowState* m_WindowState = nullptr;
    IMGUI::NamedKeyControlList* m_NamedKeyControlList = nullptr;
};

// The 8 display states; made and destroyed by the GUI manager.
void InitGUIState(int displayIndex);
void CleanupGUIState(int displayIndex);
void CleanupGlobalGUIState();
// Null outside 0 to 7 and before InitGUIState.
GUIState* GetSpecificGUIStatePtr(int displayIndex);
GUIState& GetSpecificGUIState(int displayIndex);
// The state of the display on top of the display-index stack (display 0 when empty).
GUIState& GetGUIState();
EternalGUIState& GetEternalGUIState();

// False, with a logged error, when the stack is full.
bool GUIStatePushDisplayIndex(int displayIndex);
// The top entry, removed; 0 on an empty stack.
int GUIStatePopDisplayIndex();
// The top entry; 0 when empty.
int GetGUIStateCurrentDisplayIndex();
int GetGUIStateDisplayIndexStackDepth();

namespace IMGUI
{
    enum EventType
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kKeyUp = 5,
        kScrollWheel = 6,
        kRepaint = 7,
        kLayout = 8,
        kIgnore = 11,
        kUsed = 12,
    };

    // The type a script sees: ignore for a mouse event outside the clip, and
    // for all but repaint, layout and used while the GUI is disabled.
    int GetEventType(const GUIState& state, const InputEvent& event);
    // The type control id sees: while a control is hot, mouse and key events
    // outside the clip reach only the hot control (and keys the focused one).
    int GetEventTypeForControl(const GUIState& state, const InputEvent& event, int controlID);
}
