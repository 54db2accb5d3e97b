#include "Platform/Application/PlatformApplication.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace app
{
    NotificationCenter& NotificationCenter::Default()
    {
        static NotificationCenter s_Center;
        return s_Center;
    }

    void NotificationCenter::AddObserver(const void* observer, const std::string& name, NotificationHandler handler)
    {
        if (!handler)
            return;
        m_Observations.push_back(Observation{ m_NextId++, observer, name, std::move(handler) });
    }

    void NotificationCenter::RemoveObserver(const void* observer)
    {
        std::erase_if(m_Observations, [&](const Observation& o) { return o.observer == observer; });
    }

    void NotificationCenter::RemoveObserver(const void* observer, const std::string& name)
    {
        std::erase_if(m_Observations, [&](const Observation& o) { return o.observer == observer && o.name == name; });
    }

    void NotificationCenter::Post(const std::string& name, void* object, const void* userInfo)
    {
        const Notification notification{ name, object, userInfo };
        // Handlers may add and remove observations: walk the ids that match
        // now and call each only while it is still there.
        std::vector<uint64_t> ids;
        for (const Observation& o : m_Observations)
            if (o.name == name)
                ids.push_back(o.id);
        for (uint64_t id : ids)
        {
            auto it = std::find_if(m_Observations.begin(), m_Observations.end(), [&](const Observation& o) { return o.id == id; });
            if (it == m_Observations.end())
                continue;
            NotificationHandler handler = it->handler;  // the observation may go while it runs
            handler(notification);
        }
    }

    int NotificationCenter::ObservationCount(const std::string& name) const
    {
        return int(std::count_if(m_Observations.begin(), m_Observations.end(), [&](const Observation& o) { return o.name == name; }));
    }

    namespace
    {
        AssertionHandler s_AssertionHandler;

        void DefaultAssertionHandler(const char* message, const char* file, int line)
        {
            std::fprintf(stderr, "*** Assertion failure in %s:%d: %s\n", file != nullptr ? file : "?", line, message != nullptr ? message : "");
            std::fflush(stderr);
            std::abort();
        }
    }

    void SetAssertionHandler(AssertionHandler handler) { s_AssertionHandler = std::move(handler); }

    void HandleAssertionFailure(const char* message, const char* file, int line)
    {
        if (s_AssertionHandler)
            s_AssertionHandler(message, file, line);
        else
            DefaultAssertionHandler(message, file, line);
    }
}
