#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ScriptFieldsFuzzClasses.h"

#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Runtime/GameManagers/GameManagerBenchmarkSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCommandQueue.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

VU2RID_DESCRIBE(FieldFuzz::Pair)
{
    VU2RID_FIELD(count);
    VU2RID_FIELD(item);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(FieldFuzz::Node)
{
    VU2RID_FIELD(m_Value);
    VU2RID_FIELD(m_Text);
    VU2RID_FIELD(m_Values);
    VU2RID_VIRTUAL(OnBeforeSerialize);
    VU2RID_VIRTUAL(OnAfterDeserialize);
    c.Implements<ZuvevEngine::ISerializationCallbackReceiver>();
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(FieldFuzz::Marker) { c.Flags(kVu2RidTypeSerializable); }
VU2RID_DESCRIBE(FieldFuzz::Row)
{
    VU2RID_FIELD(m_Markers);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(FieldFuzz::Link)
{
    VU2RID_FIELD(m_Depth);
    VU2RID_FIELD(m_Next);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(FieldFuzz::Chain)
{
    VU2RID_FIELD(m_Links);
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(FieldFuzz::Everything)
{
    VU2RID_FIELD(m_Bool); VU2RID_FIELD(m_Char); VU2RID_FIELD(m_Short); VU2RID_FIELD(m_Int); VU2RID_FIELD(m_Long);
    VU2RID_FIELD(m_Float); VU2RID_FIELD(m_Double); VU2RID_FIELD(m_String); VU2RID_FIELD(m_Vector2); VU2RID_FIELD(m_Vector3);
    VU2RID_FIELD(m_Rotation); VU2RID_FIELD(m_Rect); VU2RID_FIELD(m_Matrix); VU2RID_FIELD(m_Bounds); VU2RID_FIELD(m_Color);
    VU2RID_FIELD(m_Color32); VU2RID_FIELD(m_Mask); VU2RID_FIELD(m_Reference); VU2RID_FIELD(m_Curve); VU2RID_FIELD(m_Gradient);
    VU2RID_FIELD(m_Offset); VU2RID_FIELD(m_Node); VU2RID_FIELD(m_Pair); VU2RID_FIELD(m_Chain); VU2RID_FIELD(m_Bools);
    VU2RID_FIELD(m_Bytes); VU2RID_FIELD(m_Shorts); VU2RID_FIELD(m_Ints); VU2RID_FIELD(m_Doubles); VU2RID_FIELD(m_Strings);
    VU2RID_FIELD(m_Vectors); VU2RID_FIELD(m_Colors); VU2RID_FIELD(m_References); VU2RID_FIELD(m_Curves); VU2RID_FIELD(m_Nodes);
    VU2RID_FIELD(m_Pairs); VU2RID_FIELD(m_Rows); VU2RID_FIELD(m_IntList); VU2RID_FIELD(m_NodeList);
    VU2RID_FIELD(m_Transform); VU2RID_FIELD(m_Other); VU2RID_FIELD(m_Transforms); VU2RID_FIELD(m_Others);
}
VU2RID_DESCRIBE(FieldFuzz::Older)
{
    VU2RID_FIELD(m_Int); VU2RID_FIELD(m_Float); VU2RID_FIELD(m_Reference); VU2RID_FIELD(m_Doubles); VU2RID_FIELD(m_Strings);
    VU2RID_FIELD(m_Vectors); VU2RID_FIELD(m_Bool); VU2RID_FIELD(m_Nodes); VU2RID_FIELD(m_Long); VU2RID_FIELD(m_Rows);
    VU2RID_FIELD(m_Color);
}

namespace FieldFuzz
{
    namespace
    {
        constexpr int kFirstTargetID = 900002;

        void RegisterFuzzImage()
        {
            using Vu2Rid::RegisterClass;
            using Vu2Rid::ClassOf;
            Vu2RidImage* image = Vu2Rid::RegisterImage("Assembly-FieldFuzz.dll");
            const char* ns = "FieldFuzz";
            Vu2Rid::RegisterValueType<Pair>(image, ns, "Pair");
            RegisterClass<Node>(image, ns, "Node");
            RegisterClass<Marker>(image, ns, "Marker");
            RegisterClass<Row>(image, ns, "Row");
            RegisterClass<Link>(image, ns, "Link");
            RegisterClass<Chain>(image, ns, "Chain");
            Vu2Rid::RegisterGenericInstanceOnce<List<int32_t> >(Vu2Rid::ListDefinition(), {ClassOf<int32_t>()});
            Vu2Rid::RegisterGenericInstanceOnce<List<Node*> >(Vu2Rid::ListDefinition(), {ClassOf<Node>()});
            RegisterClass<Everything>(image, ns, "Everything");
            RegisterClass<Older>(image, ns, "Older");
        }
    }

    const Classes& StartRuntime()
    {
        static const Classes s_Classes = [] {
            Vu2Rid::QueueImageRegistration(RegisterFuzzImage);
            Vu2Rid::StartRuntimeForTests();
            RegisterAllInternalCalls();
            MonoManager* manager = ProduceManager<MonoManager>();
            SetManagerPtrInContext(ManagerContext::kMonoManager, manager);
            manager->SetAssemblyNames({"ZuvevEngine.dll", "Assembly-FieldFuzz.dll"});
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
            Classes classes;
            classes.everything = scripting_class_from_fullname("", "FieldFuzz", "Everything");
            classes.older = scripting_class_from_fullname("", "FieldFuzz", "Older");
            classes.everythingCache = CreateMonoScriptCache("FieldFuzz.Everything", classes.everything, 0, nullptr);
            classes.olderCache = CreateMonoScriptCache("FieldFuzz.Older", classes.older, 0, nullptr);
            const ScriptingClassPtr targetClasses[Classes::kTargetCount] = {Vu2Rid::ClassOf<ZuvevEngine::Transform>(), classes.everything,
                                                                            GetCoreScriptingClasses().object};
            for (int i = 0; i < Classes::kTargetCount; ++i)
            {
                Object* engine = Object::Produce(18, kFirstTargetID + 2 * i, kMemBaseObject, kCreateObjectDefault);
                ScriptingObjectPtr wrapper = scripting_object_new(targetClasses[i]);
                Scripting::SetCachedPtrOnScriptingWrapper(wrapper, engine);
                Scripting::SetInstanceIDOnScriptingWrapper(wrapper, engine->GetInstanceID());
                engine->SetCachedScriptingObject(wrapper);
                scripting_gchandle_new(wrapper);
                classes.targetIDs[i] = engine->GetInstanceID();
                classes.targets[i] = wrapper;
            }
            return classes;
        }();
        return s_Classes;
    }

    template<class TF>
    void StoredFields::Transfer(TF& transfer)
    {
        TransferScriptingObject(transfer, object, klass, cache);
    }
    template void StoredFields::Transfer<StreamedBinaryWrite<false> >(StreamedBinaryWrite<false>&);
    template void StoredFields::Transfer<ProxyTransfer>(ProxyTransfer&);
}
