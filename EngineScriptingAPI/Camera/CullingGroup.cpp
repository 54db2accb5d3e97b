#include "EngineScriptingAPI/Camera/CullingGroup.h"

#include <cstring>

#include "EngineScriptingAPI/Attributes/RequiredByNativeCodeAttribute.h"
#include "EngineScriptingAPI/InternalCall.h"
#include "EngineScriptingAPI/Math/NativeOwnerSupport.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

class CullingGroup;

VU2RID_DESCRIBE(ZuvevEngine::CullingGroupEvent)
{
    VU2RID_PRIVATE_FIELD(m_Index);
    VU2RID_PRIVATE_FIELD(m_PrevState);
    VU2RID_PRIVATE_FIELD(m_ThisState);
    VU2RID_METHOD(get_index);
    VU2RID_METHOD(get_isVisible);
    VU2RID_METHOD(get_wasVisible);
    VU2RID_METHOD(get_hasBecomeVisible);
    VU2RID_METHOD(get_hasBecomeInvisible);
    VU2RID_METHOD(get_currentDistance);
    VU2RID_METHOD(get_previousDistance);
}
VU2RID_DESCRIBE(ZuvevEngine::CullingGroup::StateChanged) { c.NestedIn<ZuvevEngine::CullingGroup>(); }
VU2RID_DESCRIBE(ZuvevEngine::CullingGroup)
{
    VU2RID_PRIVATE_FIELD(m_Ptr);
    VU2RID_PRIVATE_FIELD(m_OnStateChanged);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(get_onStateChanged);
    VU2RID_METHOD(set_onStateChanged);
    VU2RID_METHOD(Dispose);
    VU2RID_VIRTUAL(Finalize);
    VU2RID_PRIVATE_METHOD(SendEvents).Attribute<ZuvevEngine::RequiredByNativeCodeAttribute>();
}

namespace ZuvevEngine
{
    namespace
    {
        typedef ScriptingObjectWithIntPtrField<::CullingGroup> CullingGroupArgument;

        CullingGroupArgument Argument(CullingGroup* group) { return CullingGroupArgument(reinterpret_cast<ScriptingObjectPtr>(group)); }

        auto DisposeCall() { return ZUVEV_INTERNAL_CALL(void (*)(CullingGroupArgument), "ZuvevEngine.CullingGroup::Dispose()"); }
        auto FinalizerFailureCall() { return ZUVEV_INTERNAL_CALL(void (*)(CullingGroupArgument), "ZuvevEngine.CullingGroup::FinalizerFailure()"); }
    }

    void CullingGroup::Ctor()
    {
        // Looked up here, so that the finalizer thread only reads the kept pointer.
        (void)FinalizerFailureCall();
    }

    void CullingGroup::Dispose()
    {
        if (m_Ptr != nullptr)
            DisposeCall()(Argument(this));
    }

    void CullingGroup::Finalize()
    {
        Detail::FinalizeAfterRelease(*this, [this] {
            if (m_Ptr != nullptr)
                FinalizerFailureCall()(Argument(this));
        });
    }

    void CullingGroup::SendEvents(CullingGroup* cullingGroup, void* eventsPtr, int32_t count)
    {
        if (cullingGroup == nullptr)
            Vu2Rid::RaiseNullReference();
        if (cullingGroup->m_OnStateChanged == nullptr || count <= 0 || eventsPtr == nullptr)
            return;
        const unsigned char* records = static_cast<const unsigned char*>(eventsPtr);
        for (int32_t i = 0; i < count; ++i)
        {
            CullingGroupEvent record;
            std::memcpy(&record, records + (size_t)i * sizeof(CullingGroupEvent), sizeof(CullingGroupEvent));
            StateChanged* listener = cullingGroup->m_OnStateChanged;
            if (listener == nullptr)
                Vu2Rid::RaiseNullReference();
            listener->Invoke(record);
        }
    }
}
