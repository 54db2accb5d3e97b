#include "EngineScriptingAPI/Input/Cursor.h"

#include "EngineScriptingAPI/InternalCall.h"

VU2RID_DESCRIBE(ZuvevEngine::Cursor)
{
    VU2RID_METHOD(set_visible);
    VU2RID_METHOD(set_lockState);
}

namespace ZuvevEngine
{
    void Cursor::set_visible(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(bool), "ZuvevEngine.Cursor::set_visible(System.Boolean)")(value);
    }
    void Cursor::set_lockState(CursorLockMode value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(int), "ZuvevEngine.Cursor::set_lockState(ZuvevEngine.CursorLockMode)")(static_cast<int>(value));
    }

    void RegisterCursorClasses(Vu2RidImage* image, const char* ns)
    {
        Vu2Rid::RegisterEnum<CursorLockMode>(image, ns, "CursorLockMode",
                                             {{"None", CursorLockMode::None}, {"Locked", CursorLockMode::Locked}, {"Confined", CursorLockMode::Confined}});
        Vu2Rid::RegisterClass<Cursor>(image, ns, "Cursor");
    }
}
