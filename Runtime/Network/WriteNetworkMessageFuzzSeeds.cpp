// Seeds of NetworkMessageFuzz, written into the corpus folder given: each
// engine message in the direction it travels (requests, client
// initialisation, state updates and initial states with and without time
// stamps, remote-call removal, relay messages) and the layer's remote-call
// frames of the batch procedures, network instantiation and destruction.
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Net/BitStream.h"
#include "Platform/Net/RakPeerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessageFuzzInput.h"

namespace
{
    using namespace NetworkMessageFuzzInput;

    bool WriteSeed(const std::string& folder, const std::string& name, uint8_t direction, const RakNet::BitStream& message)
    {
        std::vector<uint8_t> bytes(1, direction);
        bytes.insert(bytes.end(), message.GetData(), message.GetData() + message.GetNumberOfBytesUsed());
        FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && written;
    }

    // A state message of the scene view 1: ten floats of a transform at rest.
    RakNet::BitStream State(uint8_t id, bool timestamp, bool delta)
    {
        RakNet::BitStream stream;
        if (timestamp)
        {
            stream.Write((uint8_t)ID_TIMESTAMP);
            stream.Write((RakNet::Time)1234);
        }
        stream.Write(id);
        NetworkViewID view;
        view.SetSceneID(1);
        view.Write(stream);
        const float values[] = {0.5F, 0, 0, 0, 0, 0, 1, 1, 1, 1};
        for (float value : values)
        {
            if (delta)
                stream.WriteBit(value != 0.0F);
            if (!delta || value != 0.0F)
                stream.Write(value);
        }
        return stream;
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool written = true;

    RakNet::BitStream request;
    request.Write((uint8_t)ID_REQUEST_CLIENT_INIT);
    request.Write((int32_t)1);
    written = WriteSeed(folder, "request-init", kToServer, request) && written;

    RakNet::BitStream init;
    init.Write((uint8_t)ID_CLIENT_INIT);
    for (int32_t value : {1, 0, 1})
        init.Write(value);
    for (uint32_t value : {50u, 3u, 4u, 5u, 6u})
        init.Write(value);
    written = WriteSeed(folder, "client-init", kToClient, init) && written;

    for (uint8_t direction : {kToServer, kToClient})
    {
        const std::string side = direction == kToServer ? "-to-server" : "-to-client";
        written = WriteSeed(folder, "initial-state" + side, direction, State(ID_STATE_INITIAL, true, true)) && written;
        written = WriteSeed(folder, "state-update" + side, direction, State(ID_STATE_UPDATE, true, true)) && written;
        written = WriteSeed(folder, "unreliable-update" + side, direction, State(ID_STATE_UPDATE, false, false)) && written;
    }

    RakNet::BitStream remove;
    remove.Write((uint8_t)ID_REMOVE_RPCS);
    remove.Write((int32_t)-1);
    NetworkViewID view;
    view.SetAllocatedID(120);
    view.Write(remove);
    remove.Write(0xFFFFFFFFu);
    written = WriteSeed(folder, "remove-rpcs", kToServer, remove) && written;

    RakNet::BitStream relayed;
    relayed.Write((uint8_t)ID_PROXY_MESSAGE);
    const uint8_t client[] = {0xF5, 0xFE, 0xFF, 0xFC};
    relayed.Write(reinterpret_cast<const char*>(client), 4);
    relayed.Write((uint16_t)30000);
    relayed.Write((uint8_t)ID_REQUEST_CLIENT_INIT);
    relayed.Write((int32_t)1);
    relayed.Write((int32_t)1);
    written = WriteSeed(folder, "relayed-request", kToServer, relayed) && written;

    RakNet::BitStream registration;
    registration.Write((uint8_t)ID_PROXY_SERVER_INIT);
    registration.Write((int32_t)1);
    registration.Write((uint16_t)40000);
    written = WriteSeed(folder, "relay-registration", kToServer, registration) && written;

    RakNet::BitStream requestBatch;
    RakPeerInterface::WriteRPCFrame(requestBatch, "__RPCRequestViewIDBatch", nullptr, 0, nullptr);
    written = WriteSeed(folder, "request-batch", kToServer, requestBatch) && written;
    RakNet::BitStream batch;
    const uint8_t index[] = {0, 0, 0, 9};
    const RakNet::Time stamp = 99;
    RakPeerInterface::WriteRPCFrame(batch, "__RPCReceiveViewIDBatch", reinterpret_cast<const char*>(index), 32, &stamp);
    written = WriteSeed(folder, "receive-batch", kToClient, batch) && written;

    // An instantiation and a destruction with ids of the client's first batch (2: ids 100 to 149).
    RakNet::BitStream instantiation;
    for (uint32_t value : {0u, 1u, 2u, 3u, 4u})
        instantiation.Write(value);
    instantiation.Write(NetworkManager::kWholePrefab);
    for (float value : {1.0F, 2.0F, 3.0F, 0.0F, 0.0F, 0.0F, 1.0F})
        instantiation.Write(value);
    instantiation.Write(2u);
    NetworkViewID first, second;
    first.SetAllocatedID(100);
    second.SetAllocatedID(101);
    first.Write(instantiation);
    second.Write(instantiation);
    for (uint8_t direction : {kToServer, kToClient})
    {
        const std::string side = direction == kToServer ? "-to-server" : "-to-client";
        RakNet::BitStream instantiate, destroy, destroyArguments;
        RakPeerInterface::WriteRPCFrame(instantiate, NetworkManager::kNetworkInstantiateRPC, reinterpret_cast<const char*>(instantiation.GetData()),
                                        instantiation.GetNumberOfBitsUsed(), &stamp);
        written = WriteSeed(folder, "instantiate" + side, direction, instantiate) && written;
        first.Write(destroyArguments);
        RakPeerInterface::WriteRPCFrame(destroy, NetworkManager::kNetworkDestroyRPC, reinterpret_cast<const char*>(destroyArguments.GetData()),
                                        destroyArguments.GetNumberOfBitsUsed(), nullptr);
        written = WriteSeed(folder, "destroy" + side, direction, destroy) && written;
    }
    return written ? 0 : 1;
}
