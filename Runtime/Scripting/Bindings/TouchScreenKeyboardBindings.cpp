// ZuvevEngine.TouchScreenKeyboard: the script object owns its on-screen
// keyboard through the first field; without one (never made, or destroyed)
// the calls give "" and false and change nothing.
#include <string>

#include "PlatformDependent/iPhonePlayer/KeyboardOnScreen.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/MainThreadRelease.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/Bindings/TouchScreenKeyboardBindings.h"

typedef ScriptingObjectWithIntPtrField<KeyboardOnScreen> KeyboardArgument;

namespace
{
    std::string Text(ICallString text)
    {
        const ZuvevStr utf8 = text.AsUTF8();
        return std::string(utf8.data(), utf8.size());
    }
}

static void TouchScreenKeyboard_CUSTOM_TouchScreenKeyboard_InternalConstructorHelper(
    KeyboardArgument self, const MonoTouchScreenKeyboard_InternalConstructorHelperArguments* arguments, ICallString text, ICallString placeholder)
{
    self.SetPtr(new KeyboardOnScreen(Text(text), arguments->keyboardType, arguments->autocorrection != 0, arguments->multiline != 0,
                                     arguments->secure != 0, arguments->alert != 0, Text(placeholder)));
}
// Reached from the finalizer thread; the keyboard is the shell's and the
// main thread's.
static void TouchScreenKeyboard_CUSTOM_Destroy(KeyboardArgument self)
{
    KeyboardOnScreen* keyboard = self.GetPtr();
    if (keyboard == nullptr)
        return;
    self.SetPtr(nullptr);
    ReleaseOnMainThread([keyboard] { delete keyboard; });
}
static ScriptingStringPtr TouchScreenKeyboard_Get_Custom_PropText(KeyboardArgument self)
{
    KeyboardOnScreen* keyboard = self.GetPtr();
    const std::string text = keyboard != nullptr ? keyboard->getText() : std::string();
    return scripting_string_new(text.c_str(), (unsigned int)text.size());
}
// Answers without a managed string, so a poll of an unchanged keyboard allocates nothing.
static bool TouchScreenKeyboard_CUSTOM_TextEquals(KeyboardArgument self, ICallString text)
{
    KeyboardOnScreen* keyboard = self.GetPtr();
    const ZuvevStr utf8 = text.AsUTF8();
    const std::string current = keyboard != nullptr ? keyboard->getText() : std::string();
    return current.size() == utf8.size() && current.compare(0, current.size(), utf8.data(), utf8.size()) == 0;
}
static void TouchScreenKeyboard_Set_Custom_PropText(KeyboardArgument self, ICallString text)
{
    if (KeyboardOnScreen* keyboard = self.GetPtr())
        keyboard->setText(Text(text));
}
static void TouchScreenKeyboard_Set_Custom_PropHideInput(bool hidden) { KeyboardOnScreen::setInputHidden(hidden); }
static bool TouchScreenKeyboard_Get_Custom_PropActive(KeyboardArgument self)
{
    KeyboardOnScreen* keyboard = self.GetPtr();
    return keyboard != nullptr && keyboard->isActive();
}
static void TouchScreenKeyboard_Set_Custom_PropActive(KeyboardArgument self, bool active)
{
    if (KeyboardOnScreen* keyboard = self.GetPtr())
        keyboard->setActive(active);
}
static bool TouchScreenKeyboard_Get_Custom_PropDone(KeyboardArgument self)
{
    KeyboardOnScreen* keyboard = self.GetPtr();
    return keyboard != nullptr && keyboard->isDone();
}
static bool TouchScreenKeyboard_Get_Custom_PropWasCanceled(KeyboardArgument self)
{
    KeyboardOnScreen* keyboard = self.GetPtr();
    return keyboard != nullptr && keyboard->wasCanceled();
}

#define ZUVEV_KEYBOARD_BINDING(member, function) \
    ZUVEV_BINDING(ZuvevEngine_TouchScreenKeyboard_##member, "ZuvevEngine.TouchScreenKeyboard::" #member, function)
ZUVEV_KEYBOARD_BINDING(TouchScreenKeyboard_InternalConstructorHelper, &TouchScreenKeyboard_CUSTOM_TouchScreenKeyboard_InternalConstructorHelper)
ZUVEV_KEYBOARD_BINDING(Destroy, &TouchScreenKeyboard_CUSTOM_Destroy)
ZUVEV_KEYBOARD_BINDING(get_text, &TouchScreenKeyboard_Get_Custom_PropText)
ZUVEV_KEYBOARD_BINDING(TextEquals, &TouchScreenKeyboard_CUSTOM_TextEquals)
ZUVEV_KEYBOARD_BINDING(set_text, &TouchScreenKeyboard_Set_Custom_PropText)
ZUVEV_KEYBOARD_BINDING(set_hideInput, &TouchScreenKeyboard_Set_Custom_PropHideInput)
ZUVEV_KEYBOARD_BINDING(get_active, &TouchScreenKeyboard_Get_Custom_PropActive)
ZUVEV_KEYBOARD_BINDING(set_active, &TouchScreenKeyboard_Set_Custom_PropActive)
ZUVEV_KEYBOARD_BINDING(get_done, &TouchScreenKeyboard_Get_Custom_PropDone)
ZUVEV_KEYBOARD_BINDING(get_wasCanceled, &TouchScreenKeyboard_Get_Custom_PropWasCanceled)
