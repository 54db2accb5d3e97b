#pragma once
// ZuvevEngine.Screen: the device screen as the platform's screen manager
// reports it (sizes in pixels), and the two requests script code makes of
// it. ScreenOrientation keeps the screen manager's values.

#include <cstdint>

#include "EngineScriptingAPI/Resolution.h"

namespace ZuvevEngine
{
    enum class ScreenOrientation : int32_t
    {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        AutoRotation = 5,
    };

    class Screen : public System::Object
    {
        VU2RID_CLASS(Screen, System::Object)
    public:
        static int32_t get_width();
        static int32_t get_height();
        static float get_dpi();
        // The refresh rate is 60 on this platform.
        static Resolution get_currentResolution();
        // A request: the shell decides when (and whether) the screen turns.
        static void set_orientation(ScreenOrientation orientation);
        // -1 keeps the device awake (the idle timer off); any other value lets it sleep.
        static void set_sleepTimeout(int32_t timeout);
    };
}
