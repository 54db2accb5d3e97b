// Any bytes as a message of the master server through the client's
// ProcessPacket, the host-list table reader included: heard by a registered
// game server or by a client whose query is pending. Nothing may fail
// unsafely. A redirect's addresses are kept on the loopback (its ports stay
// as the input has them), so that no connection the messages start leaves
// this machine; between inputs the client goes back to its starting state.
#include <cstdlib>
#include <vector>

#include "Platform/Net/BitStream.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Network/MasterServerFuzzInput.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/SceneManager/SceneManager.h"

namespace
{
    NetworkManager* gServer = nullptr;
    NetworkManager* gClient = nullptr;
    MasterServerInterface* gMasterServer = nullptr;
    SystemAddress gMasterServerAddress;
    time_t gNow = 1000000;

    bool SwallowLogEntry(LogType, const char*, va_list) { return false; }
    time_t FuzzClock() { return gNow; }

    template<class T>
    T* Produce()
    {
        T* object = static_cast<T*>(Object::Produce(T::GetClassIDStatic(), 0, kMemManager, kCreateObjectDefault));
        if (object == nullptr)
            abort();
        return object;
    }

    void Deliver(std::vector<uint8_t>& bytes)
    {
        Packet packet;
        packet.systemAddress = gMasterServerAddress;
        packet.guid.g = 9;
        packet.data = bytes.data();
        packet.length = (uint32_t)bytes.size();
        packet.bitSize = packet.length * 8;
        gMasterServer->ProcessPacket(&packet);
    }

    // The bytes of 201 after its id: the inverted IPv4 words of the master
    // server (at 1) and of the facilitator (at 7), each before its port.
    void KeepRedirectOnTheLoopback(std::vector<uint8_t>& bytes)
    {
        if (bytes.empty() || bytes[0] != MasterServerInterface::kRedirect)
            return;
        const uint8_t invertedLoopback[4] = {(uint8_t)~127u, (uint8_t)~0u, (uint8_t)~0u, (uint8_t)~1u};
        for (size_t at : {(size_t)1, (size_t)7})
            for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i)
                bytes[at + i] = invertedLoopback[i];
    }

    // Back to the starting state: nothing pending or registered, the
    // address on the loopback, then the side's own state.
    void Prepare(bool toClient)
    {
        SetManagerPtrInContext(ManagerContext::kNetworkManager, toClient ? gClient : gServer);
        gMasterServer->SetMasterServerAddress(gMasterServerAddress);
        std::vector<uint8_t> failed = {ID_CONNECTION_ATTEMPT_FAILED};
        Deliver(failed);
        gMasterServer->UnregisterHost();
        gMasterServer->ClearHostList();
        gNow += 100;
        if (toClient)
            gMasterServer->QueryHostList("race");
        else
            gMasterServer->RegisterHost("race", "Egg race", "fast roads");
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    SetLogEntryHandler(SwallowLogEntry);
    RegisterPlayerStandIns();
    InitializeSceneClasses();
    gMasterServerAddress.SetBinaryAddress(MasterServerFuzzInput::kMasterServerAddress);
    gMasterServerAddress.port = MasterServerFuzzInput::kMasterServerPort;
    gServer = Produce<NetworkManager>();
    gServer->Reset();
    gServer->SetDebugLevel(2);
    if (!gServer->InitializeServer(4, 0, "127.0.0.1"))
        abort();
    gClient = Produce<NetworkManager>();
    gClient->Reset();
    gClient->SetDebugLevel(2);
    gMasterServer = Produce<MasterServerInterface>();
    gMasterServer->SetWallClock(&FuzzClock);
    SetManagerPtrInContext(ManagerContext::kMasterServerInterface, gMasterServer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const bool toClient = (data[0] & 1) == MasterServerFuzzInput::kToClient;
    Prepare(toClient);
    std::vector<uint8_t> message(data + 1, data + size);
    KeepRedirectOnTheLoopback(message);
    Deliver(message);
    return 0;
}
