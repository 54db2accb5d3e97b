#include "EngineScriptingAPI/IMGUI/GUIStateObjects.h"

VU2RID_DESCRIBE(ZuvevEngine::GUIStateObjects)
{
    VU2RID_STATIC_FIELD(s_StateCache);
    VU2RID_METHOD(GetStateObject);
}

namespace ZuvevEngine
{
    System::Collections::Generic::Dictionary<int32_t, System::Object*>* GUIStateObjects::s_StateCache = nullptr;

    System::Object* GUIStateObjects::GetStateObject(System::Type* type, int32_t controlID)
    {
        if (type == nullptr)
            Vu2Rid::RaiseNullReference();
        if (s_StateCache == nullptr)
            s_StateCache = Vu2Rid::New<System::Collections::Generic::Dictionary<int32_t, System::Object*>>();
        System::Object* state = nullptr;
        if (s_StateCache->TryGetValue(controlID, state) && state != nullptr && vu2rid_object_get_class(state) == type->m_Class)
            return state;
        state = System::Activator::CreateInstance(type);
        s_StateCache->set_Item(controlID, state);
        return state;
    }
}
