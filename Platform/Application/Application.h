#pragma once
// The application object and its main: the process arguments, the delegate
// made by class name (ClassRegistry.h), the life-cycle events delivered in
// the platform's order, the uncaught-exception handler chain, loadable
// bundles by path, and the device's orientation.
//
// A back-end (headless or windowed) turns what happens to it into the
// life-cycle calls here; the application holds the state machine, so the
// delegate hears each transition in the order the phone gives it (for
// example background = resign active, then did enter background; the way
// back = will enter foreground, then did become active).
//
// Threads: main thread.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform/Application/ClassRegistry.h"

namespace app
{
    class Application;

    // The launch options: the notification the application was launched
    // for, if any (what the poster attached; not owned).
    struct LaunchOptions
    {
        const void* localNotification = nullptr;
        const void* remoteNotification = nullptr;
    };

    // What the application delegate answers; every event has an empty default.
    // The protocol's name, for ClassRegistry::ConformsTo.
    extern const char* const kApplicationDelegateProtocol;
    class ApplicationDelegate : public Object
    {
    public:
        virtual bool willFinishLaunchingWithOptions(Application&, const LaunchOptions&) { return true; }
        virtual bool didFinishLaunchingWithOptions(Application&, const LaunchOptions&) { return true; }
        virtual void applicationDidBecomeActive(Application&) {}
        virtual void applicationWillResignActive(Application&) {}
        virtual void applicationDidEnterBackground(Application&) {}
        virtual void applicationWillEnterForeground(Application&) {}
        virtual void applicationDidReceiveMemoryWarning(Application&) {}
        virtual void applicationWillTerminate(Application&) {}
        virtual void didReceiveLocalNotification(Application&, const void* /*notification*/) {}
        virtual void didReceiveRemoteNotification(Application&, const void* /*userInfo*/) {}
        // The URL and what came with it; absent values are empty.
        virtual bool openURL(Application&, const std::string& /*url*/, const std::string& /*sourceApplication*/, const void* /*annotation*/) { return false; }
    };

    class Application
    {
    public:
        enum State
        {
            kNotRunning,
            kInactive,    // launched, or resigned but in the foreground
            kActive,
            kBackground,
            kTerminated,
        };

        // The application that ApplicationMain made; null before and after.
        static Application* Shared();

        const std::vector<std::string>& Arguments() const { return m_Arguments; }
        ApplicationDelegate* Delegate() const { return m_Delegate; }
        State GetState() const { return m_State; }

        // The life-cycle sources, called by the back-end. Each does only the
        // transitions its state allows, in the platform's order; a repeat or a
        // call after termination does nothing.
        void Activate();
        void Deactivate();        // resign active, staying in the foreground
        void EnterBackground();   // resign active first when active
        void EnterForeground();   // will enter foreground, then become active
        void ReceiveMemoryWarning();
        void ReceiveLocalNotification(const void* notification);
        void ReceiveRemoteNotification(const void* userInfo);
        bool OpenURL(const std::string& url, const std::string& sourceApplication = std::string(), const void* annotation = nullptr);
        // Will terminate, from any running state; then the run loop ends.
        void Terminate();

    private:
        friend int ApplicationMain(int, char**, const char*, const std::function<void(Application&)>&);
        std::vector<std::string> m_Arguments;
        ApplicationDelegate* m_Delegate = nullptr;
        State m_State = kNotRunning;
    };

    // Makes the application with the arguments and the delegate of the named
    // class, launches it (will- and did-finish launching), hands it to
    // `backEnd` (which connects its screens and life-cycle sources and
    // activates the application), runs the main run loop until it stops, and
    // answers 0 once the application terminated (Terminate when the loop
    // stopped without it). An unknown class, or one that does not answer
    // the delegate protocol, prints one line and answers 1.
    int ApplicationMain(int argc, char** argv, const char* delegateClassName, const std::function<void(Application&)>& backEnd);

    // The uncaught-exception handler: null for none. Set returns the one it
    // replaced, so that a handler can chain to the previous one.
    typedef void (*UncaughtExceptionHandler)(const std::exception_ptr& exception);
    UncaughtExceptionHandler GetUncaughtExceptionHandler();
    UncaughtExceptionHandler SetUncaughtExceptionHandler(UncaughtExceptionHandler handler);
    // Calls the installed handler with the exception, then aborts. The run
    // loop calls it for an exception escaping a call, timer or source.
    [[noreturn]] void ReportUncaughtException(const std::exception_ptr& exception);

    // A loadable bundle by path: a folder holding a shared library named
    // after the folder's stem ("Name.framework/Name" or "Name.so" beside it).
    // Made once per path and kept for the process; a path that is not a
    // folder has no bundle.
    class Bundle
    {
    public:
        // Null when the path does not exist.
        static Bundle* WithPath(const std::string& path);
        const std::string& Path() const { return m_Path; }
        bool Load();
        void Unload();
        bool IsLoaded() const { return m_Handle != nullptr; }
        // A symbol of the loaded library (or, with `fromProcess`, of the
        // process's own symbols, bound lazily and locally); null when absent.
        void* Symbol(const char* name, bool fromProcess = false) const;

    private:
        explicit Bundle(std::string path) : m_Path(std::move(path)) {}
        std::string m_Path;
        void* m_Handle = nullptr;
    };

    // The device's physical orientation, as the platform's interface
    // orientation codes (0 unknown, 1 portrait, 2 upside down, 3 landscape
    // left, 4 landscape right, 5 face up, 6 face down). Changes post
    // kDeviceOrientationDidChange while notifications are generated.
    extern const char* const kDeviceOrientationDidChange;
    class Device
    {
    public:
        static Device& Current();
        int Orientation() const { return m_Orientation; }
        // Set by the back-end (or a test); posts when generating.
        void SetOrientation(int orientation);
        bool IsGeneratingOrientationNotifications() const { return m_Generating; }
        void BeginGeneratingOrientationNotifications() { m_Generating = true; }
        void EndGeneratingOrientationNotifications() { m_Generating = false; }

    private:
        int m_Orientation = 1;
        bool m_Generating = false;
    };
}
