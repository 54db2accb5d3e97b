#include "Platform/Media/MainQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>
#include <atomic>

#include "Platform/Application/RunLoop.h"

namespace media
{
    namespace
    {
        struct Queue
        {
            std::mutex mutex;
            std::condition_variable posted;
            std::deque<std::function<void()>> calls;
            bool attached = false;  // main thread only
        };
        Queue& TheQueue()
        {
            static Queue* queue = new Queue();  // outlives every poster
            return *queue;
        }
        std::atomic<bool> s_WakeRunLoop{ false };
    }

    void PostToMainQueue(std::function<void()> call)
    {
        Queue& queue = TheQueue();
        {
            std::lock_guard<std::mutex> lock(queue.mutex);
            queue.calls.push_back(std::move(call));
        }
        queue.posted.notify_all();
        if (s_WakeRunLoop.load(std::memory_order_acquire))
            app::RunLoop::Main().Wake();
    }

    int DrainMainQueue()
    {
        Queue& queue = TheQueue();
        // The calls move out, the queue keeps its own storage: a drain (one
        // each pass of the main run loop) allocates only when there are calls.
        std::vector<std::function<void()>> calls;
        {
            std::lock_guard<std::mutex> lock(queue.mutex);
            if (queue.calls.empty())
                return 0;
            calls.reserve(queue.calls.size());
            for (std::function<void()>& call : queue.calls)
                calls.push_back(std::move(call));
            queue.calls.clear();
        }
        int ran = 0;
        for (std::function<void()>& call : calls)
        {
            call();
            ++ran;
        }
        return ran;
    }

    int WaitAndDrainMainQueue(double timeoutSeconds)
    {
        Queue& queue = TheQueue();
        {
            std::unique_lock<std::mutex> lock(queue.mutex);
            queue.posted.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return !queue.calls.empty(); });
        }
        return DrainMainQueue();
    }

    void AttachMainQueueToRunLoop()
    {
        Queue& queue = TheQueue();
        if (queue.attached)
            return;
        queue.attached = true;
        app::RunLoop::Main().AddInputSource([] { return DrainMainQueue() > 0; }, app::kCommonRunLoopModes);
        s_WakeRunLoop.store(true, std::memory_order_release);
    }
}
