#pragma once
// Key-value observation of the platform's media objects: an observer is told
// that a key of an object changed, with the context it registered; it reads
// the new value from the object.
//
// Threads: main thread.

#include <cstdint>
#include <string>
#include <vector>

namespace media
{
    class Observable;

    class KeyValueObserver
    {
    public:
        virtual ~KeyValueObserver() = default;
        virtual void ObserveValue(const std::string& keyPath, Observable& object, void* context) = 0;
    };

    enum ObservingOptions
    {
        kObservingNew = 1,
        kObservingInitial = 4,  // also told once at registration
    };

    class Observable
    {
    public:
        virtual ~Observable() = default;
        void AddObserver(KeyValueObserver* observer, const std::string& keyPath, int options, void* context);
        // Every registration of the observer for the key; one removed while a
        // change is told is not told after that.
        void RemoveObserver(KeyValueObserver* observer, const std::string& keyPath);
        int ObserverCount(const std::string& keyPath) const;

    protected:
        void DidChangeValue(const std::string& keyPath);

    private:
        struct Registration
        {
            uint64_t id;
            KeyValueObserver* observer;
            std::string keyPath;
            void* context;
        };
        std::vector<Registration> m_Registrations;
        uint64_t m_NextId = 1;
    };
}
