// Received script remote calls: 10,000 payloads (the view id, the mode, an
// int, a float, a vector) from a connected client, each through the handler
// the networking layer calls (NetworkViewRPCCallScript: the view looked up,
// the group checked, the method found on the view's script, the arguments
// rebuilt, the method invoked), against the same payloads read with the
// packer and the method invoked through one ScriptingInvocation each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Networking/RPC.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/ScriptObjectsBenchmarkSupport.h"
#include "Platform/Net/BitStream.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewRPC.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace ScriptRPCBench
{
    class Turret : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(Turret, ZuvevEngine::MonoBehaviour)
    public:
        void Aim(int32_t shots, float speed, ZuvevEngine::Vector3 at) { s_Sum += shots + speed + at.x + at.y + at.z; }
        static inline double s_Sum = 0.0;
    };

    void RegisterImage()
    {
        Vu2RidImage* image = Vu2Rid::RegisterImage("ScriptRPCBench.dll");
        Vu2Rid::RegisterClass<Turret>(image, "ScriptRPCBench", "Turret");
    }
}
VU2RID_DESCRIBE(ScriptRPCBench::Turret) { VU2RID_METHOD(Aim).Attribute<ZuvevEngine::RPC>(); }

namespace
{
    constexpr int kCalls = 10000;

    // A server with one client (a record only: nothing is sent), a view with
    // the script, and the calls' payloads, once per process.
    struct ReceiveBench
    {
        NetworkManager* server = nullptr;
        SystemAddress client;
        MonoBehaviour* turret = nullptr;
        std::vector<RakNet::BitStream> payloads;

        ReceiveBench()
        {
            Vu2Rid::QueueImageRegistration(&ScriptRPCBench::RegisterImage);
            EngineScriptingAPIBench::StartEngineAssemblyOnce({"ScriptRPCBench.dll"});
            server = static_cast<NetworkManager*>(Object::Produce(NetworkManager::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
            SetManagerPtrInContext(ManagerContext::kNetworkManager, server);
            server->Reset();
            if (!server->InitializeServer(4, 0, "127.0.0.1"))
                std::abort();
            client.SetBinaryAddress("10.2.0.1");
            client.port = 31000;
            std::vector<uint8_t> request = {ID_REQUEST_CLIENT_INIT, 0, 0, 0, 1};
            Packet packet;
            packet.systemAddress = client;
            packet.data = request.data();
            packet.length = (uint32_t)request.size();
            packet.bitSize = packet.length * 8;
            server->HandlePacket(&packet);
            if (server->GetConnectionCount() != 1)
                std::abort();

            Zuvev::GameObject& object = CreateGameObject("Turret", "Transform", "NetworkView", nullptr);
            NetworkViewID id;
            id.SetSceneID(1);
            static_cast<NetworkView*>(object.QueryComponentImplementation(NetworkView::GetClassIDStatic()))->SetViewID(id);
            reinterpret_cast<ZuvevEngine::GameObject*>(Scripting::ScriptingWrapperFor(&object))->AddComponent<ScriptRPCBench::Turret>();
            turret = static_cast<MonoBehaviour*>(object.GetComponentPtrAtIndex(2));
            NetworkManager::RegisterScriptRPC("Aim", &NetworkViewRPCCallScript);

            payloads.resize(kCalls);
            for (int i = 0; i < kCalls; ++i)
            {
                RakNet::BitStream& bits = payloads[i];
                id.Write(bits);
                const uint8_t mode = 0;
                bits.WriteBits(&mode, 3);
                bits.Write((int32_t)i);
                bits.Write(0.5F * (float)i);
                for (float value : {1.0F, 2.0F, (float)i})
                    bits.Write(value);
            }
        }
    };

    ReceiveBench& Bench()
    {
        static ReceiveBench s_Bench;
        return s_Bench;
    }
}

static void BM_ScriptRPCReceive(benchmark::State& state)
{
    ReceiveBench& bench = Bench();
    RPCParameters parameters;
    parameters.sender = bench.client;
    parameters.recipient = &bench.server->GetPeer();
    parameters.functionName = "Aim";
    parameters.remoteTimestamp = 2500;
    ScriptRPCBench::Turret::s_Sum = 0.0;
    for (auto _ : state)
        for (const RakNet::BitStream& payload : bench.payloads)
        {
            parameters.input = payload.GetData();
            parameters.numberOfBitsOfData = payload.GetNumberOfBitsUsed();
            NetworkViewRPCCallScript(&parameters);
        }
    if (ScriptRPCBench::Turret::s_Sum == 0.0)
        state.SkipWithError("the script method was not called");
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_ScriptRPCReceive);

static void BM_ScriptRPCReceive_Baseline(benchmark::State& state)
{
    ReceiveBench& bench = Bench();
    const ScriptingMethodVu2Rid method = bench.turret->FindMethod("Aim");
    const ScriptingObjectPtr instance = bench.turret->GetInstance();
    ScriptRPCBench::Turret::s_Sum = 0.0;
    for (auto _ : state)
        for (const RakNet::BitStream& payload : bench.payloads)
        {
            RakNet::BitStream stream(payload.GetData(), payload.GetNumberOfBytesUsed());
            BitstreamPacker packer(stream, true);
            NetworkViewID id = NetworkViewID::GetUnassigned();
            packer.Serialize(id);
            uint8_t mode = 0;
            stream.ReadBits(&mode, 3);
            unsigned int shots = 0;
            float speed = 0.0F;
            Vector3f at(0.0F, 0.0F, 0.0F);
            packer.Serialize(shots);
            packer.Serialize(speed, 0.0F);
            packer.Serialize(at, 0.0F);
            ScriptingInvocation invocation(method);
            invocation.object = instance;
            invocation.Arguments().AddInt((int32_t)shots);
            invocation.Arguments().AddFloat(speed);
            invocation.Arguments().AddStruct(&at);
            ScriptingExceptionPtr exception = nullptr;
            benchmark::DoNotOptimize(invocation.Invoke(&exception, false));
        }
    if (ScriptRPCBench::Turret::s_Sum == 0.0)
        state.SkipWithError("the script method was not called");
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_ScriptRPCReceive_Baseline);
