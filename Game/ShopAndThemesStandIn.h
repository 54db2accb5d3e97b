#pragma once
// What the car, the egg, the camera and the scenery read of the shop's
// selected designs and of the colour themes until the shop and the themes
// exist: design 0 of cars and eggs is selected (one colour, design value 0)
// and the theme index is 0 with a cleared camera background, unless a test
// sets another index. Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Math/Color.h"

namespace Game
{
    // The selected car design has the two-tone part.
    inline bool SelectedCarIsTwoTone() { return false; }
    // The design value (0 or 1) of the selected egg design.
    inline int32_t SelectedEggDesignValue() { return 0; }

    inline int32_t& CurrentThemeIndexSlot()
    {
        static int32_t index = 0;
        return index;
    }
    // The index of the theme in use.
    inline int32_t CurrentThemeIndex() { return CurrentThemeIndexSlot(); }
    // For tests: the index the next OnThemeChange calls read.
    inline void SetCurrentThemeIndexForTests(int32_t index) { CurrentThemeIndexSlot() = index; }
    // The camera background colour of the theme in use.
    inline ZuvevEngine::Color CurrentThemeBackgroundColor() { return ZuvevEngine::Color(0.0F, 0.0F, 0.0F, 0.0F); }
    // The common UI colour of the theme in use.
    inline ZuvevEngine::Color CurrentThemeCommonUIColor() { return ZuvevEngine::Color(1.0F, 1.0F, 1.0F, 1.0F); }
}
