#pragma once
// The floating windows a display's scripts open from OnGUI (GUI.Window): the
// list front to back with its focus, one optional modal window, handing each
// event to the right window and running every window's function in layout
// and repaint. A window lives while some script requests it in every layout
// pass; the layout pass's end deletes the others. Between events a window
// holds no script object: its function, skin and style are GC handles taken
// at the request and released at the end of every pass but layout.
//
// Threads: main thread.

#include <vector>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IDList.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

class GUIState;

namespace IMGUI
{
    struct GUIWindowState;

    struct GUIWindow
    {
        GUIWindow() = default;
        ~GUIWindow() { ReleaseScriptingObjects(); }
        GUIWindow(const GUIWindow&) = delete;
        GUIWindow& operator=(const GUIWindow&) = delete;

        // Runs the window's function for the current event: frame on a
        // repaint, the window rectangle as clip, the window's own control IDs.
        void OnGUI(GUIState& state);
        void ReleaseScriptingObjects();

        int m_ID = 0;
        ObjectGUIState m_ObjectGUIState;
        Rectf m_Position;
        int m_Depth = -1;  // -1: new or just focused, so sorted to the front
        GUIContent m_Title; // owns its texts
        bool m_Used = false;
        bool m_Moved = false;
        bool m_ForceRect = false;
        ScriptingGCHandle m_Delegate = 0;
        ScriptingGCHandle m_Skin = 0;
        ScriptingGCHandle m_Style = 0;
        ColorRGBAf m_Color;
        ColorRGBAf m_BackgroundColor;
        ColorRGBAf m_ContentColor;
        Matrix4x4f m_Matrix;
        bool m_Enabled = true;
    };

    struct GUIWindowState
    {
        GUIWindowState() = default;
        ~GUIWindowState();
        GUIWindowState(const GUIWindowState&) = delete;
        GUIWindowState& operator=(const GUIWindowState&) = delete;

        // By depth, then each depth becomes the window's index.
        void SortWindows();
        // The modal window, else the front-most window under the mouse; null
        // for none. Leaves the clip state's matrix changed.
        GUIWindow* FindWindowUnderMouse(GUIState& state);
        void ReleaseScriptingObjects();

        std::vector<GUIWindow*> m_Windows;  // owned, front first
        int m_FocusedWindow = -1;
        bool m_LayersChanged = false;
        GUIWindow* m_CurrentWindow = nullptr;
        GUIWindow* m_ModalWindow = nullptr;  // owned, not in m_Windows
    };

    // The GUI state's matrix, colours and enabled flag, kept around window work.
    struct GUIStatePropertiesCache
    {
        Matrix4x4f m_Matrix;
        ColorRGBAf m_Color;
        ColorRGBAf m_ContentColor;
        ColorRGBAf m_BackgroundColor;
        bool m_Enabled = true;
    };
    GUIStatePropertiesCache CacheGUIStateProperties(const GUIState& state);
    void RestoreGUIStateProperties(GUIState& state, const GUIStatePropertiesCache& cache);

    bool SortTwoWindows(const GUIWindow* a, const GUIWindow* b);

    // Requests the window for this event; its rectangle (the stored one when
    // the layout moved it). Refused, with a logged error, inside a window's
    // function ((0, 0, 0, 0)) and for a second modal window (rect unchanged).
    Rectf DoWindow(GUIState& state, int id, const Rectf& rect, ScriptingObjectPtr function, const GUIContent& title,
                   ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect, bool modal);
    // Around the scripts of every event (the GUI manager); ignoreModalWindow
    // is true when there is no modal window.
    void BeginWindows(GUIState& state, bool setupClipping, bool ignoreModalWindow);
    void EndWindows(GUIState& state, bool ignoreModalWindow);
    void RepaintModalWindow(GUIState& state);

    bool HasModalWindow(const GUIState& state);
    GUIWindow* GetFocusedWindow(GUIState& state);
    // The control-ID list of the focused window; null when no window has focus.
    IDList* GetFocusedWindowIDList(GUIState& state);
    // The id of the window whose function runs now; -1 outside every window.
    int GetCurrentWindowID(const GUIState& state);
    // (0, 0, 0, 0) for an unknown window.
    Rectf GetWindowRect(GUIState& state, int id);
    // Sets a window's rectangle from the layout, kept over its next request.
    void MoveWindowFromLayout(GUIState& state, int id, const Rectf& rect);
}
