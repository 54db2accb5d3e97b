#pragma once
// The persistent listeners of an event as they are stored in data: the
// group of records, each record (target, method name, argument mode,
// stored argument, on/off state) and the stored argument. The field
// serializer fills them from data files; the event turns valid records into
// callable entries on its first invocation after construction or after a
// deserialization (ZuvevEventBase::RebuildPersistentCallsIfNeeded).

#include "EngineScriptingAPI/Events/BaseInvokableCall.h"
#include "EngineScriptingAPI/Objects/Object.h"

namespace ZuvevEngine::Events
{
    class InvokableCallList;
    class ZuvevEventBase;

    // Which parameters the listener method takes and where its argument comes from.
    enum class PersistentListenerMode : int32_t
    {
        FromEvent = 0,        // the event's own argument types
        NoArgument = 1,
        ObjectArgument = 2,   // one engine object, of the stored type name
        IntArgument = 3,
        FloatArgument = 4,
        StringArgument = 5,
        BoolArgument = 6,
    };

    // Off (0) switches a listener off; the player runs the other two alike.
    enum class ZuvevEventCallState : int32_t
    {
        Off = 0,
        EditorAndRuntime = 1,
        RuntimeOnly = 2,
    };

    class ArgumentCache : public System::Object
    {
        VU2RID_CLASS(ArgumentCache, System::Object)
    public:
        ObjectRef<ZuvevEngine::Object> m_ObjectArgument;
        System::String* m_ObjectArgumentAssemblyTypeName;
        int32_t m_IntArgument;
        float m_FloatArgument;
        System::String* m_StringArgument;
        bool m_BoolArgument;

        ZuvevEngine::Object* get_zuvevObjectArgument() { return m_ObjectArgument.Get(); }
        System::String* get_zuvevObjectArgumentAssemblyTypeName() { return m_ObjectArgumentAssemblyTypeName; }
        int32_t get_intArgument() { return m_IntArgument; }
        float get_floatArgument() { return m_FloatArgument; }
        System::String* get_stringArgument() { return m_StringArgument; }
        bool get_boolArgument() { return m_BoolArgument; }

        // Drops the version, culture and public-key-token parts of a full
        // assembly-qualified type name, leaving "Namespace.Name, Assembly".
        void TidyAssemblyTypeName();
        void OnBeforeSerialize() { TidyAssemblyTypeName(); }
        void OnAfterDeserialize() { TidyAssemblyTypeName(); }
    };

    class PersistentCall : public System::Object
    {
        VU2RID_CLASS(PersistentCall, System::Object)
    public:
        ObjectRef<ZuvevEngine::Object> m_Target;
        System::String* m_MethodName;
        PersistentListenerMode m_Mode;
        ArgumentCache* m_Arguments;
        ZuvevEventCallState m_CallState;

        void Ctor();
        ZuvevEngine::Object* get_target() { return m_Target.Get(); }
        System::String* get_methodName() { return m_MethodName; }
        PersistentListenerMode get_mode() { return m_Mode; }
        ArgumentCache* get_arguments() { return m_Arguments; }

        // A live target and a method name.
        bool IsValid();
        // The entry this record makes for the event, or null (switched off,
        // no such method, an unknown mode). A record of an argument mode
        // without its argument cache raises NullReferenceException.
        BaseInvokableCall* GetRuntimeCall(ZuvevEventBase* theEvent);
        // A cached call over the stored object, typed by the stored type name
        // (ZuvevEngine.Object when empty or unknown); an object not of that
        // type is passed as null. The entry's class is that of the nearest
        // registered engine-object class at or above the type that the
        // method's parameter takes (RegisterObjectArgumentCalls); without
        // one there is no entry.
        static BaseInvokableCall* GetObjectCall(ZuvevEngine::Object* target, System::Reflection::MethodInfo* method,
                                                ArgumentCache* arguments);
    };

    class PersistentCallGroup : public System::Object
    {
        VU2RID_CLASS(PersistentCallGroup, System::Object)
    public:
        System::Collections::Generic::List<PersistentCall*>* m_Calls;

        void Ctor();
        // Appends the entry of every valid record, in record order, to the
        // list's persistent entries (which the caller has emptied).
        void Initialize(InvokableCallList* invokableList, ZuvevEventBase* owner);
    };
}
