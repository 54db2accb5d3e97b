#pragma once
// Test support of the OpenGL ES layer: watching and scripting the driver.
//
// - CountingTableGLES wraps chosen slots of an ApiGLES with forwarding
//   counters (Count<&ApiGLES::glBindTexture>()) and restores them when it
//   ends. One table at a time per slot.
// - DriverScriptGLES scripts glGetString, glGetStringi and glGetIntegerv:
//   driver strings, the extension list and chosen integers; other integer
//   names reach the driver. Install it into a loaded ApiGLES, or hand it to a
//   LookupHookGLES so that loading itself sees it.
// - LookupHookGLES hides names from the loader (as if the driver lacked
//   them), may supply entry points of its own, and serves a script.
//
// Threads: the test's main thread.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"

namespace gles_testing
{
    template <auto Slot>
    struct SlotCounter
    {
        using Pointer = std::remove_reference_t<decltype(std::declval<ApiGLES&>().*Slot)>;
        static inline Pointer original = nullptr;
        static inline int calls = 0;
    };

    template <auto Slot, typename R, typename... A>
    R GL_APIENTRY Forward(A... args)
    {
        ++SlotCounter<Slot>::calls;
        return SlotCounter<Slot>::original(args...);
    }

    template <auto Slot, typename R, typename... A>
    auto MakeForward(R(GL_APIENTRYP)(A...)) -> R(GL_APIENTRYP)(A...)
    {
        return &Forward<Slot, R, A...>;
    }
}

class CountingTableGLES
{
public:
    explicit CountingTableGLES(ApiGLES& api) : m_Api(api) {}
    ~CountingTableGLES()
    {
        for (auto it = m_Restores.rbegin(); it != m_Restores.rend(); ++it)
            (*it)();
    }
    CountingTableGLES(const CountingTableGLES&) = delete;
    CountingTableGLES& operator=(const CountingTableGLES&) = delete;

    // Wraps the slot (once; a null slot stays null); its count starts at 0.
    template <auto Slot>
    void Count()
    {
        using Counter = gles_testing::SlotCounter<Slot>;
        Counter::calls = 0;
        // A missing entry point stays missing; a wrapped one is not wrapped again.
        if (m_Api.*Slot == nullptr || m_Api.*Slot == gles_testing::MakeForward<Slot>(m_Api.*Slot))
            return;
        Counter::original = m_Api.*Slot;
        m_Api.*Slot = gles_testing::MakeForward<Slot>(m_Api.*Slot);
        ApiGLES* api = &m_Api;
        m_Restores.push_back([api] { api->*Slot = Counter::original; });
        m_Resets.push_back([] { Counter::calls = 0; });
    }

    template <auto Slot>
    static int Calls() { return gles_testing::SlotCounter<Slot>::calls; }

    void ResetCounts()
    {
        for (auto& reset : m_Resets)
            reset();
    }

private:
    ApiGLES& m_Api;
    std::vector<std::function<void()>> m_Restores;
    std::vector<std::function<void()>> m_Resets;
};

class DriverScriptGLES
{
public:
    std::string vendor = "Scripted Vendor";
    std::string renderer = "Scripted Renderer";
    std::string version = "OpenGL ES 3.2 Scripted";
    std::vector<std::string> extensions;
    std::map<GLenum, GLint> integers;  // GL_NUM_EXTENSIONS follows `extensions` unless set here

    DriverScriptGLES();
    ~DriverScriptGLES();
    DriverScriptGLES(const DriverScriptGLES&) = delete;
    DriverScriptGLES& operator=(const DriverScriptGLES&) = delete;

    // Replaces the three slots of a loaded ApiGLES until the script ends.
    void Install(ApiGLES& api);

    // The scripted entry points (they read the live script).
    static void* ScriptedProcAddress(const char* name);

private:
    std::string m_ExtensionText;
    ApiGLES* m_Installed = nullptr;
    PFNGLGETSTRINGPROC m_GetString = nullptr;
    PFNGLGETSTRINGIPROC m_GetStringi = nullptr;
    PFNGLGETINTEGERVPROC m_GetIntegerv = nullptr;
    friend struct DriverScriptAccess;
};

class LookupHookGLES
{
public:
    LookupHookGLES();
    ~LookupHookGLES();
    LookupHookGLES(const LookupHookGLES&) = delete;
    LookupHookGLES& operator=(const LookupHookGLES&) = delete;

    std::set<std::string> hidden;                 // answer null
    std::map<std::string, void*> supplied;        // answer these (before hiding)
    DriverScriptGLES* script = nullptr;           // serves glGetString, glGetStringi, glGetIntegerv
    std::vector<std::pair<std::string, bool>> lookups;  // every name asked, with its extension flag
};
