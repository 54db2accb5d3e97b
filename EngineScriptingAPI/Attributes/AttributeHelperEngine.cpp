#include "EngineScriptingAPI/Attributes/AttributeHelperEngine.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/GenericStack.h"
#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"

namespace ZuvevEngine
{
    namespace
    {
        template<class T>
        System::Type* TypeOf() { return Vu2Rid::TypeOfClass(Vu2Rid::ClassOf<T>()); }

        // The next class of a chain after type, or null at its end.
        System::Type* NextInChain(System::Type* type)
        {
            System::Type* base = type->get_BaseType();
            return base != TypeOf<MonoBehaviour>() ? base : nullptr;
        }

        bool HasOwn(System::Type* type, System::Type* attribute) { return type->GetCustomAttributes(attribute, false).Length() != 0; }
    }

    Vu2Rid::ArrayOf<System::Type*> AttributeHelperEngine::GetRequiredComponents(System::Type* klass)
    {
        System::Type* monoBehaviour = TypeOf<MonoBehaviour>();
        System::Collections::Generic::List<System::Object*>* list = nullptr;
        for (System::Type* type = klass != monoBehaviour ? klass : nullptr; type != nullptr; type = NextInChain(type))
        {
            Vu2Rid::ArrayOf<System::Object*> attributes = type->GetCustomAttributes(TypeOf<RequireComponent>(), false);
            const bool belowMonoBehaviour = type->get_BaseType() == monoBehaviour;
            for (uintptr_t i = 0; i < attributes.Length(); ++i)
            {
                RequireComponent* attribute = Vu2Rid::Cast<RequireComponent>(attributes[i]);
                if (list == nullptr && attributes.Length() == 1 && belowMonoBehaviour)
                {
                    Vu2Rid::ArrayOf<System::Type*> types = Vu2Rid::ArrayOf<System::Type*>::New(3);
                    types[0] = attribute->firstType;
                    types[1] = attribute->secondType;
                    types[2] = attribute->thirdType;
                    return types;
                }
                if (list == nullptr)
                    list = System::Collections::Generic::List<System::Object*>::New();
                for (System::Type* required : {attribute->firstType, attribute->secondType, attribute->thirdType})
                    if (required != nullptr)
                        list->Add(required);
            }
        }
        if (list == nullptr)
            return {};
        Vu2Rid::ArrayOf<System::Type*> types = Vu2Rid::ArrayOf<System::Type*>::New(static_cast<uintptr_t>(list->get_Count()));
        for (int32_t i = 0; i < list->get_Count(); ++i)
            types[static_cast<uintptr_t>(i)] = static_cast<System::Type*>(list->get_Item(i));
        return types;
    }

    System::Type* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(System::Type* type)
    {
        GenericStack* chain = Vu2Rid::New<GenericStack>();
        for (System::Type* c = type != TypeOf<MonoBehaviour>() ? type : nullptr; c != nullptr; c = NextInChain(c))
            chain->Push(c);
        while (chain->get_Count() > 0)
        {
            System::Type* c = static_cast<System::Type*>(chain->Pop());
            if (HasOwn(c, TypeOf<DisallowMultipleComponent>()))
                return c;
        }
        return nullptr;
    }

    bool AttributeHelperEngine::CheckIsEditorScript(System::Type* klass)
    {
        for (System::Type* c = klass != TypeOf<MonoBehaviour>() ? klass : nullptr; c != nullptr; c = NextInChain(c))
            if (HasOwn(c, TypeOf<ExecuteInEditMode>()))
                return true;
        return false;
    }
}

VU2RID_DESCRIBE(ZuvevEngine::AttributeHelperEngine)
{
    VU2RID_METHOD(GetRequiredComponents).Attribute<ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_METHOD(GetParentTypeDisallowingMultipleInclusion).Attribute<ZuvevEngine::RequiredByNativeCodeAttribute>();
    VU2RID_METHOD(CheckIsEditorScript).Attribute<ZuvevEngine::RequiredByNativeCodeAttribute>();
}
