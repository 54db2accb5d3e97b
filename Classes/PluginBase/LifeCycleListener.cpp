#include "Classes/PluginBase/LifeCycleListener.h"

const char* const kLifeCycleNotificationNames[6] = {
    "UIApplicationDidFinishLaunchingNotification",
    "UIApplicationDidBecomeActiveNotification",
    "UIApplicationWillResignActiveNotification",
    "UIApplicationDidEnterBackgroundNotification",
    "UIApplicationWillEnterForegroundNotification",
    "UIApplicationWillTerminateNotification",
};

LifeCycleListener::~LifeCycleListener()
{
    // A listener that goes stops observing: no call reaches a dead object.
    app::NotificationCenter::Default().RemoveObserver(this);
}

void ZuvevRegisterLifeCycleListener(LifeCycleListener* listener)
{
    typedef void (LifeCycleListener::*Operation)(const PluginNotification&);
    static const Operation kOperations[6] = {
        &LifeCycleListener::didFinishLaunching, &LifeCycleListener::didBecomeActive,    &LifeCycleListener::willResignActive,
        &LifeCycleListener::didEnterBackground, &LifeCycleListener::willEnterForeground, &LifeCycleListener::willTerminate,
    };
    app::NotificationCenter& center = app::NotificationCenter::Default();
    for (int i = 0; i < 6; ++i)
    {
        if (!listener->Answers((PluginOperation)(1u << i)))
            continue;
        const Operation operation = kOperations[i];
        center.AddObserver(listener, kLifeCycleNotificationNames[i], [listener, operation](const app::Notification& n) { (listener->*operation)(n); });
    }
}
