#pragma once
// The monotonic clock: raw ticks with their timebase (the phone's absolute
// time and timebase pair; here clock_gettime(CLOCK_MONOTONIC) in nanoseconds,
// timebase 1/1), and the seconds since start-up that the engine's clocks read.
// The tick source can be replaced (ManualTimeSource), so that tests and the
// headless driver decide how time moves.
//
// Threads: any thread reads the clock. Replace the source only while no other
// thread reads it (start-up, or a test's own set-up).

#include <atomic>
#include <cstdint>

// Where ticks come from.
class TimeSource
{
public:
    virtual ~TimeSource() {}
    // Never decreases.
    virtual uint64_t GetTicks() = 0;
    // Nanoseconds per tick = numerator / denominator; false when it cannot be read.
    virtual bool GetTimebase(uint32_t& numerator, uint32_t& denominator) = 0;
};

// Ticks of the installed source.
uint64_t GetMonotonicTicks();
// The nanoseconds of a number of ticks (a difference of two readings); 0 when
// the timebase cannot be read.
uint64_t TimeToNanoseconds(uint64_t ticks);

// Seconds since the first call, as a double: the first call answers 0. The
// tick factor (numerator * 1e-9 / denominator) is read once, at that call; it
// stays 0 when the timebase cannot be read, and so does every answer.
double GetTimeSinceStartup();

// Installs a source (not owned; it must outlive its use); null restores the
// system clock. The clock restarts: the next GetTimeSinceStartup answers 0.
void SetTimeSource(TimeSource* source);

// A source that only its owner moves. Ticks are 2^-20 s by default (timebase
// 1000000000/1048576), so that sums of binary fractions of a second stay exact
// through GetTimeSinceStartup.
class ManualTimeSource : public TimeSource
{
public:
    explicit ManualTimeSource(uint32_t numerator = 1000000000u, uint32_t denominator = 1u << 20)
        : m_Numerator(numerator), m_Denominator(denominator) {}

    uint64_t GetTicks() override { return m_Ticks.load(std::memory_order_relaxed); }
    bool GetTimebase(uint32_t& numerator, uint32_t& denominator) override;

    // Rounded to whole ticks; negative amounts are ignored (the clock never goes back).
    void AdvanceSeconds(double seconds);
    void AdvanceTicks(uint64_t ticks) { m_Ticks.fetch_add(ticks, std::memory_order_relaxed); }
    // A timebase query that fails, as on a device whose query fails.
    void SetTimebaseFails(bool fails) { m_TimebaseFails = fails; }

private:
    std::atomic<uint64_t> m_Ticks{ 0 };
    uint32_t m_Numerator;
    uint32_t m_Denominator;
    bool m_TimebaseFails = false;
};

// Installs a manual source for its lifetime and restores the system clock after.
class ScopedManualTimeSource
{
public:
    ScopedManualTimeSource() { SetTimeSource(&m_Source); }
    ~ScopedManualTimeSource() { SetTimeSource(nullptr); }
    ScopedManualTimeSource(const ScopedManualTimeSource&) = delete;
    ScopedManualTimeSource& operator=(const ScopedManualTimeSource&) = delete;

    ManualTimeSource& operator*() { return m_Source; }
    ManualTimeSource* operator->() { return &m_Source; }

private:
    ManualTimeSource m_Source;
};
