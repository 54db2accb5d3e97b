#include "Runtime/Jobs/MessageLoop.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    RuntimeStatic<MessageLoop> s_MessageLoop(kMemMessageLoop, alignof(MessageLoop), kRuntimeStaticInitializeWithRegistry, "Jobs",
                                             "MessageLoop");
}

MessageLoop* GetMessageLoop()
{
    return s_MessageLoop.Get();
}

MessageLoop::MessageLoop() : m_FreeNodes(8, kMemMessageLoop)
{
}

bool MessageLoop::Post(MessageLoopJob* job)
{
    AtomicNode* node = m_Queue.IsValid() ? m_FreeNodes.Allocate() : nullptr;
    if (node == nullptr)
    {
        ErrorString("MessageLoop: no node to post the job; it is dropped");
        ZUVEV_DELETE(job, kMemMessageLoop);
        return false;
    }
    node->SetData(0, job);
    m_Queue.Enqueue(node);
    return true;
}

void MessageLoop::ExecuteQueuedJobs()
{
    while (AtomicNode* node = m_Queue.Dequeue())
    {
        MessageLoopJob* job = static_cast<MessageLoopJob*>(node->GetData(0));
        job->Execute();
        ZUVEV_DELETE(job, kMemMessageLoop);
        m_FreeNodes.Push(node);
    }
}
