#pragma once
// The marker attributes about how the engine assembly meets the engine:
// members the engine calls or reads by name (RequiredByNativeCodeAttribute,
// UsedByNativeCodeAttribute), forwarding methods of internal calls
// (WrapperlessIcall), parameters an internal call writes through
// (WritableAttribute), an editor assembly (AssemblyIsEditorAssembly) and
// static methods native code calls back (MonoPInvokeCallbackAttribute).
// None of them changes behaviour at run time.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
#define ZUVEV_MARKER_ATTRIBUTE(Name)          \
    class Name : public System::Attribute     \
    {                                         \
        VU2RID_CLASS(Name, System::Attribute) \
    };
    ZUVEV_MARKER_ATTRIBUTE(RequiredByNativeCodeAttribute)
    ZUVEV_MARKER_ATTRIBUTE(UsedByNativeCodeAttribute)
    ZUVEV_MARKER_ATTRIBUTE(WrapperlessIcall)
    ZUVEV_MARKER_ATTRIBUTE(WritableAttribute)
    ZUVEV_MARKER_ATTRIBUTE(AssemblyIsEditorAssembly)
#undef ZUVEV_MARKER_ATTRIBUTE

    // The delegate type it is given is not kept.
    class MonoPInvokeCallbackAttribute : public System::Attribute
    {
        VU2RID_CLASS(MonoPInvokeCallbackAttribute, System::Attribute)
    public:
        void Ctor(System::Type*) {}
    };

    void RegisterNativeCodeAttributes(Vu2RidImage* image, const char* nameSpace);
}
