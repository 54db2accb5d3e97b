#pragma once
// Stands in for the GUI windows until they exist: a display's window state
// is never made, so no window takes events, paints, holds focus or is modal,
// and the GUI manager's window steps find nothing to do. The windows' own
// code replaces this file in place.

class GUIState;
class IDList;

namespace IMGUI
{
    struct GUIWindowState
    {
    };

    inline bool HasModalWindow(const GUIState&) { return false; }
    inline void BeginWindows(GUIState&, bool /*setupClipping*/, bool /*ignoreModalWindow*/) {}
    inline void EndWindows(GUIState&, bool /*ignoreModalWindow*/) {}
    inline void RepaintModalWindow(GUIState&) {}
    // The control-ID list of the focused window; null when no window has focus.
    inline IDList* GetFocusedWindowIDList(GUIState&) { return nullptr; }
    // Releases the script objects the windows hold.
    inline void ReleaseWindowObjects(GUIWindowState&) {}
}
