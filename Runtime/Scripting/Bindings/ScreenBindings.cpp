// ZuvevEngine.Screen: each call is one virtual operation of the screen manager.
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

static Resolution Screen_Get_Custom_PropCurrentResolution() { return GetScreenManager().GetCurrentResolution(); }
static int Screen_Get_Custom_PropWidth() { return GetScreenManager().GetWidth(); }
static int Screen_Get_Custom_PropHeight() { return GetScreenManager().GetHeight(); }
static float Screen_Get_Custom_PropDpi() { return GetScreenManager().GetDPI(); }
static void Screen_Set_Custom_PropOrientation(int orientation) { GetScreenManager().RequestOrientation((ScreenOrientation)orientation); }
static void Screen_Set_Custom_PropSleepTimeout(int timeout) { GetScreenManager().SetScreenTimeout(timeout); }

ZUVEV_BINDING(ZuvevEngine_Screen_get_currentResolution, "ZuvevEngine.Screen::get_currentResolution", &Screen_Get_Custom_PropCurrentResolution)
ZUVEV_BINDING(ZuvevEngine_Screen_get_width, "ZuvevEngine.Screen::get_width", &Screen_Get_Custom_PropWidth)
ZUVEV_BINDING(ZuvevEngine_Screen_get_height, "ZuvevEngine.Screen::get_height", &Screen_Get_Custom_PropHeight)
ZUVEV_BINDING(ZuvevEngine_Screen_get_dpi, "ZuvevEngine.Screen::get_dpi", &Screen_Get_Custom_PropDpi)
ZUVEV_BINDING(ZuvevEngine_Screen_set_orientation, "ZuvevEngine.Screen::set_orientation", &Screen_Set_Custom_PropOrientation)
ZUVEV_BINDING(ZuvevEngine_Screen_set_sleepTimeout, "ZuvevEngine.Screen::set_sleepTimeout", &Screen_Set_Custom_PropSleepTimeout)
