#pragma once
// Stand-in for the player's clock until it exists: seconds since the first
// call, as a double. Any thread.

#include <chrono>

inline double GetTimeSinceStartup()
{
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
