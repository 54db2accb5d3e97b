// Any bytes as remote calls from a connected client to a server manager:
// script calls to a view whose scripts take every argument form (arrays,
// strings, the message info, a coroutine), network instantiations of a
// prefab of two views with the same scripts, and network destructions, each
// framed as the networking layer frames a call with a time stamp and handed
// to the server peer's HandleRPCPacket (input form: NetworkRPCFuzzInput.h).
// Nothing may fail unsafely; after each input the clones go, the call buffer
// empties and the fixture is made whole again.
#include <cstdlib>
#include <vector>

#include "EngineScriptingAPI/Coroutines/Coroutine.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Networking/NetworkMessageInfo.h"
#include "EngineScriptingAPI/Networking/NetworkPlayer.h"
#include "EngineScriptingAPI/Networking/NetworkViewID.h"
#include "EngineScriptingAPI/Networking/RPC.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/ZuvevEngineAssembly.h"
#include "Platform/ManagedRuntime/Vu2RidTesting.h"
#include "Platform/Net/BitStream.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameManagers/DelayedCallManager.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkRPCFuzzInput.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Scripting/Backend/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace Script = ZuvevEngine;

namespace NetworkRPCFuzz
{
    // Every argument form a script remote call may take; the bodies touch the values.
    class Receiver : public Script::MonoBehaviour
    {
        VU2RID_CLASS(Receiver, Script::MonoBehaviour)
    public:
        void Scalars(bool, int32_t, float, System::String* text, Script::NetworkPlayer, Script::NetworkViewID, Script::Vector3, Script::Quaternion,
                     Script::NetworkMessageInfo)
        {
            m_Seen += text != nullptr ? 1 : 0;
        }
        void Arrays(Vu2Rid::ArrayOf<bool> flags, Vu2Rid::ArrayOf<uint8_t> bytes, Vu2Rid::ArrayOf<int32_t> ints, Vu2Rid::ArrayOf<float> floats,
                    Vu2Rid::ArrayOf<Script::NetworkPlayer> players, Vu2Rid::ArrayOf<Script::NetworkViewID> views,
                    Vu2Rid::ArrayOf<Script::Vector3> points, Vu2Rid::ArrayOf<Script::Quaternion> turns)
        {
            m_Seen += (int)(flags.Length() + bytes.Length() + ints.Length() + floats.Length() + players.Length() + views.Length() + points.Length() +
                            turns.Length());
        }
        void Told(Script::NetworkMessageInfo info) { m_Seen += info.m_Sender.index; }
        System::Collections::IEnumerator* Spin(int32_t turns)
        {
            m_Seen += turns;
            co_yield nullptr;
        }
        void OnNetworkInstantiate(Script::NetworkMessageInfo info) { m_Seen += info.m_Sender.index; }

        int m_Seen = 0;
    };
    // A second script: the same names with other parameters, one without the attribute.
    class Fallback : public Script::MonoBehaviour
    {
        VU2RID_CLASS(Fallback, Script::MonoBehaviour)
    public:
        void Scalars(int32_t value) { m_Seen += value; }
        void Told() { ++m_Seen; }
        int m_Seen = 0;
    };

    void RegisterImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("NetworkRPCFuzz.dll");
        Vu2Rid::RegisterClass<Receiver>(image, "NetworkRPCFuzz", "Receiver");
        Vu2Rid::RegisterClass<Fallback>(image, "NetworkRPCFuzz", "Fallback");
    }
}
VU2RID_DESCRIBE(NetworkRPCFuzz::Receiver)
{
    VU2RID_METHOD(Scalars).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Arrays).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Told).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Spin).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(OnNetworkInstantiate);
}
VU2RID_DESCRIBE(NetworkRPCFuzz::Fallback)
{
    VU2RID_METHOD(Scalars).Attribute<ZuvevEngine::RPC>();
    VU2RID_METHOD(Told);
}

// The managed runtime's collector (Platform/ManagedRuntime).
extern "C" void vu2rid_gc_expose_heap_to_leak_check(bool expose);

namespace
{
    using namespace NetworkRPCFuzzInput;

    NetworkManager* gServer = nullptr;
    SystemAddress gClientAddress;
    // The fixture's game objects: the target view's and the prefab's root and child.
    int gFixture[3] = {0, 0, 0};

    bool SwallowLogEntry(LogType, const char*, va_list) { return false; }

    NetworkView* ViewOf(Zuvev::GameObject& object)
    {
        return static_cast<NetworkView*>(object.QueryComponentImplementation(NetworkView::GetClassIDStatic()));
    }

    Zuvev::GameObject& MakeViewed(const char* name, uint32_t sceneID, bool scripts)
    {
        Zuvev::GameObject& object = CreateGameObject(name, "Transform", "NetworkView", nullptr);
        NetworkViewID id;
        id.SetSceneID(sceneID);
        ViewOf(object)->SetViewID(id);
        if (scripts)
        {
            Script::GameObject* wrapper = reinterpret_cast<Script::GameObject*>(Scripting::ScriptingWrapperFor(&object));
            wrapper->AddComponent<NetworkRPCFuzz::Receiver>();
            wrapper->AddComponent<NetworkRPCFuzz::Fallback>();
        }
        return object;
    }

