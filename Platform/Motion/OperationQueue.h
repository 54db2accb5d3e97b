#pragma once
// A serial operation queue: operations run one at a time, in the order they
// were added, on the queue's one worker thread. The worker is started with
// the first operation and sleeps on a condition that AddOperation signals, so
// an idle queue costs nothing.
//
// Threads: any thread adds and waits; operations run on the worker only.
// Destroying the queue drops the operations not started yet, waits for the
// running one and joins the worker (never destroy it from an operation).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace motion
{
    class OperationQueue
    {
    public:
        OperationQueue() = default;
        ~OperationQueue();
        OperationQueue(const OperationQueue&) = delete;
        OperationQueue& operator=(const OperationQueue&) = delete;

        void AddOperation(std::function<void()> operation);
        // Returns once every operation added before the call has run.
        void WaitUntilAllOperationsAreFinished();
        // The worker's id (default-constructed before the first operation).
        std::thread::id WorkerThreadId() const;

    private:
        void Work();

        mutable std::mutex m_Mutex;
        std::condition_variable m_WorkAdded;
        std::condition_variable m_Idle;
        std::deque<std::function<void()>> m_Operations;
        bool m_Running = false;   // the worker is inside an operation
        bool m_Stopping = false;
        std::thread m_Worker;
    };
}
