#pragma once
// The batches of allocated view ids: on a server which player owns each
// batch, on a client the batches this peer received and may hand out. Batch b
// covers the ids b × batch size to b × batch size + batch size - 1. A member
// of the network manager; main thread.

#include <cstdint>
#include <vector>

#include "Runtime/Network/NetworkViewID.h"

class NetworkViewIDAllocator
{
public:
    // A player holds at most this many batches at a time; more are refused,
    // so that a peer cannot make the server grow without bound.
    static constexpr int kMaxBatchesPerPlayer = 8;

    struct AvailableBatch
    {
        uint32_t firstID;
        uint32_t idCount;
    };

    NetworkViewIDAllocator();

    void Clear(uint32_t batchSize, uint32_t minimumAvailable, int serverPlayer, int localPlayer);

    // Server: a new batch for the player; its index, or -1 (with the error
    // logged) when a client already holds kMaxBatchesPerPlayer or the ids
    // would pass what a view id carries. The server itself has no limit.
    int AllocateBatch(int playerID);
    // Server: a new batch of its own to hand ids out from; false when the
    // batch size is 0 or AllocateBatch refuses (logged).
    bool AllocateOwnBatchOnServer();
    // Server: a player who left holds nothing any more (the indices stay used).
    void ReleaseBatchesOf(int playerID);
    int CountBatchesOf(int playerID) const;

    // The player an id belongs to: a scene id the server's; an allocated id,
    // on a client its own when the batch is among those it received and the
    // server's otherwise, on a server the batch's owner or -1.
    int FindOwner(const NetworkViewID& viewID) const;

    // Client: a batch the server handed this peer; false (nothing kept) for
    // an index whose ids no view id carries.
    bool FeedAvailableBatchOnClient(uint32_t batchIndex);

    // The next id of the batches this peer may hand out, in order; the empty
    // id when none is left.
    NetworkViewID AllocateViewID();
    uint32_t CountAvailableIDs() const;

    uint32_t GetBatchSize() const { return m_BatchSize; }
    uint32_t GetMinAvailable() const { return m_MinAvailable; }
    int GetPendingRequests() const { return m_PendingRequests; }
    void AddPendingRequest() { ++m_PendingRequests; }
    void RemovePendingRequest() { --m_PendingRequests; }
    const std::vector<uint32_t>& GetReceivedBatches() const { return m_ReceivedBatches; }
    const std::vector<AvailableBatch>& GetAvailableBatches() const { return m_AvailableBatches; }

private:
    void KeepAvailable(uint32_t batchIndex);

    std::vector<int32_t> m_BatchOwners;
    std::vector<uint32_t> m_ReceivedBatches;
    std::vector<AvailableBatch> m_AvailableBatches;
    uint32_t m_BatchSize;
    uint32_t m_MinAvailable;
    int32_t m_PendingRequests;
    int32_t m_LocalPlayer;
    int32_t m_ServerPlayer;
};
