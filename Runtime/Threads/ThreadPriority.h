#pragma once
// Requested scheduling priority of an engine thread (stored as a 32-bit integer).
// There is no value 3; any value other than 1, 2 and 4 is treated as kLowPriority.

enum ThreadPriority
{
    kLowPriority = 0,          // the minimum of the thread's scheduling policy
    kBelowNormalPriority = 1,  // half-way from the minimum to the thread's default
    kNormalPriority = 2,       // the priority the thread had right after creation
    kHighPriority = 4,         // the maximum of the thread's scheduling policy
};
