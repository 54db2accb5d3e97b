#include "Runtime/IMGUI/GUIWindows.h"

#include <algorithm>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIScriptingClasses.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"

namespace IMGUI
{
    namespace
    {
        const char* const kSourcePath = "Runtime/IMGUI/GUIWindows";

        void ReplaceHandle(ScriptingGCHandle& handle, ScriptingObjectPtr object)
        {
            const ScriptingGCHandle old = handle;
            handle = object != nullptr ? scripting_gchandle_new(object) : 0;
            if (old != 0)
                scripting_gchandle_free(old);
        }

        void FreeHandle(ScriptingGCHandle& handle)
        {
            if (handle != 0)
                scripting_gchandle_free(handle);
            handle = 0;
        }

        ScriptingObjectPtr Target(ScriptingGCHandle handle) { return handle != 0 ? scripting_gchandle_get_target(handle) : nullptr; }

        GUIWindow* FindWindow(GUIWindowState& windows, int id)
        {
            for (GUIWindow* window : windows.m_Windows)
                if (window->m_ID == id)
                    return window;
            return nullptr;
        }

        // The focused window, searched in the list and then as the modal one.
        GUIWindow* FocusedWindowOf(GUIWindowState& windows)
        {
            if (GUIWindow* window = FindWindow(windows, windows.m_FocusedWindow))
                return window;
            if (windows.m_ModalWindow != nullptr && windows.m_ModalWindow->m_ID == windows.m_FocusedWindow)
                return windows.m_ModalWindow;
            return nullptr;
        }

        bool IsMouseEvent(int64_t type) { return type == kMouseDown || type == kMouseUp || type == kMouseMove || type == kMouseDrag; }
    }

    // ---------------------------------------------------------------- properties cache

    GUIStatePropertiesCache CacheGUIStateProperties(const GUIState& state)
    {
        GUIStatePropertiesCache cache;
        cache.m_Matrix = state.m_GUIClipState.GetMatrix();
        cache.m_Color = state.m_OnGUIState.m_Color;
        cache.m_ContentColor = state.m_OnGUIState.m_ContentColor;
        cache.m_BackgroundColor = state.m_OnGUIState.m_BackgroundColor;
        cache.m_Enabled = state.m_OnGUIState.m_Enabled != 0;
        return cache;
    }

    void RestoreGUIStateProperties(GUIState& state, const GUIStatePropertiesCache& cache)
    {
        state.m_GUIClipState.SetMatrix(state.GetCurrentEvent(), cache.m_Matrix);
        state.m_OnGUIState.m_Color = cache.m_Color;
        state.m_OnGUIState.m_ContentColor = cache.m_ContentColor;
        state.m_OnGUIState.m_BackgroundColor = cache.m_BackgroundColor;
        state.m_OnGUIState.m_Enabled = cache.m_Enabled ? 1 : 0;
    }

    // ---------------------------------------------------------------- window

    void GUIWindow::ReleaseScriptingObjects()
    {
        FreeHandle(m_Delegate);
        FreeHandle(m_Skin);
        FreeHandle(m_Style);
    }

