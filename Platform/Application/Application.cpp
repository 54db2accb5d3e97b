#include "Platform/Application/Application.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Platform/Application/PlatformApplication.h"
#include "Platform/Application/RunLoop.h"

namespace app
{
    const char* const kApplicationDelegateProtocol = "UIApplicationDelegate";
    const char* const kDeviceOrientationDidChange = "UIDeviceOrientationDidChangeNotification";

    namespace
    {
        Application* s_Shared = nullptr;
        UncaughtExceptionHandler s_UncaughtHandler = nullptr;
    }

    Application* Application::Shared() { return s_Shared; }

    void Application::Activate()
    {
        if (m_State == kInactive)
        {
            m_State = kActive;
            m_Delegate->applicationDidBecomeActive(*this);
        }
    }

    void Application::Deactivate()
    {
        if (m_State == kActive)
        {
            m_State = kInactive;
            m_Delegate->applicationWillResignActive(*this);
        }
    }

    void Application::EnterBackground()
    {
        Deactivate();
        if (m_State == kInactive)
        {
            m_State = kBackground;
            m_Delegate->applicationDidEnterBackground(*this);
        }
    }

    void Application::EnterForeground()
    {
        if (m_State == kBackground)
        {
            m_State = kInactive;
            m_Delegate->applicationWillEnterForeground(*this);
            Activate();
        }
    }

    void Application::ReceiveMemoryWarning()
    {
        if (m_State != kNotRunning && m_State != kTerminated)
            m_Delegate->applicationDidReceiveMemoryWarning(*this);
    }

    void Application::ReceiveLocalNotification(const void* notification)
    {
        if (m_State != kNotRunning && m_State != kTerminated)
            m_Delegate->didReceiveLocalNotification(*this, notification);
    }

    void Application::ReceiveRemoteNotification(const void* userInfo)
    {
        if (m_State != kNotRunning && m_State != kTerminated)
            m_Delegate->didReceiveRemoteNotification(*this, userInfo);
    }

    bool Application::OpenURL(const std::string& url, const std::string& sourceApplication, const void* annotation)
    {
        if (m_State == kNotRunning || m_State == kTerminated)
            return false;
        return m_Delegate->openURL(*this, url, sourceApplication, annotation);
    }

    void Application::Terminate()
    {
        if (m_State == kNotRunning || m_State == kTerminated)
            return;
        m_State = kTerminated;
        m_Delegate->applicationWillTerminate(*this);
        RunLoop::Main().Stop();
    }

    int ApplicationMain(int argc, char** argv, const char* delegateClassName, const std::function<void(Application&)>& backEnd)
    {
        const ClassRegistry& classes = ClassRegistry::Shared();
        // No string of this frame outlives the engine's start: what is freed
        // after the engine's clean-up must not come from its allocator.
        const char* const name = delegateClassName != nullptr ? delegateClassName : "";
        if (classes.Find(name) == nullptr || !classes.ConformsTo(name, kApplicationDelegateProtocol))
        {
            std::fprintf(stderr, "Application: no application delegate class named \"%s\"\n", name);
            return 1;
        }
        std::unique_ptr<Object> made(classes.Make(name));
        ApplicationDelegate* delegate = dynamic_cast<ApplicationDelegate*>(made.get());
        if (delegate == nullptr)
        {
            std::fprintf(stderr, "Application: class \"%s\" makes no application delegate\n", name);
            return 1;
        }
        // The application and its delegate live for the process, as on the
        // phone: the engine's clean-up runs inside, and nothing it handed
        // out is freed after it.
        // (Never destroyed, not even at exit.)
        static std::vector<std::unique_ptr<Object>>* const s_Delegates = new std::vector<std::unique_ptr<Object>>();
        s_Delegates->push_back(std::move(made));
        static std::vector<std::unique_ptr<Application>>* const s_Applications = new std::vector<std::unique_ptr<Application>>();
        s_Applications->push_back(std::make_unique<Application>());
        Application& application = *s_Applications->back();
        for (int i = 0; i < argc; ++i)
            application.m_Arguments.push_back(argv[i] != nullptr ? argv[i] : "");
        application.m_Delegate = delegate;
        s_Shared = &application;

        const LaunchOptions options;
        application.m_State = Application::kInactive;
        delegate->willFinishLaunchingWithOptions(application, options);
        delegate->didFinishLaunchingWithOptions(application, options);
        if (backEnd)
            backEnd(application);
        else
            application.Activate();
        if (application.m_State != Application::kTerminated)
            RunLoop::Main().Run();
        application.Terminate();
        s_Shared = nullptr;
        return 0;
    }

    UncaughtExceptionHandler GetUncaughtExceptionHandler() { return s_UncaughtHandler; }

    UncaughtExceptionHandler SetUncaughtExceptionHandler(UncaughtExceptionHandler handler)
    {
        UncaughtExceptionHandler previous = s_UncaughtHandler;
        s_UncaughtHandler = handler;
        return previous;
    }

    void ReportUncaughtException(const std::exception_ptr& exception)
    {
        if (s_UncaughtHandler != nullptr)
            s_UncaughtHandler(exception);
        std::abort();
    }

    Bundle* Bundle::WithPath(const std::string& path)
    {
        static std::vector<std::unique_ptr<Bundle>> s_Bundles;
        for (const std::unique_ptr<Bundle>& bundle : s_Bundles)
            if (bundle->m_Path == path)
                return bundle.get();
        std::error_code error;
        if (!std::filesystem::is_directory(path, error))
            return nullptr;
        s_Bundles.push_back(std::unique_ptr<Bundle>(new Bundle(path)));
        return s_Bundles.back().get();
    }

    bool Bundle::Load()
    {
        if (m_Handle != nullptr)
            return true;
        const std::filesystem::path folder(m_Path);
        const std::filesystem::path library = folder / folder.stem();
        std::error_code error;
        // A bundle without code of its own loads as the process image.
        if (std::filesystem::is_regular_file(library, error))
            m_Handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
        else
            m_Handle = dlopen(nullptr, RTLD_LAZY | RTLD_LOCAL);
        return m_Handle != nullptr;
    }

    void Bundle::Unload()
    {
        if (m_Handle != nullptr)
            dlclose(m_Handle);
        m_Handle = nullptr;
    }

    void* Bundle::Symbol(const char* name, bool fromProcess) const
    {
        if (name == nullptr)
            return nullptr;
        if (fromProcess)
            return dlsym(RTLD_DEFAULT, name);
        return m_Handle != nullptr ? dlsym(m_Handle, name) : nullptr;
    }

    Device& Device::Current()
    {
        static Device s_Device;
        return s_Device;
    }

    void Device::SetOrientation(int orientation)
    {
        if (orientation == m_Orientation)
            return;
        m_Orientation = orientation;
        if (m_Generating)
            NotificationCenter::Default().Post(kDeviceOrientationDidChange, this);
    }
}
