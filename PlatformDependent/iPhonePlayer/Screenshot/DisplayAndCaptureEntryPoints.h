#pragma once
// The shell's entry points for the display list and for screenshots. The
// shell asks each frame whether a capture is pending and, after the frame is
// drawn, lets the engine capture it.
//
// Threads: main thread.

extern "C"
{
    // The shell's screens changed: the script display list is rebuilt at
    // once from the system's screens (Platform/Display, in their order) that
    // the shell reports available, each display's native handle the
    // display::Screen; Display.onDisplaysUpdated runs during the next
    // frame's platform events.
    void ZuvevUpdateDisplayList();
    // 1 while a screenshot is queued (QueueScreenshot), else 0.
    int ZuvevIsCaptureScreenshotRequested();
    // Captures the queued screenshot (after the frame is drawn, before it is presented).
    void ZuvevCaptureScreenshot();
}
