#pragma once
// ZuvevEngine.TouchScreenKeyboard: a handle of one engine keyboard object,
// over the shell's single on-screen keyboard (every handle addresses it).
// Open makes a new one; the keyboard shows at the next tick, not inside Open.
// After Destroy the getters answer "" and false and the setters do nothing.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    enum class TouchScreenKeyboardType : int32_t
    {
        Default = 0,
        ASCIICapable = 1,
        NumbersAndPunctuation = 2,
        URL = 3,
        NumberPad = 4,
        PhonePad = 5,
        NamePhonePad = 6,
        EmailAddress = 7,
        NetworkAccount = 8,
        Social = 9,
        Search = 10,
    };

    // The opening record, passed by reference; the engine's layout exactly.
    struct TouchScreenKeyboard_InternalConstructorHelperArguments
    {
        VU2RID_STRUCT(TouchScreenKeyboard_InternalConstructorHelperArguments);
        uint32_t keyboardType;
        uint32_t autocorrection;
        uint32_t multiline;
        uint32_t secure;
        uint32_t alert;
    };

    class TouchScreenKeyboard : public System::Object
    {
        VU2RID_CLASS(TouchScreenKeyboard, System::Object)
    public:
        void* m_Ptr;  // the engine's keyboard object, null once destroyed

        void Ctor(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline, bool secure,
                  bool alert, System::String* textPlaceholder);

        static TouchScreenKeyboard* Open(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline);
        static TouchScreenKeyboard* Open(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
                                         bool secure);
        static TouchScreenKeyboard* Open(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
                                         bool secure, bool alert, System::String* textPlaceholder);

        System::String* get_text();
        // Whether the keyboard's text is text (ordinal; null is ""), without
        // making a string: polling an unchanged keyboard allocates nothing.
        bool TextEquals(System::String* text);
        void set_text(System::String* value);
        bool get_active();
        void set_active(bool value);
        bool get_done();
        bool get_wasCanceled();
        static void set_hideInput(bool value);
        // From the platform code Application reports: the platforms with an on-screen keyboard.
        static bool get_isSupported();
        // Releases the engine's keyboard object; a second call does nothing.
        void Destroy();
        // Finalizer thread: Destroy, then the root finalizer, which runs also
        // when Destroy raises (the exception is raised again after it).
        void Finalize() override;
    };

    void RegisterTouchScreenKeyboardClasses(Vu2RidImage* image, const char* ns);
}
