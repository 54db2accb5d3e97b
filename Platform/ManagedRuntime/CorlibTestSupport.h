#pragma once
// Shared by the class library's tests: a started runtime with a small test
// image, and helpers that turn managed texts and exceptions into C++ values.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"

namespace CorlibTest
{
    inline System::String* S(const char* utf8) { return vu2rid_string_new_wrapper(utf8); }
    inline std::string U8(System::String* text) { return text != nullptr ? text->ToUTF8() : std::string("(null)"); }

    // The full class name of the managed exception the call raises, or "" when it returns.
    inline std::string RaisedBy(const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (const Vu2Rid::ManagedException& e)
        {
            char* name = vu2rid_type_get_name(vu2rid_class_get_type(vu2rid_object_get_class(e.Get())));
            std::string text = name != nullptr ? name : "";
            vu2rid_free(name);
            return text;
        }
        return "";
    }

    // Sets TZ for the scope (local time follows it) and puts the previous zone back.
    class ZoneScope
    {
    public:
        explicit ZoneScope(const char* zone)
        {
            const char* previous = getenv("TZ");
            m_HadZone = previous != nullptr;
            if (m_HadZone)
                m_Previous = previous;
            setenv("TZ", zone, 1);
            tzset();
        }
        ~ZoneScope()
        {
            if (m_HadZone)
                setenv("TZ", m_Previous.c_str(), 1);
            else
                unsetenv("TZ");
            tzset();
        }
        ZoneScope(const ZoneScope&) = delete;
        ZoneScope& operator=(const ZoneScope&) = delete;

    private:
        bool m_HadZone;
        std::string m_Previous;
    };

    class Corlib : public ::testing::Test
    {
    protected:
        // Under ThreadSanitizer the runtime runs in its ThreadSanitizer mode;
        // only the tests that collect or finalize skip themselves there.
        void SetUp() override { Vu2Rid::StartRuntimeForTests(); }
    };
}
