#pragma once
// The argument record of the script keyboard's constructor call, field for
// field as the script struct (script call sites name this type).

struct MonoTouchScreenKeyboard_InternalConstructorHelperArguments
{
    unsigned int keyboardType;
    unsigned int autocorrection;
    unsigned int multiline;
    unsigned int secure;
    unsigned int alert;
};
