#include "Runtime/Scripting/ScriptingThreadAttachment.h"

#include <cstdint>

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
    struct AttachedThread
    {
        ThreadId thread;    // 0: the entry is free
        ScriptingThreadPtr managedThread;
        uint32_t count;
    };
    enum { kMaxAttachedThreads = 4 };
    AttachedThread s_AttachedThreads[kMaxAttachedThreads] = {};
    Mutex s_AttachedThreadsMutex;

    AttachedThread* FindEntry(ThreadId thread)
    {
        for (AttachedThread& entry : s_AttachedThreads)
            if (entry.thread != ThreadId() && pthread_equal(entry.thread, thread))
                return &entry;
        return nullptr;
    }
}

ThreadId AttachScriptingThread(ScriptingDomainPtr domain)
{
    Mutex::AutoLock lock(s_AttachedThreadsMutex);
    const ThreadId self = Thread::GetCurrentThreadID();
    // The caller's own entry first, wherever it is: claiming a free entry
    // before it would give the thread two, and detaching through one of them
    // would detach a thread that still counts itself attached.
    if (AttachedThread* own = FindEntry(self))
    {
        ++own->count;
        return self;
    }
    for (AttachedThread& entry : s_AttachedThreads)
    {
        if (entry.thread == ThreadId())
        {
            entry.thread = self;
            entry.managedThread = scripting_thread_attach(domain);
            entry.count = 1;
            return self;
        }
    }
    return ThreadId();
}

bool DetachScriptingThread(ScriptingThreadPtr)
{
    Mutex::AutoLock lock(s_AttachedThreadsMutex);
    AttachedThread* own = FindEntry(Thread::GetCurrentThreadID());
    if (own == nullptr)
        return false;
    if (--own->count == 0)
    {
        scripting_thread_detach(own->managedThread);
        *own = AttachedThread();
    }
    return true;
}
