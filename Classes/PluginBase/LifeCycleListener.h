#pragma once
// The application's life-cycle events for plug-ins: a listener answers any
// of the six operations (AnsweredOperations names them) and hears the
// matching notification of the default notification centre once registered.
//
// Threads: main thread.

#include "Classes/PluginBase/PluginNotification.h"

// The optional operations of the plug-in interfaces, as bits of a mask.
enum PluginOperation : unsigned
{
    kOpDidFinishLaunching = 1u << 0,
    kOpDidBecomeActive = 1u << 1,
    kOpWillResignActive = 1u << 2,
    kOpDidEnterBackground = 1u << 3,
    kOpWillEnterForeground = 1u << 4,
    kOpWillTerminate = 1u << 5,
    kOpOnBeforeMainDisplaySurfaceRecreate = 1u << 6,
    kOpOnAfterMainDisplaySurfaceRecreate = 1u << 7,
    kOpOnFrameResolved = 1u << 8,
    kOpAllLifeCycle = (1u << 6) - 1,
    kOpAll = (1u << 9) - 1,
};

class LifeCycleListener
{
public:
    virtual ~LifeCycleListener();
    // The operations this listener answers; only those are ever called.
    virtual unsigned AnsweredOperations() const { return 0; }
    bool Answers(PluginOperation operation) const { return (AnsweredOperations() & operation) != 0; }

    virtual void didFinishLaunching(const PluginNotification&) {}
    virtual void didBecomeActive(const PluginNotification&) {}
    virtual void willResignActive(const PluginNotification&) {}
    virtual void didEnterBackground(const PluginNotification&) {}
    virtual void willEnterForeground(const PluginNotification&) {}
    virtual void willTerminate(const PluginNotification&) {}
};

// Observes, for each operation the listener answers, the matching
// notification from any sender, in the order above. The listener stays
// registered for the process's life (it must outlive it).
void ZuvevRegisterLifeCycleListener(LifeCycleListener* listener);

// The six notification names, in the order above.
extern const char* const kLifeCycleNotificationNames[6];
