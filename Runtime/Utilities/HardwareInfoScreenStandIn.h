#pragma once
// The screen facts the hardware report sends, until the screen manager
// exists: none yet, so the report sends 0 x 0 and dpi 0.

struct HardwareInfoScreen
{
    bool hasScreenManager = false;
    unsigned width = 0;
    unsigned height = 0;
    float dpi = 0.0F;
};

inline HardwareInfoScreen GetHardwareInfoScreen()
{
    return HardwareInfoScreen();
}