    void GUIWindow::OnGUI(GUIState& state)
    {
        GUIWindowState& windows = *state.m_MultiFrameGUIState.m_WindowState;
        InputEvent& event = state.GetCurrentEvent();
        state.m_GUIClipState.SetMatrix(event, m_Matrix);
        windows.m_CurrentWindow = this;
        const bool repaint = event.type == kRepaint;
        if (repaint && m_Position.Contains(event.mousePosition))
            state.m_MouseUsed = 1;

        const int savedShowKeyboardControl = state.m_OnGUIState.m_ShowKeyboardControl;
        ObjectGUIState* savedObjectState = state.m_ObjectGUIState;
        state.BeginOnGUI(m_ObjectGUIState);
        // After BeginOnGUI, which starts every call white and enabled: the
        // window shows the colours its request was made with.
        state.m_OnGUIState.m_Color = m_Color;
        state.m_OnGUIState.m_BackgroundColor = m_BackgroundColor;
        state.m_OnGUIState.m_ContentColor = m_ContentColor;
        state.m_OnGUIState.m_Enabled = m_Enabled ? 1 : 0;

        const bool focused = windows.m_FocusedWindow == m_ID;
        ScriptingObjectPtr style = Target(m_Style);
        if (repaint && style != nullptr)
            if (GUIStyle* native = ScriptingObjectWithIntPtrField<GUIStyle>(style).GetPtr())
            {
                state.m_OnGUIState.m_ShowKeyboardControl = savedShowKeyboardControl != 0 && focused;
                native->Draw(state, m_Position, m_Title, m_Position.Contains(event.mousePosition), false, focused, false);
            }

        // A function that throws inside its own groups leaves their clips:
        // the window's clip and everything above it go.
        const int clipCount = state.m_GUIClipState.GetCount();
        state.m_GUIClipState.Push(event, m_Position, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);

        state.m_OnGUIState.m_ShowKeyboardControl = focused ? 1 : 0;
        const IMGUIScriptingClasses& classes = GetIMGUIScriptingClasses();
        if (!classes.callWindowDelegate.IsNull())
        {
            ScriptingInvocation call(classes.callWindowDelegate);
            call.Arguments().AddObject(Target(m_Delegate));
            call.Arguments().AddInt(m_ID);
            call.Arguments().AddObject(Target(m_Skin));
            call.Arguments().AddInt(m_ForceRect ? 1 : 0);
            call.Arguments().AddFloat(m_Position.width);
            call.Arguments().AddFloat(m_Position.height);
            call.Arguments().AddObject(style);
            call.logException = false;
            ScriptingExceptionPtr exception = nullptr;
            call.Invoke(&exception);
            if (exception != nullptr && !classes.endGUIFromException.IsNull())
            {
                ScriptingInvocation fromException(classes.endGUIFromException);
                fromException.Arguments().AddObject(reinterpret_cast<ScriptingObjectPtr>(exception));
                fromException.logException = false;
                ScriptingExceptionPtr secondary = nullptr;
                if (!fromException.Invoke<bool>(&secondary))
                    Scripting::LogException(exception, 0, "");
            }
        }

        state.EndOnGUI();
        state.m_ObjectGUIState = savedObjectState;
        while (state.m_GUIClipState.GetCount() > clipCount && state.m_GUIClipState.GetCount() > 1)
            state.m_GUIClipState.Pop(event);
        windows.m_CurrentWindow = nullptr;
        state.m_OnGUIState.m_ShowKeyboardControl = savedShowKeyboardControl;
    }

    // ---------------------------------------------------------------- window state

    GUIWindowState::~GUIWindowState()
    {
        for (GUIWindow* window : m_Windows)
            delete window;
        delete m_ModalWindow;
    }

    bool SortTwoWindows(const GUIWindow* a, const GUIWindow* b) { return a->m_Depth < b->m_Depth; }

    void GUIWindowState::SortWindows()
    {
        std::sort(m_Windows.begin(), m_Windows.end(), &SortTwoWindows);
        for (size_t i = 0; i < m_Windows.size(); ++i)
            m_Windows[i]->m_Depth = (int)i;
        m_LayersChanged = false;
    }

    GUIWindow* GUIWindowState::FindWindowUnderMouse(GUIState& state)
    {
        InputEvent copy = state.GetCurrentEvent();
        if (m_ModalWindow != nullptr && m_ModalWindow->m_Position.Contains(copy.mousePosition))
            return m_ModalWindow;
        for (GUIWindow* window : m_Windows)
        {
            state.m_GUIClipState.SetMatrix(copy, window->m_Matrix);
            if (window->m_Position.Contains(copy.mousePosition))
                return window;
        }
        return nullptr;
    }

    void GUIWindowState::ReleaseScriptingObjects()
    {
        for (GUIWindow* window : m_Windows)
            window->ReleaseScriptingObjects();
        if (m_ModalWindow != nullptr)
            m_ModalWindow->ReleaseScriptingObjects();
    }

    // ---------------------------------------------------------------- requests

