#pragma once
// What native rendering plug-ins hear of the main display: its surface
// record once graphics are ready, the recreation of its surfaces (whose
// request the delegate may change), and every resolved frame. The array
// delegate fans every call out to its members in order, to those that
// answer it.
//
// Threads: main thread.

#include <vector>

#include "Classes/PluginBase/LifeCycleListener.h"
#include "Classes/Zuvev/DisplaySurface.h"

class RenderPluginDelegate : public LifeCycleListener
{
public:
    // Every delegate answers it: stores the record and registers the
    // delegate as life-cycle listener.
    virtual void mainDisplayInited(ZuvevDisplaySurfaceBase* surface);
    virtual void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams*) {}
    virtual void onAfterMainDisplaySurfaceRecreate() {}
    virtual void onFrameResolved() {}

    ZuvevDisplaySurfaceBase* mainDisplaySurface = nullptr;  // not owned
};

class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    unsigned AnsweredOperations() const override { return kOpAll; }

    void mainDisplayInited(ZuvevDisplaySurfaceBase* surface) override;
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void onAfterMainDisplaySurfaceRecreate() override;
    void onFrameResolved() override;
    void didFinishLaunching(const PluginNotification& notification) override;
    void didBecomeActive(const PluginNotification& notification) override;
    void willResignActive(const PluginNotification& notification) override;
    void didEnterBackground(const PluginNotification& notification) override;
    void willEnterForeground(const PluginNotification& notification) override;
    void willTerminate(const PluginNotification& notification) override;

    // Owned: the array delegate deletes its members.
    const std::vector<RenderPluginDelegate*>& delegateArray() const { return m_DelegateArray; }
    void setDelegateArray(std::vector<RenderPluginDelegate*> delegates);
    ~RenderPluginArrayDelegate() override;

private:
    template <typename Call>
    void ForEach(PluginOperation operation, Call call);
    std::vector<RenderPluginDelegate*> m_DelegateArray;
};

// The application delegate's render delegate (none until a subclass sets
// one; not owned). The shell's calls go to the operations it answers.
RenderPluginDelegate* ShellRenderDelegate();
void ShellSetRenderDelegate(RenderPluginDelegate* delegate);
void ShellNotifyFrameResolved();
