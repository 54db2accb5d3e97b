#include "EngineScriptingAPI/Input/TouchScreenKeyboard.h"

#include "EngineScriptingAPI/Application/Application.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Objects/EngineObjectArguments.h"
#include "Runtime/Scripting/Bindings/TouchScreenKeyboardBindings.h"

class KeyboardOnScreen;

static_assert(sizeof(ZuvevEngine::TouchScreenKeyboard_InternalConstructorHelperArguments) ==
                  sizeof(MonoTouchScreenKeyboard_InternalConstructorHelperArguments),
              "the opening record crosses as the engine's");

VU2RID_DESCRIBE(ZuvevEngine::TouchScreenKeyboard_InternalConstructorHelperArguments)
{
    VU2RID_FIELD(keyboardType);
    VU2RID_FIELD(autocorrection);
    VU2RID_FIELD(multiline);
    VU2RID_FIELD(secure);
    VU2RID_FIELD(alert);
}

VU2RID_DESCRIBE(ZuvevEngine::TouchScreenKeyboard)
{
    VU2RID_PRIVATE_FIELD(m_Ptr);
    VU2RID_CONSTRUCTOR(Ctor);
    using Self = ZuvevEngine::TouchScreenKeyboard;
    using Type = ZuvevEngine::TouchScreenKeyboardType;
    c.Method<static_cast<Self* (*)(System::String*, Type, bool, bool)>(&Self::Open)>("Open");
    c.Method<static_cast<Self* (*)(System::String*, Type, bool, bool, bool)>(&Self::Open)>("Open");
    c.Method<static_cast<Self* (*)(System::String*, Type, bool, bool, bool, bool, System::String*)>(&Self::Open)>("Open");
    VU2RID_METHOD(get_text);
    VU2RID_METHOD(TextEquals);
    VU2RID_METHOD(set_text);
    VU2RID_METHOD(get_active);
    VU2RID_METHOD(set_active);
    VU2RID_METHOD(get_done);
    VU2RID_METHOD(get_wasCanceled);
    VU2RID_METHOD(set_hideInput);
    VU2RID_METHOD(get_isSupported);
    VU2RID_METHOD(Destroy);
    VU2RID_VIRTUAL(Finalize);
}

namespace ZuvevEngine
{
    using Detail::Handle;
    using Detail::Text;
    typedef ScriptingObjectWithIntPtrField<KeyboardOnScreen> KeyboardArgument;

    void TouchScreenKeyboard::Ctor(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
                                   bool secure, bool alert, System::String* textPlaceholder)
    {
        TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
        arguments.keyboardType = uint32_t(keyboardType);
        arguments.autocorrection = autocorrection ? 1U : 0U;
        arguments.multiline = multiline ? 1U : 0U;
        arguments.secure = secure ? 1U : 0U;
        arguments.alert = alert ? 1U : 0U;
        ZUVEV_INTERNAL_CALL(void (*)(KeyboardArgument, const MonoTouchScreenKeyboard_InternalConstructorHelperArguments*, ICallString, ICallString),
                            "ZuvevEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper("
                            "ZuvevEngine.TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)")(
            Handle(this), reinterpret_cast<const MonoTouchScreenKeyboard_InternalConstructorHelperArguments*>(&arguments), Text(text),
            Text(textPlaceholder));
    }

    TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                                   bool multiline)
    {
        return Open(text, keyboardType, autocorrection, multiline, false, false, Vu2Rid::NewString(""));
    }
    TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                                   bool multiline, bool secure)
    {
        return Open(text, keyboardType, autocorrection, multiline, secure, false, Vu2Rid::NewString(""));
    }
    TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                                   bool multiline, bool secure, bool alert, System::String* textPlaceholder)
    {
        return Vu2Rid::New<TouchScreenKeyboard>(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
    }

    System::String* TouchScreenKeyboard::get_text()
    {
        return Detail::String(
            ZUVEV_INTERNAL_CALL(ScriptingStringPtr (*)(KeyboardArgument), "ZuvevEngine.TouchScreenKeyboard::get_text()")(Handle(this)));
    }
    bool TouchScreenKeyboard::TextEquals(System::String* text)
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(KeyboardArgument, ICallString), "ZuvevEngine.TouchScreenKeyboard::TextEquals(System.String)")(
            Handle(this), Text(text));
    }
    void TouchScreenKeyboard::set_text(System::String* value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(KeyboardArgument, ICallString), "ZuvevEngine.TouchScreenKeyboard::set_text(System.String)")(
            Handle(this), Text(value));
    }
    bool TouchScreenKeyboard::get_active()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(KeyboardArgument), "ZuvevEngine.TouchScreenKeyboard::get_active()")(Handle(this));
    }
    void TouchScreenKeyboard::set_active(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(KeyboardArgument, bool), "ZuvevEngine.TouchScreenKeyboard::set_active(System.Boolean)")(
            Handle(this), value);
    }
    bool TouchScreenKeyboard::get_done()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(KeyboardArgument), "ZuvevEngine.TouchScreenKeyboard::get_done()")(Handle(this));
    }
    bool TouchScreenKeyboard::get_wasCanceled()
    {
        return ZUVEV_INTERNAL_CALL(bool (*)(KeyboardArgument), "ZuvevEngine.TouchScreenKeyboard::get_wasCanceled()")(Handle(this));
    }
    void TouchScreenKeyboard::set_hideInput(bool value)
    {
        ZUVEV_INTERNAL_CALL(void (*)(bool), "ZuvevEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)")(value);
    }

    bool TouchScreenKeyboard::get_isSupported()
    {
        switch (Application::get_platform())
        {
            case 8: case 11: case 21: case 22: case 23: case 26: case 30: case 31:
                return true;
            default:
                return false;
        }
    }

    void TouchScreenKeyboard::Destroy()
    {
        ZUVEV_INTERNAL_CALL(void (*)(KeyboardArgument), "ZuvevEngine.TouchScreenKeyboard::Destroy()")(Handle(this));
    }

    void TouchScreenKeyboard::Finalize()
    {
        try
        {
            Destroy();
        }
        catch (...)
        {
            Super::Finalize();
            throw;
        }
        Super::Finalize();
    }

    void RegisterTouchScreenKeyboardClasses(Vu2RidImage* image, const char* ns)
    {
        Vu2Rid::RegisterEnum<TouchScreenKeyboardType>(
            image, ns, "TouchScreenKeyboardType",
            {{"Default", TouchScreenKeyboardType::Default}, {"ASCIICapable", TouchScreenKeyboardType::ASCIICapable},
             {"NumbersAndPunctuation", TouchScreenKeyboardType::NumbersAndPunctuation}, {"URL", TouchScreenKeyboardType::URL},
             {"NumberPad", TouchScreenKeyboardType::NumberPad}, {"PhonePad", TouchScreenKeyboardType::PhonePad},
             {"NamePhonePad", TouchScreenKeyboardType::NamePhonePad}, {"EmailAddress", TouchScreenKeyboardType::EmailAddress},
             {"NetworkAccount", TouchScreenKeyboardType::NetworkAccount}, {"Social", TouchScreenKeyboardType::Social},
             {"Search", TouchScreenKeyboardType::Search}});
        Vu2Rid::RegisterValueType<TouchScreenKeyboard_InternalConstructorHelperArguments>(image, ns,
                                                                                          "TouchScreenKeyboard_InternalConstructorHelperArguments");
        Vu2Rid::RegisterClass<TouchScreenKeyboard>(image, ns, "TouchScreenKeyboard");
    }
}
