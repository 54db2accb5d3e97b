#include "Platform/Media/Observation.h"

#include <algorithm>

namespace media
{
    void Observable::AddObserver(KeyValueObserver* observer, const std::string& keyPath, int options, void* context)
    {
        m_Registrations.push_back(Registration{ m_NextId++, observer, keyPath, context });
        if (options & kObservingInitial)
            observer->ObserveValue(keyPath, *this, context);
    }

    void Observable::RemoveObserver(KeyValueObserver* observer, const std::string& keyPath)
    {
        std::erase_if(m_Registrations, [&](const Registration& r) { return r.observer == observer && r.keyPath == keyPath; });
    }

    int Observable::ObserverCount(const std::string& keyPath) const
    {
        return (int)std::count_if(m_Registrations.begin(), m_Registrations.end(), [&](const Registration& r) { return r.keyPath == keyPath; });
    }

    void Observable::DidChangeValue(const std::string& keyPath)
    {
        // Observers may remove themselves (or others) while told: go by id.
        std::vector<uint64_t> ids;
        for (const Registration& r : m_Registrations)
            if (r.keyPath == keyPath)
                ids.push_back(r.id);
        for (uint64_t id : ids)
        {
            auto it = std::find_if(m_Registrations.begin(), m_Registrations.end(), [&](const Registration& r) { return r.id == id; });
            if (it == m_Registrations.end())
                continue;
            Registration registration = *it;
            registration.observer->ObserveValue(keyPath, *this, registration.context);
        }
    }
}
