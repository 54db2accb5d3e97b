#pragma once
// The process-wide queue of GUI input events: filled by the platform's input
// processing before the player loop (the simulated mouse), read by the
// immediate-mode GUI and by scripts (PopEvent) during the frame, emptied by
// the player loop at the end of every frame.
//
// Threads: main thread only; not safe for other threads.

#include <deque>

#include "Runtime/Input/InputEvent.h"

class GUIEventManager
{
public:
    // Appends a copy; events of type 11 (ignore) and 16 are dropped.
    void QueueEvent(const InputEvent& event);
    // False, and out unchanged, when the queue is empty; otherwise the front
    // event is copied into out and removed.
    bool PopEvent(InputEvent& out);
    void ClearEvents() { m_Events.clear(); }

    int GetEventCount() const { return (int)m_Events.size(); }
    // Counted from the front; the caller keeps index below the count.
    const InputEvent& GetEventAtIndex(int index) const { return m_Events[index]; }
    // Keeps the order of the others.
    void RemoveEventAtIndex(int index);
    // The newest queued event of that display, or null.
    const InputEvent* GetLastEventForDisplay(int displayIndex) const;

private:
    std::deque<InputEvent> m_Events;
};

// Created by the start-up initializers, destroyed at shutdown.
GUIEventManager& GetGUIEventManager();
