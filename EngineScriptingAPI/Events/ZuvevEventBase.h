#pragma once
// ZuvevEngine.Events.ZuvevEventBase: the core every event type shares.
// Persistent listeners come from the stored records (m_PersistentCalls) and
// are rebuilt into entries on the first invocation after construction or
// after each deserialization; runtime listeners are added by script code and
// survive deserialization. Main thread only.

#include "EngineScriptingAPI/Events/InvokableCallList.h"
#include "EngineScriptingAPI/Events/PersistentCall.h"

namespace ZuvevEngine::Events
{
    class ZuvevEventBase : public System::Object
    {
        VU2RID_CLASS(ZuvevEventBase, System::Object)
    public:
        InvokableCallList* m_InvokableCallList;
        PersistentCallGroup* m_PersistentCalls;
        System::String* m_TypeName;
        bool m_CallsDirty;

        void Ctor();
        virtual void OnBeforeSerialize() {}
        // Empties the persistent entries until the next invocation rebuilds them.
        virtual void OnAfterDeserialize();

        // Method name and listener in, the listener's method for this event's
        // argument types out (or null).
        virtual System::Reflection::MethodInfo* FindMethod_Impl(System::String* name, System::Object* targetObj) = 0;
        // A new entry of this event's argument types over target and method.
        virtual BaseInvokableCall* GetDelegate(System::Object* target, System::Reflection::MethodInfo* theFunction) = 0;

        // The method a record names, searched with the record's mode.
        System::Reflection::MethodInfo* FindMethod(PersistentCall* call);
        System::Reflection::MethodInfo* FindMethod(System::String* name, System::Object* listener, PersistentListenerMode mode,
                                                   System::Type* argumentType);
        void DirtyPersistentCalls();
        void RebuildPersistentCallsIfNeeded();
        void AddCall(BaseInvokableCall* call);
        void RemoveListener(System::Object* targetObj, System::Reflection::MethodInfo* method);
        void Invoke(Vu2Rid::ArrayOf<System::Object*> parameters);
        // The runtime type's full name, a blank, and the full name again.
        System::String* ToString() override;

        // The first method called functionName of obj's class or a base (any
        // access, instance) whose parameters fit argumentTypes and agree with
        // them, position by position, in being primitive or not. Null when
        // none; obj null raises NullReferenceException.
        static System::Reflection::MethodInfo* GetValidMethodInfo(System::Object* obj, System::String* functionName,
                                                                  Vu2Rid::ArrayOf<System::Type*> argumentTypes);
        // A type by name: without an assembly part first in the engine
        // assembly, then anywhere; with one, in that assembly. Null when none.
        static System::Type* FindType(System::String* typeName);
    };
}
