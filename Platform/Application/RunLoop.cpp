#include "Platform/Application/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>

#include "Platform/Application/Application.h"

namespace app
{
    const char* const kDefaultRunLoopMode = "kCFRunLoopDefaultMode";
    const char* const kTrackingRunLoopMode = "UITrackingRunLoopMode";
    const char* const kCommonRunLoopModes = "kCFRunLoopCommonModes";

    struct RunLoop::Call
    {
        std::function<void()> call;
        RunLoopTime due;
        std::string mode;
        uint64_t order;
    };

    struct RunLoop::Source
    {
        uint64_t id;
        InputSource handle;
        std::string mode;
    };

    struct RunLoop::TimerEntry
    {
        RunLoopTimer* timer;
        std::string mode;
    };

    namespace
    {
        RunLoopTime SteadyNow()
        {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        }

        // Runs one item; an escaping exception is the process's end.
        template <class F>
        void Guarded(F&& f)
        {
            try
            {
                f();
            }
            catch (...)
            {
                ReportUncaughtException(std::current_exception());
            }
        }
    }

    RunLoopTimer::~RunLoopTimer() { Invalidate(); }

    void RunLoopTimer::Invalidate()
    {
        if (m_Loop != nullptr)
            m_Loop->Detach(*this);
    }

    RunLoop& RunLoop::Main()
    {
        static RunLoop s_Main;
        return s_Main;
    }

    RunLoop::RunLoop() = default;

    RunLoop::~RunLoop()
    {
        for (TimerEntry& entry : m_Timers)
            entry.timer->m_Loop = nullptr;
    }

    void RunLoop::UseVirtualClock(bool virtualClock)
    {
        m_Virtual = virtualClock;
        m_VirtualNow = 0.0;
    }

    RunLoopTime RunLoop::Now() const { return m_Virtual ? m_VirtualNow : SteadyNow(); }

    void RunLoop::AdvanceVirtualTime(RunLoopTime seconds)
    {
        if (seconds > 0.0)
            m_VirtualNow += seconds;
    }

    bool RunLoop::InMode(const std::string& itemMode, const char* mode)
    {
        if (mode == nullptr)
            return false;
        if (itemMode == mode)
            return true;
        return itemMode == kCommonRunLoopModes && (std::strcmp(mode, kDefaultRunLoopMode) == 0 || std::strcmp(mode, kTrackingRunLoopMode) == 0);
    }

    void RunLoop::PerformAfterDelay(std::function<void()> call, RunLoopTime delay, const char* mode)
    {
        if (!call)
            return;
        m_Calls.push_back(std::unique_ptr<Call>(new Call{ std::move(call), Now() + std::max(0.0, delay), mode, m_NextId++ }));
        Wake();
    }

    int RunLoop::PendingCallCount() const { return int(m_Calls.size()); }

    void RunLoop::AddTimer(RunLoopTimer& timer, const char* mode)
    {
        if (timer.m_Loop != nullptr)
            return;
        timer.m_Loop = this;
        timer.m_FireDate = Now() + std::max(0.0, timer.m_Interval);
        m_Timers.push_back(TimerEntry{ &timer, mode });
        Wake();
    }

    void RunLoop::RemoveTimer(RunLoopTimer& timer)
    {
        if (timer.m_Loop == this)
            Detach(timer);
    }

    void RunLoop::Detach(RunLoopTimer& timer)
    {
        std::erase_if(m_Timers, [&](const TimerEntry& e) { return e.timer == &timer; });
        timer.m_Loop = nullptr;
    }

    uint64_t RunLoop::AddInputSource(InputSource source, const char* mode)
    {
        const uint64_t id = m_NextId++;
        m_Sources.push_back(Source{ id, std::move(source), mode });
        return id;
    }

    void RunLoop::RemoveInputSource(uint64_t id)
    {
        std::erase_if(m_Sources, [&](const Source& s) { return s.id == id; });
    }

    bool RunLoop::RunSources(const char* mode)
    {
        bool ran = false;
        // Sources may add or remove sources: walk the ids present now.
        std::vector<uint64_t> ids;
        for (const Source& s : m_Sources)
            if (InMode(s.mode, mode))
                ids.push_back(s.id);
        for (uint64_t id : ids)
        {
            auto it = std::find_if(m_Sources.begin(), m_Sources.end(), [&](const Source& s) { return s.id == id; });
            if (it == m_Sources.end())
                continue;
            InputSource source = it->handle;  // a copy: the source may remove itself
            Guarded([&] { ran = source() || ran; });
        }
        return ran;
    }

