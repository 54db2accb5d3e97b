#pragma once
// The callable entries of one event: those built from its persistent
// records, then those added by script code, walked through a snapshot.
// Changes made while an invocation runs (an entry added or removed by a
// listener) take effect from the next invocation on.
//
// A listener may invoke the same event again. The outermost invocation
// walks the list's one snapshot; a nested invocation walks a snapshot of
// its own, so the outer walk goes on over the entries it started with.

#include "EngineScriptingAPI/Events/BaseInvokableCall.h"

namespace ZuvevEngine::Events
{
    class InvokableCallList : public System::Object
    {
        VU2RID_CLASS(InvokableCallList, System::Object)
    public:
        using CallList = System::Collections::Generic::List<BaseInvokableCall*>;

        CallList* m_PersistentInvokables;
        CallList* m_RuntimeInvokables;
        CallList* m_ExecutingCalls;
        bool m_NeedsUpdate;
        // Invocations under way on this list (nested ones counted).
        int32_t m_InvokeDepth;

        void Ctor();
        void AddPersistentInvokableCall(BaseInvokableCall* call);
        void AddListener(BaseInvokableCall* call);
        // Every runtime entry whose Find answers true (all duplicates);
        // never a persistent one.
        void RemoveListener(System::Object* targetObj, System::Reflection::MethodInfo* method);
        void ClearPersistent();
        // Persistent entries first, in record order, then runtime ones in the
        // order added. A listener's exception ends the invocation.
        void Invoke(Vu2Rid::ArrayOf<System::Object*> parameters);
        bool IsInvoking() const { return m_InvokeDepth > 0; }

    private:
        void InvokeAll(CallList* calls, Vu2Rid::ArrayOf<System::Object*> parameters);
        void FillSnapshot(CallList* calls);
    };
}
