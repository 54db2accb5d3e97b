// An event field of a script component, written by the data writer and read
// back through the field serializer: the records arrive under their current
// names, the event rebuilds on its first invocation and calls the stored
// listeners with their stored arguments.
#include <gtest/gtest.h>

#include <map>

#include "EngineScriptingAPI/Events/EventTestClasses.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Runtime/Misc/AssetUnloadingTestSupport.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/ScopedLocalIDTable.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/Testing/LogCapture.h"
#include "Tools/DataWriter/SerializedFileWriter.h"

namespace
{
    using ZuvevEngine::Events::PersistentCall;
    using ZuvevEngine::Events::PersistentListenerMode;
    using ZuvevEngine::Events::ZuvevEventCallState;
    using Strings = std::vector<std::string>;

    class StoredEvents : public AssetUnloadingTest::Fixture
    {
    protected:
        void SetUp() override
        {
            Fixture::SetUp();
            Vu2Rid::StartRuntimeForTests();
            EventTests::RegisterTestClasses();
            MonoManager& manager = Make<MonoManager>(116);
            manager.SetAssemblyNames({ZuvevEngine::kAssemblyName, "Assembly-EventTests.dll"});
            manager.AwakeFromLoad(kDefaultAwakeFromLoad);
            EventTests::Calls().clear();
        }

        MonoBehaviour& Holder(MonoScript& script)
        {
            MonoBehaviour& behaviour = Make<MonoBehaviour>(AssetUnloadingTest::kMonoBehaviour);
            behaviour.SetScript(PPtr<MonoScript>(&script));
            return behaviour;
        }

        static EventTests::Holder& FieldsOf(MonoBehaviour& behaviour) { return *static_cast<EventTests::Holder*>(behaviour.GetInstance()); }

        static PersistentCall* Record(EventTests::Holder& holder, const char* method, PersistentListenerMode mode, ZuvevEventCallState state)
        {
            auto* call = Vu2Rid::New<PersistentCall>();
            call->m_Target = &holder;
            call->m_MethodName = Vu2Rid::NewString(method);
            call->m_Mode = mode;
            call->m_CallState = state;
            holder.m_OnClick->m_PersistentCalls->m_Calls->Add(call);
            return call;
        }
    };
}

TEST_F(StoredEvents, AWrittenEventField_ReadsBack_RebuildsOnItsFirstInvocation_AndCallsItsListenersWithTheirArguments)
{
    MonoScript* script = CreateMonoScriptFromScriptingType(scripting_class_from_fullname("", "Game", "Holder"));
    ASSERT_NE(nullptr, script);
    m_Objects.push_back(script->GetInstanceID());

    MonoBehaviour& written = Holder(*script);
    EventTests::Holder& fields = FieldsOf(written);
    fields.m_Name = Vu2Rid::NewString("holder");
    fields.m_OnClick = Vu2Rid::New<ZuvevEngine::Events::ZuvevEvent<>>();
    fields.m_OnClick->m_TypeName = Vu2Rid::NewString("stale");
    Record(fields, "OnInt", PersistentListenerMode::IntArgument, ZuvevEventCallState::RuntimeOnly)->m_Arguments->m_IntArgument = 7;
    Record(fields, "OnString", PersistentListenerMode::StringArgument, ZuvevEventCallState::EditorAndRuntime)->m_Arguments->m_StringArgument =
        Vu2Rid::NewString("stored");
    Record(fields, "OnVoid", PersistentListenerMode::NoArgument, ZuvevEventCallState::Off);
    ZuvevEngine::Events::ArgumentCache* object =
        Record(fields, "OnObject", PersistentListenerMode::ObjectArgument, ZuvevEventCallState::RuntimeOnly)->m_Arguments;
    object->m_ObjectArgument = &fields;
    object->m_ObjectArgumentAssemblyTypeName =
        Vu2Rid::NewString("Game.Holder, Assembly-EventTests, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");

    SerializedFileWriter writer(15);
    writer.AddObject(*script, 1);
    writer.AddObject(written, 2);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToMemory(bytes)) << writer.GetError();
    SerializedFilePtr file;
    ASSERT_EQ(0, OpenSerializedFileInMemory(bytes, file));

    MonoBehaviour& read = Holder(*script);
    {
        ScopedLocalIDTable table(std::map<int64_t, int>{{1, script->GetInstanceID()}, {2, read.GetInstanceID()}});
        LogCapture log;
        bool changed = true;
        file->ReadObject(2, kCreateObjectDefault, true, nullptr, &changed, read);
        EXPECT_TRUE(log.Entries().empty()) << log.Text();
    }
    EventTests::Holder& loaded = FieldsOf(read);
    ASSERT_NE(nullptr, loaded.m_OnClick);
    ASSERT_NE(fields.m_OnClick, loaded.m_OnClick);
    EXPECT_EQ("holder", EventTests::Text(&loaded));
    // The deserialization callbacks ran: the type name is the event's own again, the argument type name is tidied.
    EXPECT_EQ(Vu2Rid::ToUTF8(loaded.m_OnClick->GetType()->get_AssemblyQualifiedName()), Vu2Rid::ToUTF8(loaded.m_OnClick->m_TypeName));
    ASSERT_EQ(4, loaded.m_OnClick->m_PersistentCalls->m_Calls->get_Count());
    PersistentCall* first = loaded.m_OnClick->m_PersistentCalls->m_Calls->get_Item(0);
    EXPECT_TRUE(first->m_Target == ZuvevEngine::ObjectRef<ZuvevEngine::Object>(&loaded));
    EXPECT_EQ("Game.Holder, Assembly-EventTests",
              Vu2Rid::ToUTF8(loaded.m_OnClick->m_PersistentCalls->m_Calls->get_Item(3)->m_Arguments->m_ObjectArgumentAssemblyTypeName));
    EXPECT_TRUE(loaded.m_OnClick->m_CallsDirty);

    loaded.m_OnClick->Invoke();
    EXPECT_FALSE(loaded.m_OnClick->m_CallsDirty);
    EXPECT_EQ((Strings{"holder.OnInt(7)", "holder.OnString(stored)", "holder.OnObject(holder)"}), EventTests::Calls());
}
