#pragma once
// Sleeping on a 32-bit word until another thread changes it and wakes its
// sleepers: the platform's address wait (a futex here). EventCount in
// Runtime/Threads is built on it; engine code uses that, not this.

#include <atomic>
#include <cstdint>

// No time-out for PlatformWaitOnAddress.
const int64_t kPlatformWaitForever = -1;

// Sleeps while the word holds `expected`, for at most timeoutNs nanoseconds
// (kPlatformWaitForever: no bound). Returns false only when the bound ran
// out; true when woken, when the word no longer held `expected`, or
// spuriously (a signal handler), so callers test their condition again.
bool PlatformWaitOnAddress(const std::atomic<uint32_t>& word, uint32_t expected, int64_t timeoutNs);

// Wakes up to `count` threads sleeping on the word (count < 0: all of them).
void PlatformWakeByAddress(const std::atomic<uint32_t>& word, int count);
