#pragma once
// The attributes that document the engine assembly's own members: the
// default of an optional parameter (a shorter overload passes it), members
// left out of the documentation, and methods whose result type follows an
// argument. None of them changes behaviour at run time.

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

    // These and TypeInferenceRules.
    void RegisterDocumentationAttributes(Vu2RidImage* image, const char* nameSpace);
}
