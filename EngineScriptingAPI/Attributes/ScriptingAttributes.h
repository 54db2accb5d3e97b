#pragma once
// The attributes that describe the engine assembly's own members: the
// default of an optional parameter, members left out of the documentation,
// methods whose result type follows an argument, forwarding methods of
// internal calls, parameters an internal call writes through, members the
// engine calls or reads by name, an editor assembly, and native callbacks.
// None of them changes behaviour at run time.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace ZuvevEngine
{
    // Parameters and generic parameters. The default as the parameter's
    // default reads in source ("0.0F", "null", "Space.Self"), kept as the
    // string it was given.
    class DefaultValueAttribute : public System::Attribute
    {
        VU2RID_CLASS(DefaultValueAttribute, System::Attribute)
    public:
        System::Object* DefaultValue;

        void Ctor(System::String* value) { DefaultValue = value; }
        System::Object* get_Value() { return DefaultValue; }
        // False for anything but a DefaultValueAttribute; two null defaults
        // are equal; otherwise this default's Equals with the other's.
        bool Equals(System::Object* other) override;
        // The attribute's own hash for a null default, else the default's.
        int32_t GetHashCode() override;
    };

    class ExcludeFromDocsAttribute : public System::Attribute
    {
        VU2RID_CLASS(ExcludeFromDocsAttribute, System::Attribute)
    };

    // How a method's result type follows its arguments.
    enum class TypeInferenceRules : int32_t
    {
        TypeReferencedByFirstArgument = 0,
        TypeReferencedBySecondArgument = 1,
        ArrayOfTypeReferencedByFirstArgument = 2,
        TypeOfFirstArgument = 3,
    };

    // Methods. The rule is kept as text: a rule value as its name.
    class TypeInferenceRuleAttribute : public System::Attribute
    {
        VU2RID_CLASS(TypeInferenceRuleAttribute, System::Attribute)
    public:
        System::String* ruleText;

        void Ctor(TypeInferenceRules rule);
        void Ctor(System::String* rule) { ruleText = rule; }
        System::String* ToString() override { return ruleText; }
    };

#define ZUVEV_MARKER_ATTRIBUTE(Name)              \
    class Name : public System::Attribute         \
    {                                             \
        VU2RID_CLASS(Name, System::Attribute)     \
    };
    ZUVEV_MARKER_ATTRIBUTE(WrapperlessIcall)
    ZUVEV_MARKER_ATTRIBUTE(WritableAttribute)
    ZUVEV_MARKER_ATTRIBUTE(RequiredByNativeCodeAttribute)
    ZUVEV_MARKER_ATTRIBUTE(UsedByNativeCodeAttribute)
    ZUVEV_MARKER_ATTRIBUTE(AssemblyIsEditorAssembly)
#undef ZUVEV_MARKER_ATTRIBUTE

    // Marks a static method that native code calls back; the delegate type
    // it is given is not kept.
    class MonoPInvokeCallbackAttribute : public System::Attribute
    {
        VU2RID_CLASS(MonoPInvokeCallbackAttribute, System::Attribute)
    public:
        void Ctor(System::Type*) {}
    };

    void RegisterScriptingAttributes(Vu2RidImage* image, const char* nameSpace);
}
