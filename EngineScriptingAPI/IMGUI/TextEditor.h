#pragma once
// ZuvevEngine.TextEditor: a text field's editing state as the GUI keeps it
// between events; here only its construction, which the engine requires by name.

#include <cstdint>

#include "EngineScriptingAPI/Math/Vector2.h"
#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    class GUIContent;
    class GUIStyle;

    class TextEditor : public System::Object
    {
        VU2RID_CLASS(TextEditor, System::Object)
    public:
        // The empty style, no scroll, an empty content, no control.
        void Ctor();

        GUIStyle* style;
        Vector2 scrollOffset;
        GUIContent* m_Content;
        int32_t controlID;
    };
}
