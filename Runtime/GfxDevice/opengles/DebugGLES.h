#pragma once
// The driver's debug-output layer: installs a callback that prints each
// driver message to the console, and inserts the engine's own messages into
// the driver's stream. Dormant unless the capability record asks for debug
// output (nothing here sets that).
//
// Threads: the device's thread.

#include <cstdint>

class ApiGLES;

class DebugGLES
{
public:
    explicit DebugGLES(ApiGLES& api) : m_Api(&api) {}
    void Init(ApiGLES& api);
    void Log(const char* message);

    // Handed to the driver with each message: the GL call being made, when a
    // checking wrapper records it (none does here: names stay empty, line 0).
    struct CallSite
    {
        const char* function = nullptr;
        const char* file = nullptr;
        int64_t line = 0;
    };
    const CallSite& GetCallSite() const { return m_CallSite; }

private:
    ApiGLES* m_Api;
    CallSite m_CallSite;
};
