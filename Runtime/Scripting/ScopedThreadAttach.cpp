#include "Runtime/Scripting/ScopedThreadAttach.h"

#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Threads/Thread.h"

ScopedThreadAttach::ScopedThreadAttach(ScriptingDomainPtr domain)
{
    if (Thread::CurrentThreadIsMainThread() || domain == nullptr || scripting_thread_current() != nullptr)
        return;
    m_Thread = scripting_thread_attach(domain);
}

ScopedThreadAttach::~ScopedThreadAttach()
{
    if (m_Thread != nullptr)
        scripting_thread_detach(m_Thread);
}
