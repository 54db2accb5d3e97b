#include "EngineScriptingAPI/IMGUI/GUIUtility.h"

#include "EngineScriptingAPI/IMGUI/GUISkin.h"
#include "EngineScriptingAPI/IMGUI/GUIStyle.h"

#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#include "EngineScriptingAPI/IMGUI/Event.h"
#include "EngineScriptingAPI/IMGUI/ExitGUIException.h"
#include "EngineScriptingAPI/IMGUI/GUI.h"
#include "EngineScriptingAPI/IMGUI/GUIClip.h"
#include "EngineScriptingAPI/IMGUI/GUILayout.h"
#include "EngineScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "EngineScriptingAPI/IMGUI/GUIStateObjects.h"
#include "EngineScriptingAPI/IMGUI/GUITargetAttribute.h"
#include "EngineScriptingAPI/IMGUI/ScrollViewState.h"
#include "EngineScriptingAPI/IMGUI/SliderHandler.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/Backend/ICallString.h"

VU2RID_DESCRIBE(ZuvevEngine::GUIUtility)
{
    VU2RID_STATIC_FIELD(s_SkinMode);
    VU2RID_STATIC_FIELD(s_OriginalID);
    c.Method<static_cast<int32_t (*)(int32_t, ZuvevEngine::FocusType)>(&Self::GetControlID)>("GetControlID");
    c.Method<static_cast<int32_t (*)(int32_t, ZuvevEngine::FocusType, ZuvevEngine::Rect)>(&Self::GetControlID)>("GetControlID");
    VU2RID_METHOD(get_hotControl);
    VU2RID_METHOD(set_hotControl);
    VU2RID_METHOD(get_keyboardControl);
    VU2RID_METHOD(GetStateObject);
    VU2RID_METHOD(get_pixelsPerPoint);
    VU2RID_METHOD(get_systemCopyBuffer);
    VU2RID_METHOD(set_systemCopyBuffer);
    VU2RID_METHOD(set_mouseUsed);
    VU2RID_METHOD(GetDefaultSkin);
    VU2RID_METHOD(CheckOnGUI);
    VU2RID_METHOD(BeginGUI).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_METHOD(EndGUI).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_METHOD(EndGUIFromException).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
}
VU2RID_DESCRIBE(ZuvevEngine::ExitGUIException) {}

namespace ZuvevEngine
{
    int32_t GUIUtility::s_SkinMode = 0;
    int32_t GUIUtility::s_OriginalID = 0;

    namespace
    {
        void ExitGUI() { ZUVEV_INTERNAL_CALL(void (*)(), "ZuvevEngine.GUIUtility::Internal_ExitGUI()")(); }

        bool IsExactlyExitGUIException(System::Exception* exception)
        {
            return exception != nullptr && vu2rid_object_get_class(exception) == Vu2Rid::ClassOf<ExitGUIException>();
        }
    }

