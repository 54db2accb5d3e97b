#pragma once
// The element type codes scripting_type_get_type reports (the ECMA-335
// codes), those the engine tests for.

enum ScriptingTypeCode
{
    kTypeBoolean = 2,
    kTypeByte = 5,
    kTypeInt32 = 8,
    kTypeSingle = 12,
    kTypeDouble = 13,
    kTypeString = 14,
    kTypeValueType = 17,
    kTypeClass = 18,
    kTypeObject = 28,
    kTypeSZArray = 29,
};
