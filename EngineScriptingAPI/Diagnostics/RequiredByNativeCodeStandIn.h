#pragma once
// Marks a registered member (or class) that the engine calls by name with
// RequiredByNativeCodeAttribute, once the attribute classes are in the
// assembly; until then the mark is left out (it changes nothing at run time).

#if __has_include("EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h")
#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#define ZUVEV_REQUIRED_BY_NATIVE_CODE(builder) (builder).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>()
#else
#define ZUVEV_REQUIRED_BY_NATIVE_CODE(builder) (builder)
#endif