    int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus)
    {
        return ZUVEV_INTERNAL_CALL(int (*)(int, int), "ZuvevEngine.GUIUtility::GetControlID(System.Int32,ZuvevEngine.FocusType)")(
            hint, static_cast<int>(focus));
    }

    int32_t GUIUtility::GetControlID(int32_t hint, FocusType focus, Rect position)
    {
        return ZUVEV_INTERNAL_CALL(int (*)(int, int, const Rectf*),
                                   "ZuvevEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2(System.Int32,ZuvevEngine.FocusType,ZuvevEngine.Rect&)")(
            hint, static_cast<int>(focus), reinterpret_cast<const Rectf*>(&position));
    }

    int32_t GUIUtility::get_hotControl() { return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.GUIUtility::Internal_GetHotControl()")(); }

    void GUIUtility::set_hotControl(int32_t value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(int), "ZuvevEngine.GUIUtility::Internal_SetHotControl(System.Int32)")(value);
    }

    int32_t GUIUtility::get_keyboardControl() { return ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.GUIUtility::get_keyboardControl()")(); }

    System::Object* GUIUtility::GetStateObject(System::Type* type, int32_t controlID) { return GUIStateObjects::GetStateObject(type, controlID); }

    float GUIUtility::get_pixelsPerPoint()
    {
        return ZUVEV_INTERNAL_CALL(float (*)(), "ZuvevEngine.GUIUtility::Internal_GetPixelsPerPoint()")();
    }

    System::String* GUIUtility::get_systemCopyBuffer()
    {
        return reinterpret_cast<System::String*>(
            ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(), "ZuvevEngine.GUIUtility::get_systemCopyBuffer()")());
    }

    void GUIUtility::set_systemCopyBuffer(System::String* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(ICallString), "ZuvevEngine.GUIUtility::set_systemCopyBuffer(System.String)")(ICallString{ reinterpret_cast<ScriptingStringPtr>(value) });
    }

    void GUIUtility::set_mouseUsed(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(bool), "ZuvevEngine.GUIUtility::set_mouseUsed(System.Boolean)")(value);
    }

    GUISkin* GUIUtility::GetDefaultSkin()
    {
        return Detail::Wrapper<GUISkin>(
            ZUVEV_INTERNAL_CALL(ScriptingObjectPtr (*)(int), "ZuvevEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)")(s_SkinMode));
    }

    void GUIUtility::CheckOnGUI()
    {
        if (ZUVEV_INTERNAL_CALL(int (*)(), "ZuvevEngine.GUIUtility::Internal_GetGUIDepth()")() <= 0)
            Vu2Rid::RaiseException("System", "ArgumentException", "You can only call GUI functions from inside OnGUI.");
    }

    void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout)
    {
        s_SkinMode = skinMode;
        s_OriginalID = instanceID;
        // The default skin serves the pass unless the script sets another.
        GUI::DoSetSkin(nullptr);
        if (useGUILayout != 0)
        {
            GUILayoutUtility::SelectIDList(instanceID, false);
            GUILayoutUtility::Begin(instanceID);
        }
        GUI::set_changed(false);
    }

    void GUIUtility::EndGUI(int32_t layoutType)
    {
        // The pass always ends with the exit call, also when the steps before it raise.
        try
        {
            Event* current = Event::get_current();
            if (current == nullptr)
                Vu2Rid::RaiseNullReference();
            if (current->get_type() == EventType::Layout)
            {
                if (layoutType == 1)
                    GUILayoutUtility::Layout();
                else if (layoutType == 2)
                    GUILayoutUtility::LayoutFromEditorWindow();
            }
            // A window function may have selected its own cache.
            GUILayoutUtility::SelectIDList(s_OriginalID, false);
            // The shared temporary contents let go of what this pass put in them.
            GUIContent::ClearStaticCache();
        }
        catch (...)
        {
            ExitGUI();
            throw;
        }
        ExitGUI();
    }

    bool GUIUtility::EndGUIFromException(System::Exception* exception)
    {
        if (exception == nullptr)
            return false;
        if (!IsExactlyExitGUIException(exception) && !IsExactlyExitGUIException(exception->get_InnerException()))
            return false;
        ExitGUI();
        return true;
    }

    void RegisterGUIUtilityClasses(Vu2RidImage* image, const char* nameSpace)
    {
        RegisterEventClasses(image, nameSpace);
        RegisterGUIStyleClasses(image, nameSpace);
        RegisterGUISkinClasses(image, nameSpace);
        Vu2Rid::RegisterEnum<FocusType>(image, nameSpace, "FocusType",
                                        { { "Native", FocusType::Native }, { "Keyboard", FocusType::Keyboard }, { "Passive", FocusType::Passive } });
        Vu2Rid::RegisterClass<GUIUtility>(image, nameSpace, "GUIUtility");
        Vu2Rid::RegisterGenericInstanceOnce<System::Collections::Generic::Dictionary<int32_t, System::Object*>>(
            Vu2Rid::DictionaryDefinition(), { Vu2Rid::ClassOf<int32_t>(), Vu2Rid::ClassOf<System::Object*>() });
        Vu2Rid::RegisterClass<GUIStateObjects>(image, nameSpace, "GUIStateObjects");
        Vu2Rid::RegisterClass<GUITargetAttribute>(image, nameSpace, "GUITargetAttribute");
        Vu2Rid::RegisterClass<ExitGUIException>(image, nameSpace, "ExitGUIException");
        Vu2Rid::RegisterClass<GUIClip>(image, nameSpace, "GUIClip");
        Vu2Rid::RegisterClass<GUI>(image, nameSpace, "GUI");
        Vu2Rid::RegisterClass<GUI::WindowFunction>(image, nameSpace, "WindowFunction");
        Vu2Rid::RegisterClass<ScrollViewState>(image, nameSpace, "ScrollViewState");
        RegisterSliderClasses(image, nameSpace);
        RegisterGUILayoutClasses(image, nameSpace);
    }
}