    Rectf DoWindow(GUIState& state, int id, const Rectf& rect, ScriptingObjectPtr function, const GUIContent& title,
                   ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect, bool modal)
    {
        GUIWindowState*& windowsPtr = state.m_MultiFrameGUIState.m_WindowState;
        if (windowsPtr == nullptr)
            windowsPtr = new GUIWindowState();
        GUIWindowState& windows = *windowsPtr;
        if (windows.m_CurrentWindow != nullptr)
        {
            ErrorString("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a OnGUI code path.");
            return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        }

        GUIWindow* window = FindWindow(windows, id);
        const bool inList = window != nullptr;
        if (window == nullptr && windows.m_ModalWindow != nullptr && windows.m_ModalWindow->m_ID == id)
            window = windows.m_ModalWindow;

        if (window == nullptr)
        {
            if (modal && windows.m_ModalWindow != nullptr)
            {
                DebugStringToFile("You cannot show two modal windows at once", 0, kSourcePath, __LINE__, kError);
                return rect;
            }
            window = new GUIWindow();
            window->m_ID = id;
            window->m_Depth = -1;
            if (modal)
                windows.m_ModalWindow = window;
            else
            {
                windows.m_Windows.push_back(window);
                windows.m_LayersChanged = true;
            }
        }
        else if (modal && inList)
        {
            if (windows.m_ModalWindow == nullptr)
            {
                windows.m_ModalWindow = window;
                windows.m_Windows.erase(std::find(windows.m_Windows.begin(), windows.m_Windows.end(), window));
                windows.m_LayersChanged = true;
            }
            else
                DebugStringToFile("Attempting to show modal windows at once; the newer windows will not be modal", 0, kSourcePath, __LINE__,
                                  kError);
        }

        if (window->m_Moved)
            window->m_Moved = false;
        else
            window->m_Position = rect;
        window->m_Title.m_Text.CopyString(title.m_Text);
        window->m_Title.m_Tooltip.CopyString(title.m_Tooltip);
        window->m_Title.m_Image = title.m_Image;
        ReplaceHandle(window->m_Style, style);
        ReplaceHandle(window->m_Delegate, function);
        ReplaceHandle(window->m_Skin, skin);
        window->m_Used = true;
        window->m_Enabled = state.m_OnGUIState.m_Enabled != 0;
        window->m_Color = state.m_OnGUIState.m_Color;
        window->m_BackgroundColor = state.m_OnGUIState.m_BackgroundColor;
        window->m_ContentColor = state.m_OnGUIState.m_ContentColor;
        window->m_Matrix = state.m_GUIClipState.GetMatrix();
        window->m_ForceRect = forceRect;
        return window->m_Position;
    }

    // ---------------------------------------------------------------- the manager's steps

    void BeginWindows(GUIState& state, bool setupClipping, bool ignoreModalWindow)
    {
        GUIWindowState* windowsPtr = state.m_MultiFrameGUIState.m_WindowState;
        if (windowsPtr == nullptr)
            return;
        GUIWindowState& windows = *windowsPtr;
        InputEvent& event = state.GetCurrentEvent();
        const GUIStatePropertiesCache cache = CacheGUIStateProperties(state);
        if (setupClipping)
            state.m_GUIClipState.BeginOnGUI(event);
        if (windows.m_LayersChanged)
            windows.SortWindows();

        GUIWindow* modal = ignoreModalWindow ? nullptr : windows.m_ModalWindow;
        const bool hot = state.m_EternalGUIState->m_HotControl != 0;
        GUIWindow* target = nullptr;
        switch (event.type)
        {
            case kMouseDown:
                windows.m_FocusedWindow = -1;
                target = modal != nullptr ? modal : windows.FindWindowUnderMouse(state);
                if (target != nullptr)
                {
                    target->m_Depth = -1;
                    windows.m_FocusedWindow = target->m_ID;
                    windows.SortWindows();
                }
                break;
            case kMouseUp:
            case kMouseMove:
            case kMouseDrag:
                if (modal != nullptr)
                    target = modal;
                else if (hot)
                    target = FocusedWindowOf(windows);
                else
                    target = windows.FindWindowUnderMouse(state);
                break;
            case kScrollWheel:
            case 9:
            case 10:
            case 15:
                target = modal != nullptr ? modal : windows.FindWindowUnderMouse(state);
                break;
            case kRepaint:
                state.m_EternalGUIState->m_AllowHover = modal == nullptr && windows.FindWindowUnderMouse(state) == nullptr;
                return;
            case kLayout:
                for (GUIWindow* window : windows.m_Windows)
                    window->m_Used = false;
                if (modal != nullptr)
                    modal->m_Used = false;
                break;
            default:
                target = modal != nullptr ? modal : FocusedWindowOf(windows);
                break;
        }

        if (target != nullptr && target->m_Delegate != 0)
            target->OnGUI(state);
        if (modal != nullptr)
        {
            const int64_t type = event.type;
            if (type == kMouseDown || type == kScrollWheel || (IsMouseEvent(type) && state.m_EternalGUIState->m_HotControl == 0))
                event.type = kIgnore;
        }

        RestoreGUIStateProperties(state, cache);
        if (setupClipping)
            state.m_GUIClipState.EndOnGUI(event);
    }

