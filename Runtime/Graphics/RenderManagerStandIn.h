#pragma once
// Stand-in for the render manager until the rendering areas exist: only
// OnWindowSizeHasChanged, counted for tests. No render manager exists unless
// one was installed.
//
// Threads: main thread.

class RenderManager
{
public:
    // Tells the cameras that the window size changed (stand-in: counts calls).
    void OnWindowSizeHasChanged() { ++m_WindowSizeChanges; }
    int GetWindowSizeChangeCount() const { return m_WindowSizeChanges; }

private:
    int m_WindowSizeChanges = 0;
};

RenderManager& GetRenderManager();
// Null unless one was installed.
RenderManager* GetRenderManagerPtr();
// Stand-in control: installs the render manager (null removes it); not owned.
void SetRenderManagerPtr(RenderManager* manager);
