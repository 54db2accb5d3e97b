#include "Runtime/IMGUI/IMGUIUtils.h"

#include <cstring>

#include "Platform/ManagedRuntime/Vu2Rid.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

namespace
{
    // ZuvevEngine.GUIContent's fields, in their order after the object header.
    struct ManagedGUIContentFields
    {
        ScriptingStringPtr text;
        ScriptingObjectPtr image;
        ScriptingStringPtr tooltip;
    };

    void Borrow(UTF16String& target, ScriptingStringPtr text)
    {
        Vu2RidString* string = reinterpret_cast<Vu2RidString*>(text);
        const int length = string != nullptr ? vu2rid_string_length(string) : 0;
        // Empty texts (most images' contents) stay empty without touching the target again.
        if (length == 0)
        {
            if (target.length != 0 || target.owns)
                target.BorrowString(nullptr, 0);
            return;
        }
        target.BorrowString(reinterpret_cast<const uint16_t*>(vu2rid_string_chars(string)), length);
    }

    GUIContent s_TempGUIContent;
    GUIContent s_TempPrefixLabelGUIContent;
}

void MonoGUIContentToNative(ScriptingObjectPtr managed, GUIContent& native)
{
    if (managed == nullptr)
    {
        ErrorString("GUIContent is null. Use GUIContent.none.");
        Borrow(native.m_Text, nullptr);
        Borrow(native.m_Tooltip, nullptr);
        native.m_Image = PPtr<Texture>();
        return;
    }
    ManagedGUIContentFields fields;
    std::memcpy(&fields, reinterpret_cast<const char*>(managed) + ScriptingArgumentsDetail::kFirstFieldOffset, sizeof(fields));
    Borrow(native.m_Text, fields.text);
    Borrow(native.m_Tooltip, fields.tooltip);
    native.m_Image = PPtr<Texture>(fields.image != nullptr ? Scripting::GetInstanceIDFromScriptingWrapper(fields.image) : 0);
}

namespace
{
    // The skins GetBuiltinSkin answers by index, by instance ID.
    int s_SkinObject[3] = {};
}

MonoBehaviour* GetBuiltinSkin(int index)
{
    if (index < 0 || index >= int(sizeof(s_SkinObject) / sizeof(s_SkinObject[0])))
        return nullptr;
    if (index == 0 && dynamic_cast<MonoBehaviour*>(Object::IDToPointer(s_SkinObject[0])) == nullptr)
    {
        // A script component finds its script among the loaded objects only.
        GetBuiltinResourceManager().GetResource(MonoScript::GetClassIDStatic(), "GUISkin");
        Object* skin = GetBuiltinResourceManager().GetResource(MonoBehaviour::GetClassIDStatic(), "GameSkin/GameSkin.guiskin");
        s_SkinObject[0] = skin != nullptr ? skin->GetInstanceID() : 0;
    }
    return dynamic_cast<MonoBehaviour*>(Object::IDToPointer(s_SkinObject[index]));
}

ScriptingObjectPtr GetDefaultSkin(int)
{
    MonoBehaviour* skin = GetBuiltinSkin(0);
    return skin != nullptr ? skin->GetInstance() : nullptr;
}

GUIContent& MonoGUIContentToTempNative(ScriptingObjectPtr managed)
{
    MonoGUIContentToNative(managed, s_TempGUIContent);
    return s_TempGUIContent;
}

GUIContent& MonoGUIContentToTempPrefixLabelNative(ScriptingObjectPtr managed)
{
    MonoGUIContentToNative(managed, s_TempPrefixLabelGUIContent);
    return s_TempPrefixLabelGUIContent;
}

namespace IMGUI
{
    namespace
    {
        const int kButtonHint = 2001146706;
        const uint16_t kSpace = 32;
    }

    bool GUIButton(GUIState& state, const Rectf& rect, const GUIContent& content, GUIStyle& style)
    {
        const int id = state.GetControlID(kButtonHint, 0, rect);
        InputEvent& event = state.GetCurrentEvent();
        EternalGUIState& eternal = *state.m_EternalGUIState;
        bool clicked = false;
        switch (GetEventTypeForControl(state, event, id))
        {
            case kMouseDown:
                if (rect.Contains(event.mousePosition.x, event.mousePosition.y))
                {
                    eternal.m_HotControl = id;
                    event.type = kUsed;
                }
                break;
            case kMouseUp:
                if (eternal.m_HotControl == id)
                {
                    eternal.m_HotControl = 0;
                    event.type = kUsed;
                    clicked = rect.Contains(event.mousePosition.x, event.mousePosition.y);
                }
                break;
            case kMouseDrag:
                if (eternal.m_HotControl == id)
                    event.type = kUsed;
                break;
            case kKeyDown:
                if (event.character == kSpace && state.m_MultiFrameGUIState.m_KeyboardControl == id)
                {
                    event.type = kUsed;
                    clicked = true;
                }
                break;
            case kRepaint:
                style.Draw(state, rect, content, id, false);
                break;
            default:
                break;
        }
        if (clicked)
            state.m_OnGUIState.m_Changed = 1;
        return clicked;
    }

    void GUILabel(GUIState& state, const Rectf& rect, const GUIContent& content, GUIStyle& style)
    {
        const InputEvent& event = state.GetCurrentEvent();
        if (event.type != kRepaint)
            return;
        style.Draw(state, rect, content, false, false, false, false);
        if (content.m_Tooltip.length > 0 && rect.Contains(event.mousePosition.x, event.mousePosition.y) &&
            state.m_GUIClipState.GetVisibleRect().Contains(event.mousePosition.x, event.mousePosition.y))
            state.m_OnGUIState.SetMouseTooltip(std::u16string((const char16_t*)content.m_Tooltip.text, (size_t)content.m_Tooltip.length));
    }
}
