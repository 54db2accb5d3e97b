#pragma once
// The application-wide services of the platform that the shell leans on: the
// default notification centre (observers by notification name, from any
// sender; posting calls them at once, in the order they were added) and the
// replaceable assertion handler that programming errors are reported to.
//
// Threads: main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app
{
    struct Notification
    {
        std::string name;
        void* object = nullptr;          // the sender, or null
        const void* userInfo = nullptr;  // what the poster attached, or null
    };
    typedef std::function<void(const Notification&)> NotificationHandler;

    class NotificationCenter
    {
    public:
        static NotificationCenter& Default();

        // `observer` is a key only (never dereferenced): the same observer may
        // observe several names, and a name several times.
        void AddObserver(const void* observer, const std::string& name, NotificationHandler handler);
        // Every observation of the observer, or only those of one name. An
        // observation removed while a post runs is not called after that.
        void RemoveObserver(const void* observer);
        void RemoveObserver(const void* observer, const std::string& name);
        // Calls every observation of the name, synchronously, in the order
        // they were added; observations added during the post wait for the next.
        void Post(const std::string& name, void* object = nullptr, const void* userInfo = nullptr);
        int ObservationCount(const std::string& name) const;

    private:
        struct Observation
        {
            uint64_t id;
            const void* observer;
            std::string name;
            NotificationHandler handler;
        };
        std::vector<Observation> m_Observations;
        uint64_t m_NextId = 1;
    };

    // A failed programming contract: a fixed message, the source file and line.
    typedef std::function<void(const char* message, const char* file, int line)> AssertionHandler;
    // Null restores the default, which prints
    // "*** Assertion failure in %s:%d: %s\n" (file, line, message) on standard
    // error and aborts the process.
    void SetAssertionHandler(AssertionHandler handler);
    // Reports to the installed handler. The default does not return; a
    // replaced one may, and the caller then goes on.
    void HandleAssertionFailure(const char* message, const char* file, int line);
}

#define PLATFORM_ASSERTION_FAILURE(message) ::app::HandleAssertionFailure((message), __FILE__, __LINE__)
