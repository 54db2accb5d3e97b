#pragma once
// ZuvevEngine.Font and ZuvevEngine.TextMesh: script wrappers of a font asset
// and of the text mesh component.

#include "EngineScriptingAPI/Objects/Component.h"

namespace ZuvevEngine
{
    class Font : public Object
    {
        VU2RID_CLASS(Font, Object)
    };

    class TextMesh : public Component
    {
        VU2RID_CLASS(TextMesh, Component)
    };

    // Registers the font and text classes with the engine assembly's image.
    void RegisterTextClasses(Vu2RidImage* image, const char* nameSpace);
}
