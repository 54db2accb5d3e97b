#pragma once
// The main queue: calls posted from any thread, run in posting order on the
// main thread when the run loop (or a test) drains it. The platform's media
// services complete asynchronous work through it.
//
// Threads: PostToMainQueue from any thread; the rest on the main thread.

#include <functional>

namespace media
{
    void PostToMainQueue(std::function<void()> call);
    // Runs the calls posted before this call began (calls they post wait for
    // the next drain); answers how many ran.
    int DrainMainQueue();
    // Waits until at least one call is pending or the timeout (seconds)
    // passes, then drains; answers how many ran. A post wakes the wait.
    int WaitAndDrainMainQueue(double timeoutSeconds);
    // Drains the queue on every pass of the main run loop (app::RunLoop::Main(),
    // common modes) and wakes that loop at each post; idempotent.
    void AttachMainQueueToRunLoop();
}
