#pragma once
// What the counting stand-ins of missing subsystems were asked: a count per
// operation name, and an optional observer that sees every call in order
// (the player loop's frame-order test). Goes away with the last counting
// stand-in.
//
// Threads: main thread.

#include <map>
#include <string>

namespace StandInCallLog
{
    typedef void Observer(const char* name);

    inline std::map<std::string, int>& Counts()
    {
        static std::map<std::string, int> counts;
        return counts;
    }
    inline Observer*& CurrentObserver()
    {
        static Observer* observer = nullptr;
        return observer;
    }
    inline void Note(const char* name)
    {
        ++Counts()[name];
        if (Observer* observer = CurrentObserver())
            observer(name);
    }
    inline int Count(const char* name)
    {
        auto found = Counts().find(name);
        return found != Counts().end() ? found->second : 0;
    }
    inline void Reset() { Counts().clear(); }
    inline void SetObserver(Observer* observer) { CurrentObserver() = observer; }
}
