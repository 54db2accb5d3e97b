#pragma once
// Stand-in for the render manager until the rendering areas exist:
// OnWindowSizeHasChanged, counted for tests, and the list of behaviours whose
// OnRenderObject it calls after rendering. No render manager exists unless
// one was installed.
//
// Threads: main thread.

#include "Runtime/Containers/LinkedList.h"

class Behaviour;

class RenderManager
{
public:
    typedef List<ListNode<Behaviour> > BehaviourList;

    // Tells the cameras that the window size changed (stand-in: counts calls).
    void OnWindowSizeHasChanged() { ++m_WindowSizeChanges; }
    int GetWindowSizeChangeCount() const { return m_WindowSizeChanges; }

    // Script components append their node here (and unlink it themselves);
    // the render loop calls InvokeOnRenderObject of each after rendering.
    BehaviourList& GetOnRenderObjectCallbacks() { return m_OnRenderObjectCallbacks; }

private:
    BehaviourList m_OnRenderObjectCallbacks;
    int m_WindowSizeChanges = 0;
};

RenderManager& GetRenderManager();
// Null unless one was installed.
RenderManager* GetRenderManagerPtr();
// Stand-in control: installs the render manager (null removes it); not owned.
void SetRenderManagerPtr(RenderManager* manager);
