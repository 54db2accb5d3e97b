#include "Classes/PluginBase/RenderPluginDelegate.h"

#include <utility>

namespace
{
    RenderPluginDelegate* s_RenderDelegate = nullptr;
}

void RenderPluginDelegate::mainDisplayInited(ZuvevDisplaySurfaceBase* surface)
{
    mainDisplaySurface = surface;
    ZuvevRegisterLifeCycleListener(this);
}

template <typename Call>
void RenderPluginArrayDelegate::ForEach(PluginOperation operation, Call call)
{
    for (RenderPluginDelegate* member : m_DelegateArray)
        if (member != nullptr && member->Answers(operation))
            call(*member);
}

void RenderPluginArrayDelegate::mainDisplayInited(ZuvevDisplaySurfaceBase* surface)
{
    RenderPluginDelegate::mainDisplayInited(surface);
    for (RenderPluginDelegate* member : m_DelegateArray)
    {
        if (member == nullptr)
            continue;
        member->mainDisplayInited(surface);
        // A member's own registration would deliver each event twice: the
        // members hear them through the array.
        app::NotificationCenter::Default().RemoveObserver(static_cast<LifeCycleListener*>(member));
    }
}

void RenderPluginArrayDelegate::onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    ForEach(kOpOnBeforeMainDisplaySurfaceRecreate, [&](RenderPluginDelegate& d) { d.onBeforeMainDisplaySurfaceRecreate(params); });
}

void RenderPluginArrayDelegate::onAfterMainDisplaySurfaceRecreate()
{
    ForEach(kOpOnAfterMainDisplaySurfaceRecreate, [](RenderPluginDelegate& d) { d.onAfterMainDisplaySurfaceRecreate(); });
}

void RenderPluginArrayDelegate::onFrameResolved()
{
    ForEach(kOpOnFrameResolved, [](RenderPluginDelegate& d) { d.onFrameResolved(); });
}

void RenderPluginArrayDelegate::didFinishLaunching(const PluginNotification& n)
{
    ForEach(kOpDidFinishLaunching, [&](RenderPluginDelegate& d) { d.didFinishLaunching(n); });
}

void RenderPluginArrayDelegate::didBecomeActive(const PluginNotification& n)
{
    ForEach(kOpDidBecomeActive, [&](RenderPluginDelegate& d) { d.didBecomeActive(n); });
}

void RenderPluginArrayDelegate::willResignActive(const PluginNotification& n)
{
    ForEach(kOpWillResignActive, [&](RenderPluginDelegate& d) { d.willResignActive(n); });
}

void RenderPluginArrayDelegate::didEnterBackground(const PluginNotification& n)
{
    ForEach(kOpDidEnterBackground, [&](RenderPluginDelegate& d) { d.didEnterBackground(n); });
}

void RenderPluginArrayDelegate::willEnterForeground(const PluginNotification& n)
{
    ForEach(kOpWillEnterForeground, [&](RenderPluginDelegate& d) { d.willEnterForeground(n); });
}

void RenderPluginArrayDelegate::willTerminate(const PluginNotification& n)
{
    ForEach(kOpWillTerminate, [&](RenderPluginDelegate& d) { d.willTerminate(n); });
}

void RenderPluginArrayDelegate::setDelegateArray(std::vector<RenderPluginDelegate*> delegates)
{
    for (RenderPluginDelegate* member : m_DelegateArray)
        delete member;
    m_DelegateArray = std::move(delegates);
}

RenderPluginArrayDelegate::~RenderPluginArrayDelegate()
{
    setDelegateArray({});
}

RenderPluginDelegate* ShellRenderDelegate() { return s_RenderDelegate; }
void ShellSetRenderDelegate(RenderPluginDelegate* delegate) { s_RenderDelegate = delegate; }

void ShellNotifyFrameResolved()
{
    if (s_RenderDelegate != nullptr && s_RenderDelegate->Answers(kOpOnFrameResolved))
        s_RenderDelegate->onFrameResolved();
}
