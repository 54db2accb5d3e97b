#pragma once
// ZuvevEngine.Cursor: the two requests scripts make of the pointer; the
// screen manager keeps them (a touch screen shows no pointer).

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    enum class CursorLockMode : int32_t
    {
        None = 0,
        Locked = 1,
        Confined = 2,
    };

    class Cursor : public System::Object
    {
        VU2RID_CLASS(Cursor, System::Object)
    public:
        static void set_visible(bool value);
        static void set_lockState(CursorLockMode value);
    };

    void RegisterCursorClasses(Vu2RidImage* image, const char* ns);
}
