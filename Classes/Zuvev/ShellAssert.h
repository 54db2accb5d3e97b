#pragma once
// The shell's programming-error checks, reported to the platform's assertion
// handler with a fixed message, the source file and the line. A fatal one
// stops the process even when a replaced handler returns.

#include <cstdlib>

#include "Platform/Application/PlatformApplication.h"

#define ZUVEV_ASSERT_MSG(message) ::app::HandleAssertionFailure((message), __FILE__, __LINE__)

#define ZUVEV_FATAL_CONDITION(condition)                                  \
    do                                                                    \
    {                                                                     \
        if (!(condition))                                                 \
        {                                                                 \
            ::app::HandleAssertionFailure(#condition, __FILE__, __LINE__); \
            std::abort();                                                 \
        }                                                                 \
    } while (0)

// The same with the condition's text as the caller's code names it.
#define ZUVEV_FATAL_CONDITION_TEXT(condition, text)                \
    do                                                             \
    {                                                              \
        if (!(condition))                                          \
        {                                                          \
            ::app::HandleAssertionFailure((text), __FILE__, __LINE__); \
            std::abort();                                          \
        }                                                          \
    } while (0)
