#include "EngineScriptingAPI/Text/Font.h"

VU2RID_DESCRIBE(ZuvevEngine::Font) {}
VU2RID_DESCRIBE(ZuvevEngine::TextMesh) {}

namespace ZuvevEngine
{
    void RegisterTextClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<Font>(image, nameSpace, "Font");
        Vu2Rid::RegisterClass<TextMesh>(image, nameSpace, "TextMesh");
    }
}
