#include "EngineScriptingAPI/IMGUI/TextEditor.h"

#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"

VU2RID_DESCRIBE(ZuvevEngine::TextEditor)
{
    VU2RID_FIELD(style);
    VU2RID_FIELD(scrollOffset);
    VU2RID_FIELD(m_Content);
    VU2RID_FIELD(controlID);
    VU2RID_CONSTRUCTOR(Ctor).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
}

namespace ZuvevEngine
{
    void TextEditor::Ctor()
    {
        style = GUIStyle::get_none();
        scrollOffset = Vector2(0, 0);
        m_Content = Vu2Rid::New<GUIContent>();
        controlID = -1;
    }
}