    void EndWindows(GUIState& state, bool ignoreModalWindow)
    {
        GUIWindowState* windowsPtr = state.m_MultiFrameGUIState.m_WindowState;
        if (windowsPtr == nullptr)
            return;
        GUIWindowState& windows = *windowsPtr;
        InputEvent& event = state.GetCurrentEvent();
        const GUIStatePropertiesCache cache = CacheGUIStateProperties(state);
        GUIWindow* modal = ignoreModalWindow ? nullptr : windows.m_ModalWindow;

        if (event.type == kRepaint)
        {
            GUIWindow* hovered = windows.m_ModalWindow != nullptr ? windows.m_ModalWindow : windows.FindWindowUnderMouse(state);
            for (auto it = windows.m_Windows.rbegin(); it != windows.m_Windows.rend(); ++it)
            {
                state.m_EternalGUIState->m_AllowHover = *it == hovered && windows.m_ModalWindow == nullptr;
                (*it)->OnGUI(state);
            }
            state.m_EternalGUIState->m_AllowHover = modal == nullptr;
        }
        else if (event.type == kLayout)
        {
            for (size_t i = windows.m_Windows.size(); i-- > 0;)
                if (!windows.m_Windows[i]->m_Used)
                {
                    delete windows.m_Windows[i];
                    windows.m_Windows.erase(windows.m_Windows.begin() + (std::ptrdiff_t)i);
                    windows.m_LayersChanged = true;
                }
            if (modal != nullptr && !modal->m_Used)
            {
                delete modal;
                windows.m_ModalWindow = modal = nullptr;
            }
            if (FindWindow(windows, windows.m_FocusedWindow) == nullptr)
                windows.m_FocusedWindow = -1;
            if (windows.m_LayersChanged)
                windows.SortWindows();
            if (modal != nullptr)
                modal->OnGUI(state);
            for (size_t i = 0; i < windows.m_Windows.size(); ++i)
                windows.m_Windows[i]->OnGUI(state);
        }

        RestoreGUIStateProperties(state, cache);
        if (event.type != kLayout && (ignoreModalWindow || windows.m_ModalWindow == nullptr))
            windows.ReleaseScriptingObjects();
    }

    void RepaintModalWindow(GUIState& state)
    {
        GUIWindowState* windows = state.m_MultiFrameGUIState.m_WindowState;
        if (windows == nullptr)
            return;
        const int64_t type = state.GetCurrentEvent().type;
        if (type == kRepaint)
        {
            state.m_EternalGUIState->m_AllowHover = true;
            if (windows->m_ModalWindow != nullptr)
                windows->m_ModalWindow->OnGUI(state);
        }
        if (type != kLayout)
            windows->ReleaseScriptingObjects();
    }

    // ---------------------------------------------------------------- lookups

    bool HasModalWindow(const GUIState& state)
    {
        const GUIWindowState* windows = state.m_MultiFrameGUIState.m_WindowState;
        return windows != nullptr && windows->m_ModalWindow != nullptr;
    }

    GUIWindow* GetFocusedWindow(GUIState& state)
    {
        GUIWindowState* windows = state.m_MultiFrameGUIState.m_WindowState;
        return windows != nullptr ? FocusedWindowOf(*windows) : nullptr;
    }

    IDList* GetFocusedWindowIDList(GUIState& state)
    {
        GUIWindow* window = GetFocusedWindow(state);
        return window != nullptr ? &window->m_ObjectGUIState.m_IDList : nullptr;
    }

    int GetCurrentWindowID(const GUIState& state)
    {
        const GUIWindowState* windows = state.m_MultiFrameGUIState.m_WindowState;
        return windows != nullptr && windows->m_CurrentWindow != nullptr ? windows->m_CurrentWindow->m_ID : -1;
    }

    Rectf GetWindowRect(GUIState& state, int id)
    {
        GUIWindowState* windows = state.m_MultiFrameGUIState.m_WindowState;
        if (windows == nullptr)
            return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        if (GUIWindow* window = FindWindow(*windows, id))
            return window->m_Position;
        if (windows->m_ModalWindow != nullptr && windows->m_ModalWindow->m_ID == id)
            return windows->m_ModalWindow->m_Position;
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    }

    void MoveWindowFromLayout(GUIState& state, int id, const Rectf& rect)
    {
        GUIWindowState* windows = state.m_MultiFrameGUIState.m_WindowState;
        if (windows == nullptr)
            return;
        GUIWindow* window = FindWindow(*windows, id);
        if (window == nullptr && windows->m_ModalWindow != nullptr && windows->m_ModalWindow->m_ID == id)
            window = windows->m_ModalWindow;
        if (window != nullptr && !(window->m_Position == rect))
        {
            window->m_Position = rect;
            window->m_Moved = true;
        }
    }
}
