#include "EngineScriptingAPI/IMGUI/GUITargetAttribute.h"

#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"

VU2RID_DESCRIBE(ZuvevEngine::GUITargetAttribute)
{
    c.AttributeUsage(Vu2Rid::kAttributeTargetMethod, false, true);
    VU2RID_FIELD(displayMask);
    c.Method<static_cast<void (Self::*)()>(&Self::Ctor)>(".ctor");
    c.Method<static_cast<void (Self::*)(int32_t)>(&Self::Ctor)>(".ctor");
    c.Method<static_cast<void (Self::*)(int32_t, int32_t)>(&Self::Ctor)>(".ctor");
    VU2RID_PRIVATE_METHOD(GetGUITargetAttrValue).Attribute<::ZuvevEngine::RequiredByNativeCodeAttribute>();
}

namespace ZuvevEngine
{
    void GUITargetAttribute::Ctor() { displayMask = -1; }
    void GUITargetAttribute::Ctor(int32_t displayIndex) { displayMask = 1 << displayIndex; }
    void GUITargetAttribute::Ctor(int32_t displayIndex, int32_t displayIndex1) { displayMask = (1 << displayIndex) | (1 << displayIndex1); }

    int32_t GUITargetAttribute::GetGUITargetAttrValue(System::Type* klass, System::String* methodName)
    {
        if (klass == nullptr)
            Vu2Rid::RaiseNullReference();
        using namespace System::Reflection;
        MethodInfo* method = klass->GetMethod(methodName, kBindingInstance | kBindingPublic | kBindingNonPublic, nullptr,
                                              Vu2Rid::ArrayOf<System::Type*>::New(0), nullptr);
        if (method == nullptr)
            return -1;
        for (System::Object* attribute : method->GetCustomAttributes(true))
            if (attribute != nullptr && vu2rid_object_get_class(attribute) == Vu2Rid::ClassOf<GUITargetAttribute>())
                return static_cast<GUITargetAttribute*>(attribute)->displayMask;
        return -1;
    }
}
