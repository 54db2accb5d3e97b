#include "EngineScriptingAPI/Attributes/PropertyAttributes.h"

namespace ZuvevEngine
{
    void RegisterPropertyAttributes(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<PropertyAttribute>(image, nameSpace, "PropertyAttribute");
        Vu2Rid::RegisterClass<HeaderAttribute>(image, nameSpace, "HeaderAttribute");
        Vu2Rid::RegisterClass<RangeAttribute>(image, nameSpace, "RangeAttribute");
        Vu2Rid::RegisterClass<TooltipAttribute>(image, nameSpace, "TooltipAttribute");
        Vu2Rid::RegisterClass<SpaceAttribute>(image, nameSpace, "SpaceAttribute");
        Vu2Rid::RegisterClass<TextAreaAttribute>(image, nameSpace, "TextAreaAttribute");
        Vu2Rid::RegisterClass<HideInInspector>(image, nameSpace, "HideInInspector");
    }
}

VU2RID_DESCRIBE(ZuvevEngine::PropertyAttribute) {}
VU2RID_DESCRIBE(ZuvevEngine::HeaderAttribute)
{
    VU2RID_READONLY_FIELD(headerText);
    VU2RID_CONSTRUCTOR(Ctor);
    c.AttributeUsage(Vu2Rid::kAttributeTargetField, true, true);
}
VU2RID_DESCRIBE(ZuvevEngine::RangeAttribute)
{
    VU2RID_READONLY_FIELD(minValue);
    VU2RID_READONLY_FIELD(maxValue);
    VU2RID_CONSTRUCTOR(Ctor);
    c.AttributeUsage(Vu2Rid::kAttributeTargetField, false, true);
}
VU2RID_DESCRIBE(ZuvevEngine::TooltipAttribute)
{
    VU2RID_READONLY_FIELD(tooltipText);
    VU2RID_CONSTRUCTOR(Ctor);
    c.AttributeUsage(Vu2Rid::kAttributeTargetField, false, true);
}
VU2RID_DESCRIBE(ZuvevEngine::SpaceAttribute)
{
    VU2RID_READONLY_FIELD(spaceHeight);
    c.Constructor<static_cast<void (Self::*)()>(&Self::Ctor)>();
    c.Constructor<static_cast<void (Self::*)(float)>(&Self::Ctor)>();
    c.AttributeUsage(Vu2Rid::kAttributeTargetField, true, true);
}
VU2RID_DESCRIBE(ZuvevEngine::TextAreaAttribute)
{
    VU2RID_READONLY_FIELD(minLineCount);
    VU2RID_READONLY_FIELD(maxLineCount);
    VU2RID_CONSTRUCTOR(Ctor);
    c.AttributeUsage(Vu2Rid::kAttributeTargetField, false, true);
}
VU2RID_DESCRIBE(ZuvevEngine::HideInInspector) {}
