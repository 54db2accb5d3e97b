#include "EngineScriptingAPI/Events/InvokableCallList.h"

VU2RID_DESCRIBE(ZuvevEngine::Events::InvokableCallList)
{
    VU2RID_PRIVATE_FIELD(m_PersistentInvokables);
    VU2RID_PRIVATE_FIELD(m_RuntimeInvokables);
    VU2RID_PRIVATE_FIELD(m_ExecutingCalls);
    VU2RID_PRIVATE_FIELD(m_NeedsUpdate);
    VU2RID_PRIVATE_FIELD(m_InvokeDepth);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(AddPersistentInvokableCall);
    VU2RID_METHOD(AddListener);
    VU2RID_METHOD(RemoveListener);
    VU2RID_METHOD(ClearPersistent);
    VU2RID_METHOD(Invoke);
}

namespace ZuvevEngine::Events
{
    void InvokableCallList::Ctor()
    {
        m_PersistentInvokables = CallList::New();
        m_RuntimeInvokables = CallList::New();
        m_ExecutingCalls = CallList::New();
        m_NeedsUpdate = true;
    }

    void InvokableCallList::AddPersistentInvokableCall(BaseInvokableCall* call)
    {
        m_PersistentInvokables->Add(call);
        m_NeedsUpdate = true;
    }

    void InvokableCallList::AddListener(BaseInvokableCall* call)
    {
        m_RuntimeInvokables->Add(call);
        m_NeedsUpdate = true;
    }

    void InvokableCallList::RemoveListener(System::Object* targetObj, System::Reflection::MethodInfo* method)
    {
        // Collect first, then remove every occurrence of what was collected.
        CallList* toRemove = CallList::New();
        for (int32_t i = 0; i < m_RuntimeInvokables->get_Count(); ++i)
        {
            BaseInvokableCall* call = m_RuntimeInvokables->get_Item(i);
            if (call->Find(targetObj, method))
                toRemove->Add(call);
        }
        m_RuntimeInvokables->RemoveAll([toRemove](BaseInvokableCall* call) { return toRemove->Contains(call); });
        m_NeedsUpdate = true;
    }

    void InvokableCallList::ClearPersistent()
    {
        m_PersistentInvokables->Clear();
        m_NeedsUpdate = true;
    }

    void InvokableCallList::FillSnapshot(CallList* calls)
    {
        calls->Clear();
        calls->AddRange(m_PersistentInvokables);
        calls->AddRange(m_RuntimeInvokables);
    }

    void InvokableCallList::Invoke(Vu2Rid::ArrayOf<System::Object*> parameters)
    {
        if (IsInvoking())
        {
            // A listener invokes this event again: the outer walk keeps the
            // shared snapshot, this one takes the entries as they are now.
            CallList* calls = CallList::New();
            FillSnapshot(calls);
            InvokeAll(calls, parameters);
            return;
        }
        if (m_NeedsUpdate)
        {
            FillSnapshot(m_ExecutingCalls);
            m_NeedsUpdate = false;
        }
        InvokeAll(m_ExecutingCalls, parameters);
    }

    void InvokableCallList::InvokeAll(CallList* calls, Vu2Rid::ArrayOf<System::Object*> parameters)
    {
        struct DepthScope
        {
            int32_t& depth;
            explicit DepthScope(int32_t& d) : depth(d) { ++depth; }
            ~DepthScope() { --depth; }
        } scope(m_InvokeDepth);
        for (int32_t i = 0; i < calls->get_Count(); ++i)
            calls->get_Item(i)->Invoke(parameters);
    }
}