    bool RunLoop::RunOnce(const char* mode)
    {
        const char* outer = m_CurrentMode;
        m_CurrentMode = mode;
        const RunLoopTime now = Now();
        bool ran = false;

        // Calls due now, in the order they were made; later ones wait. The
        // scratch lists keep their capacity: a pass allocates nothing, and
        // nothing made during a frame is freed after the engine shut down.
        std::vector<std::unique_ptr<Call>> due;
        due.swap(m_DueCalls);
        for (auto it = m_Calls.begin(); it != m_Calls.end();)
        {
            if ((*it)->due <= now && InMode((*it)->mode, mode))
            {
                due.push_back(std::move(*it));
                it = m_Calls.erase(it);
            }
            else
                ++it;
        }
        for (std::unique_ptr<Call>& call : due)
        {
            ran = true;
            Guarded(call->call);
        }
        due.clear();
        due.swap(m_DueCalls);

        // Timers due now; each fires at most once per pass.
        std::vector<RunLoopTimer*> timers;
        timers.swap(m_DueTimers);
        timers.clear();
        for (const TimerEntry& entry : m_Timers)
            if (entry.timer->m_FireDate <= now && InMode(entry.mode, mode))
                timers.push_back(entry.timer);
        for (RunLoopTimer* timer : timers)
        {
            if (std::none_of(m_Timers.begin(), m_Timers.end(), [&](const TimerEntry& e) { return e.timer == timer; }))
                continue;  // removed by an earlier one
            if (timer->m_Interval > 0.0)
            {
                RunLoopTime next = timer->m_FireDate + timer->m_Interval;
                if (next <= now)
                    next = now + timer->m_Interval - std::fmod(now - timer->m_FireDate, timer->m_Interval);
                timer->m_FireDate = next;
            }
            else
                Detach(*timer);
            ran = true;
            std::function<void()> fire = timer->m_Fire;
            Guarded(fire);
        }
        timers.swap(m_DueTimers);

        ran = RunSources(mode) || ran;
        m_CurrentMode = outer;
        return ran;
    }

    RunLoopTime RunLoop::NextDue(const char* mode) const
    {
        RunLoopTime next = -1.0;
        auto consider = [&](RunLoopTime t) {
            if (next < 0.0 || t < next)
                next = t;
        };
        for (const std::unique_ptr<Call>& call : m_Calls)
            if (InMode(call->mode, mode))
                consider(call->due);
        for (const TimerEntry& entry : m_Timers)
            if (InMode(entry.mode, mode))
                consider(entry.timer->m_FireDate);
        return next;
    }

    void RunLoop::Run(const char* mode)
    {
        m_Stopped = false;
        while (!m_Stopped)
        {
            if (RunOnce(mode) || m_Stopped)
                continue;
            const RunLoopTime next = NextDue(mode);
            if (m_Virtual)
            {
                if (next < 0.0 && m_Sources.empty())
                    return;  // nothing can ever run
                if (next > m_VirtualNow)
                    m_VirtualNow = next;
                continue;
            }
            std::unique_lock<std::mutex> lock(m_WakeMutex);
            // A source whose input arrives on another thread wakes the loop.
            if (next < 0.0)
                m_WakeSignal.wait(lock, [&] { return m_Woken; });
            else
            {
                const RunLoopTime wait = next - SteadyNow();
                if (wait > 0.0)
                    m_WakeSignal.wait_for(lock, std::chrono::duration<double>(wait), [&] { return m_Woken; });
            }
            m_Woken = false;
        }
    }

    void RunLoop::Stop()
    {
        m_Stopped = true;
        Wake();
    }

    void RunLoop::Wake()
    {
        {
            std::lock_guard<std::mutex> lock(m_WakeMutex);
            m_Woken = true;
        }
        m_WakeSignal.notify_one();
    }

    bool RunLoop::AcceptPendingInput(const char* mode, RunLoopTime /*beforeDate*/)
    {
        // A date in the future would let the loop wait for input: the shell
        // only ever passes one in the past, so pending input is all it takes.
        const char* outer = m_CurrentMode;
        m_CurrentMode = mode;
        const bool ran = RunSources(mode);
        m_CurrentMode = outer;
        return ran;
    }
}
