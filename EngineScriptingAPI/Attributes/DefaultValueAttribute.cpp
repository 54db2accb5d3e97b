#include "EngineScriptingAPI/Attributes/DefaultValueAttribute.h"

#include "Platform/ManagedRuntime/Vu2RidObjectMethods.h"

namespace ZuvevEngine
{
    namespace
    {
        // The runtime's attribute target of generic parameters; nothing gives
        // attributes to them yet, but this one may go there.
        constexpr uint32_t kAttributeTargetGenericParameter = 16384;
    }

    bool DefaultValueAttribute::Equals(System::Object* other)
    {
        DefaultValueAttribute* attribute = Vu2Rid::As<DefaultValueAttribute>(other);
        if (attribute == nullptr)
            return false;
        if (DefaultValue == nullptr)
            return attribute->get_Value() == nullptr;
        return DefaultValue->Equals(attribute->get_Value());
    }

    int32_t DefaultValueAttribute::GetHashCode()
    {
        return DefaultValue == nullptr ? System::Attribute::GetHashCode() : DefaultValue->GetHashCode();
    }

    void TypeInferenceRuleAttribute::Ctor(TypeInferenceRules rule) { ruleText = Vu2Rid::ToString(rule); }

    void RegisterDocumentationAttributes(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<DefaultValueAttribute>(image, nameSpace, "DefaultValueAttribute");
        Vu2Rid::RegisterClass<ExcludeFromDocsAttribute>(image, nameSpace, "ExcludeFromDocsAttribute");
        Vu2Rid::RegisterEnum<TypeInferenceRules>(
            image, nameSpace, "TypeInferenceRules",
            {{"TypeReferencedByFirstArgument", TypeInferenceRules::TypeReferencedByFirstArgument},
             {"TypeReferencedBySecondArgument", TypeInferenceRules::TypeReferencedBySecondArgument},
             {"ArrayOfTypeReferencedByFirstArgument", TypeInferenceRules::ArrayOfTypeReferencedByFirstArgument},
             {"TypeOfFirstArgument", TypeInferenceRules::TypeOfFirstArgument}});
        Vu2Rid::RegisterClass<TypeInferenceRuleAttribute>(image, nameSpace, "TypeInferenceRuleAttribute");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::DefaultValueAttribute)
{
    VU2RID_PRIVATE_FIELD(DefaultValue);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_Value);
    VU2RID_VIRTUAL(Equals);
    VU2RID_VIRTUAL(GetHashCode);
    c.AttributeUsage(Vu2Rid::kAttributeTargetParameter | ZuvevEngine::kAttributeTargetGenericParameter, false, true);
}
VU2RID_DESCRIBE(ZuvevEngine::ExcludeFromDocsAttribute) {}
VU2RID_DESCRIBE(ZuvevEngine::TypeInferenceRuleAttribute)
{
    VU2RID_PRIVATE_FIELD(ruleText);
    c.Constructor<static_cast<void (Self::*)(ZuvevEngine::TypeInferenceRules)>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(System::String*)>(&Self::Ctor)>();
    VU2RID_VIRTUAL(ToString);
    c.AttributeUsage(Vu2Rid::kAttributeTargetMethod, false, true);
}
