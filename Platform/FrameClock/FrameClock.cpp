#include "Platform/FrameClock/FrameClock.h"

FrameClock::FrameClock(std::function<void()> target, Source source)
    : m_Target(std::move(target)), m_Source(source), m_Timer([this] { Refresh(); }, 1.0 / kRefreshRate)
{
}

FrameClock::~FrameClock() = default;

void FrameClock::SetFrameInterval(int interval)
{
    m_Interval = interval < 1 ? 1 : interval;
}

void FrameClock::AddToRunLoop(app::RunLoop& loop, const char* mode)
{
    if (m_Loop != nullptr)
        return;
    m_Loop = &loop;
    // Either way a 60 Hz timer: on a virtual clock the loop moves time to
    // each refresh at once instead of waiting for it.
    if (m_Source == kVirtualRefresh && !loop.IsVirtualClock())
        loop.UseVirtualClock(true);
    loop.AddTimer(m_Timer, mode);
}

bool FrameClock::Refresh()
{
    ++m_Refreshes;
    if (m_RefreshHook)
        m_RefreshHook(1.0 / kRefreshRate);
    if (m_Paused)
        return false;
    if (++m_Countdown < m_Interval)
        return false;
    m_Countdown = 0;
    ++m_Firings;
    if (m_Target)
        m_Target();
    return true;
}