    // The target view and the prefab, made again when an input took one.
    void MakeFixture()
    {
        if (Object::IDToPointer(gFixture[0]) == nullptr)
            gFixture[0] = MakeViewed("Target", kTargetView, true).GetInstanceID();
        if (Object::IDToPointer(gFixture[1]) != nullptr && Object::IDToPointer(gFixture[2]) != nullptr)
            return;
        for (int i : {1, 2})
            if (Object* left = Object::IDToPointer(gFixture[i]))
                DestroyObjectHighLevel(left);
        Zuvev::GameObject& prefab = MakeViewed("Prefab", kPrefabViews[0], true);
        Zuvev::GameObject& child = MakeViewed("PrefabChild", kPrefabViews[1], false);
        child.GetComponentTransform().SetParent(&prefab.GetComponentTransform());
        gFixture[1] = prefab.GetInstanceID();
        gFixture[2] = child.GetInstanceID();
        ZuvevGUID guid;
        for (int i = 0; i < 4; ++i)
            guid.data[i] = kPrefabGUID[i];
        gServer->GetAssetToPrefab()[guid] = PPtr<Zuvev::GameObject>(&prefab);
        gServer->AwakeFromLoad(kDefaultAwakeFromLoad);
    }

    void Connect()
    {
        if (!gServer->IsServer() && !gServer->InitializeServer(4, 0, "127.0.0.1"))
            abort();
        if (gServer->GetConnectionCount() == 0)
        {
            std::vector<uint8_t> request = {ID_REQUEST_CLIENT_INIT, 0, 0, 0, 1};
            Packet packet;
            packet.systemAddress = gClientAddress;
            packet.data = request.data();
            packet.length = (uint32_t)request.size();
            packet.bitSize = packet.length * 8;
            gServer->HandlePacket(&packet);
        }
        if (gServer->GetConnectionCount() != 1)
            abort();
    }

    // Every clone an input made: views outside the fixture.
    void DestroyClones()
    {
        dynamic_array<Object*> views(kMemTempAlloc);
        Object::FindObjectsOfType(NetworkView::GetClassIDStatic(), views);
        std::vector<int> clones;
        for (Object* view : views)
        {
            Zuvev::GameObject* object = static_cast<NetworkView*>(view)->GetGameObjectPtr();
            if (object == nullptr)
                continue;
            const int id = object->GetInstanceID();
            if (id != gFixture[0] && id != gFixture[1] && id != gFixture[2])
                clones.push_back(id);
        }
        for (int id : clones)
            if (Object* clone = Object::IDToPointer(id))
                DestroyObjectHighLevel(clone);
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    RegisterPlayerStandIns();
    InitializeSceneClasses();
    Vu2Rid::QueueImageRegistration(&NetworkRPCFuzz::RegisterImage);
    Vu2Rid::StartRuntimeForTests();
    RegisterAllInternalCalls();
    MonoManager* scripts = static_cast<MonoManager*>(Object::Produce(MonoManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
    Object* delayed = Object::Produce(DelayedCallManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault);
    Object* time = Object::Produce(TimeManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault);
    gServer = static_cast<NetworkManager*>(Object::Produce(NetworkManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
    if (scripts == nullptr || delayed == nullptr || time == nullptr || gServer == nullptr)
        abort();
    SetManagerPtrInContext(ManagerContext::kTimeManager, time);
    SetManagerPtrInContext(ManagerContext::kMonoManager, scripts);
    SetManagerPtrInContext(ManagerContext::kDelayedCallManager, delayed);
    SetManagerPtrInContext(ManagerContext::kNetworkManager, gServer);
    scripts->SetAssemblyNames({ZuvevEngine::kAssemblyName, "NetworkRPCFuzz.dll"});
    scripts->AwakeFromLoad(kDefaultAwakeFromLoad);
    gServer->Reset();
    gServer->SetDebugLevel(2);
    gClientAddress.SetBinaryAddress(kClientAddress);
    gClientAddress.port = kPort;
    Connect();
    MakeFixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    while (at + 2 <= size)
    {
        const uint8_t selector = data[at];
        const size_t length = data[at + 1] < size - at - 2 ? data[at + 1] : size - at - 2;
        const uint8_t* arguments = data + at + 2;
        at += 2 + length;
        const uint32_t dropped = selector >> 5;
        const uint32_t bits = length * 8 > dropped ? (uint32_t)(length * 8 - dropped) : 0;
        RakNet::BitStream frame;
        const RakNet::Time timestamp = kTimestamp;
        RakPeerInterface::WriteRPCFrame(frame, kProcedures[(selector & 7) % kProcedureCount], reinterpret_cast<const char*>(arguments), bits,
                                        &timestamp);
        gServer->GetPeer().HandleRPCPacket(frame.GetData(), frame.GetNumberOfBytesUsed(), gClientAddress);
        GetDelayedCallManager().Update(DelayedCallManager::kRunInFrame);
    }
    GetDelayedCallManager().ClearAll();
    DestroyClones();
    gServer->RemoveRPCs(-1, NetworkViewID::GetUnassigned(), 0xFFFFFFFFu);
    Connect();
    MakeFixture();
    // Strings and arrays the calls made are garbage now: a full collection
    // frees them, the objects still live are exposed to the leak check.
    vu2rid_gc_expose_heap_to_leak_check(false);
    vu2rid_gc_expose_heap_to_leak_check(true);
    return 0;
}
