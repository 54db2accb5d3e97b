#pragma once
// Runs every script that has OnGUI: once per queued GUI input event and once
// per display's repaint, each time after a layout pass, in the order of the
// scripts' GUI depth (events front to back, the repaint back to front); keeps
// each display's keyboard focus between events, cycles it on Tab, and
// recovers when an OnGUI throws.
//
// Threads: main thread.

#include <list>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Misc/BehaviourManager.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"
#include "Runtime/Utilities/MemoryPool.h"

class MonoBehaviour;
class Object;

class GUIManager
{
public:
    // One layout-using participant of the current event.
    struct GUIObjectWrapper
    {
        typedef bool DoGUIFunction(Object* object, int layoutType, int skin, int displayIndex);
        typedef ObjectGUIState& GetGUIStateFunction(Object* object);

        Object* object;
        DoGUIFunction* doGUI;          // true when the event was used
        GetGUIStateFunction* getState;
    };
    struct SortedScript
    {
        int depth;
        GUIObjectWrapper wrapper;
    };

    GUIManager();
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // Fills the two player-loop slots, makes the manager and the 8 display states.
    static void InitGUIManager();
    // Destroys the states, the manager and the shared state.
    static void CleanupGUIManager();

    // Appends the node (moving it to the end when it is already listed).
    void AddGUIScript(BehaviourListNode& node);

    // The display's repaint: the newest event of the display as template, type 7.
    static void Repaint(int displayIndex);
    // Once per frame: every queued event but mouse moves; used ones leave the
    // queue. Events of a display outside 0 to 7 are skipped and stay queued.
    static void SendQueuedEvents();
    // One event through every GUI script of its display; the caller's event
    // takes the final type (12 when used). dispatch: a queued input event
    // (false: a repaint).
    void DoGUIEvent(InputEvent& event, bool dispatch);

    static void ProcessEventForCursorFlash(const InputEvent& event);
    // The real time of the display's last mouse-down, mouse-up or key-down; 0 outside 0 to 7.
    static float GetCursorFlashTime(int displayIndex);

    bool GetMouseUsed() const { return m_MouseUsed; }
    const InputEvent& GetLastInputEvent(int displayIndex) const { return m_LastInputEvents[displayIndex]; }
    GUIKeyboardState& GetKeyboardState(int displayIndex) { return m_KeyboardStates[displayIndex]; }

private:
    BehaviourList m_GUIScripts;
    bool m_MouseUsed = false;
    std::list<SortedScript, memory_pool<SortedScript> > m_SortedScripts;
    float m_CursorFlashStartTime[IMGUI::kDisplayCount] = {};
    InputEvent m_LastInputEvents[IMGUI::kDisplayCount];
    GUIKeyboardState m_KeyboardStates[IMGUI::kDisplayCount];
};

// Null outside the module's lifetime.
GUIManager* GetGUIManagerPtr();
GUIManager& GetGUIManager();

// One OnGUI call of a behaviour with the begin and end of its GUI pass;
// whether the current event was used.
bool MonoBehaviourDoGUI(int displayIndex, ObjectGUIState& objectState, int layoutType, int skin, ScriptingMethodVu2Rid onGUI,
                        MonoBehaviour& behaviour);
// The display mask of a script class's OnGUI (GUITargetAttribute); 1 for a
// null class, a missing attribute or a failing lookup.
int QueryGUIDisplayTarget(ScriptingClassPtr klass);
