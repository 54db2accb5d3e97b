#pragma once
// Attaches the calling thread to the managed runtime for the life of the
// object, so that code running on a worker thread (the audio kit's stream and
// file threads filling a clip from a script) may call scripts. On the main
// thread, and on a thread that is attached already (the loading thread), it
// does nothing, so it never detaches a thread someone else attached.
//
// Threads: any; one object stays on the thread that made it.

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class ScopedThreadAttach
{
public:
    explicit ScopedThreadAttach(ScriptingDomainPtr domain);
    ~ScopedThreadAttach();
    ScopedThreadAttach(const ScopedThreadAttach&) = delete;
    ScopedThreadAttach& operator=(const ScopedThreadAttach&) = delete;

private:
    ScriptingThreadPtr m_Thread = nullptr; // non-null only when this object attached it
};
