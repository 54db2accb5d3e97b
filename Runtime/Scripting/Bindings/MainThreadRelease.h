#pragma once
// For releasing calls that the managed runtime's finalizer thread reaches:
// the release runs on the main thread, which owns what it touches. Posted to
// the main thread's message loop from any other thread (and from the main
// thread too when deferred); run at once on the main thread, and wherever no
// message loop exists (before start-up or after clean-up no main loop runs
// beside the caller).
//
// Threads: any.

#include <utility>

#include "Runtime/Jobs/MessageLoop.h"
#include "Runtime/Threads/Thread.h"

namespace MainThreadReleaseDetail
{
    template<class F>
    class ReleaseJob : public MessageLoopJob
    {
    public:
        explicit ReleaseJob(F release) : m_Release(std::move(release)) {}
        void Execute() override { m_Release(); }

    private:
        F m_Release;
    };
}

template<class F>
void ReleaseOnMainThread(F release, bool deferOnMainThread = false)
{
    MessageLoop* loop = deferOnMainThread || !Thread::CurrentThreadIsMainThread() ? GetMessageLoop() : nullptr;
    if (loop == nullptr || !loop->PostNew<MainThreadReleaseDetail::ReleaseJob<F>>(release))
        release();
}
