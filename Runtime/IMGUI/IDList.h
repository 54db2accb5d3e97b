#pragma once
// The control IDs one script (or window) asked for during its OnGUI calls, in
// the order it asked, kept across events and frames so that the same control
// gets the same ID in the layout pass, the event pass and the repaint; plus
// the keyboard-focus bookkeeping of the current call (which focusable
// controls came first, last, before and after the focused one).
//
// Header-only, so that the script component (which owns one per behaviour)
// needs nothing of the GUI module; the lookups are the module's (GUIState.cpp).
// Threads: main thread.

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Rect.h"

class GUIState;

class IDList
{
public:
    struct ID
    {
        int hint;
        int id;
        bool isKeyboardFocusable;
        Rectf rect;  // the control's last rectangle, (-1, -1, -1, -1) until given
    };

    // The next ID for the hint, recorded with the focus bookkeeping; -1, and
    // nothing recorded, while the current event is used (12).
    int GetNext(GUIState& state, int hint, int focusType);
    // The same, then the rectangle is kept with a focusable ID (not on layout or used events).
    int GetNext(GUIState& state, int hint, int focusType, const Rectf& rect);
    // At every OnGUI start: the lookups start over, the entries stay.
    void BeginOnGUI();

    bool HasKeyboardControl() const { return m_HasKeyboardControl; }
    int GetFirstKeyControl() const { return m_FirstKeyControl; }
    int GetLastKeyControl() const { return m_LastKeyControl; }
    int GetPreviousKeyControl() const { return m_PreviousKeyControl; }
    int GetNextKeyControl() const { return m_NextKeyControl; }
    const dynamic_array<ID>& GetIDs() const { return m_IDs; }

private:
    int CalculateNextFromHintList(GUIState& state, int hint, bool isKeyboardFocusable);

    // 1: the focused control not met yet; 2: it was the last focusable one
    // met; 3: the one after it was met.
    int m_State = 1;
    int m_FirstKeyControl = -1;
    int m_LastKeyControl = -1;
    int m_PreviousKeyControl = -1;
    int m_NextKeyControl = -1;
    bool m_HasKeyboardControl = false;
    dynamic_array<ID> m_IDs;
    int m_Idx = 0;
};

// A control of focus type 1, or above 2, may take keyboard focus; 0 never,
// 2 (passive) never and is never named.
inline bool IsKeyboardFocusable(int focusType) { return focusType == 1 || focusType > 2; }

// The GUI state of one script or window (owned by it, made on first use).
class ObjectGUIState
{
public:
    IDList m_IDList;
};
