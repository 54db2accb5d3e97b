#include "EngineScriptingAPI/Screen.h"

#include "EngineScriptingAPI/InternalCall.h"
#include "Runtime/Graphics/ScreenManager.h"

VU2RID_DESCRIBE(ZuvevEngine::Screen) {}

namespace ZuvevEngine
{
    int32_t Screen::get_width() { return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.Screen::get_width()")(); }
    int32_t Screen::get_height() { return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.Screen::get_height()")(); }
    float Screen::get_dpi() { return ZUVEV_INTERNAL_CALL(float (*)(), "ZuvevEngine.Screen::get_dpi()")(); }

    Resolution Screen::get_currentResolution()
    {
        const ::Resolution engine = ZUVEV_INTERNAL_CALL(::Resolution (*)(), "ZuvevEngine.Screen::get_currentResolution()")();
        Resolution resolution;
        resolution.m_Width = engine.width;
        resolution.m_Height = engine.height;
        resolution.m_RefreshRate = engine.refreshRate;
        return resolution;
    }

    void Screen::set_orientation(ScreenOrientation orientation)
    {
        ZUVEV_INTERNAL_CALL(void (*)(int), "ZuvevEngine.Screen::set_orientation(ZuvevEngine.ScreenOrientation)")(
            static_cast<int>(orientation));
    }

    void Screen::set_sleepTimeout(int32_t timeout)
    {
        ZUVEV_INTERNAL_CALL(void (*)(int), "ZuvevEngine.Screen::set_sleepTimeout(System.Int32)")(timeout);
    }
}
