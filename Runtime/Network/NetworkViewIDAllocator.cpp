#include "Runtime/Network/NetworkViewIDAllocator.h"

#include <algorithm>

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Word.h"

NetworkViewIDAllocator::NetworkViewIDAllocator()
    : m_BatchSize(0), m_MinAvailable(0), m_PendingRequests(0), m_LocalPlayer(0), m_ServerPlayer(0)
{
    Clear(50, 100, 0, -1);
}

void NetworkViewIDAllocator::Clear(uint32_t batchSize, uint32_t minimumAvailable, int serverPlayer, int localPlayer)
{
    m_BatchSize = batchSize;
    m_MinAvailable = minimumAvailable;
    m_ServerPlayer = serverPlayer;
    m_LocalPlayer = localPlayer;
    m_BatchOwners.clear();
    m_ReceivedBatches.clear();
    m_AvailableBatches.clear();
    m_PendingRequests = 0;
}

int NetworkViewIDAllocator::CountBatchesOf(int playerID) const
{
    return static_cast<int>(std::count(m_BatchOwners.begin(), m_BatchOwners.end(), playerID));
}

int NetworkViewIDAllocator::AllocateBatch(int playerID)
{
    const uint64_t index = m_BatchOwners.size();
    if (playerID != m_LocalPlayer && CountBatchesOf(playerID) >= kMaxBatchesPerPlayer)
    {
        ErrorString(Format("Refused a view ID batch for player %d: a player holds at most %d batches", playerID, kMaxBatchesPerPlayer).c_str());
        return -1;
    }
    if ((index + 1) * m_BatchSize > NetworkViewID::kAllocatedIDLimit)
    {
        ErrorString(Format("Refused a view ID batch for player %d: every view ID has been handed out", playerID).c_str());
        return -1;
    }
    m_BatchOwners.push_back(playerID);
    return static_cast<int>(index);
}

void NetworkViewIDAllocator::ReleaseBatchesOf(int playerID)
{
    std::replace(m_BatchOwners.begin(), m_BatchOwners.end(), static_cast<int32_t>(playerID), static_cast<int32_t>(-1));
}

int NetworkViewIDAllocator::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.m_Type == NetworkViewID::kSceneType)
        return m_ServerPlayer;
    const uint32_t batch = m_BatchSize != 0 ? viewID.m_ID / m_BatchSize : 0;
    if (!m_ReceivedBatches.empty())
        return std::find(m_ReceivedBatches.begin(), m_ReceivedBatches.end(), batch) != m_ReceivedBatches.end() ? m_LocalPlayer : m_ServerPlayer;
    return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
}

bool NetworkViewIDAllocator::AllocateOwnBatchOnServer()
{
    // Batches of no ids (a size a server once sent this peer) would never fill the minimum.
    if (m_BatchSize == 0)
        return false;
    const int batch = AllocateBatch(m_LocalPlayer);
    if (batch < 0)
        return false;
    KeepAvailable((uint32_t)batch);
    return true;
}

NetworkViewID NetworkViewIDAllocator::AllocateViewID()
{
    while (!m_AvailableBatches.empty() && m_AvailableBatches.front().idCount == 0)
        m_AvailableBatches.erase(m_AvailableBatches.begin());
    if (m_AvailableBatches.empty())
        return NetworkViewID::GetUnassigned();
    AvailableBatch& batch = m_AvailableBatches.front();
    NetworkViewID id;
    id.SetAllocatedID(batch.firstID++);
    --batch.idCount;
    return id;
}

uint32_t NetworkViewIDAllocator::CountAvailableIDs() const
{
    uint32_t count = 0;
    for (const AvailableBatch& batch : m_AvailableBatches)
        count += batch.idCount;
    return count;
}

bool NetworkViewIDAllocator::FeedAvailableBatchOnClient(uint32_t batchIndex)
{
    if ((static_cast<uint64_t>(batchIndex) + 1) * m_BatchSize > NetworkViewID::kAllocatedIDLimit)
        return false;
    m_ReceivedBatches.push_back(batchIndex);
    KeepAvailable(batchIndex);
    return true;
}

void NetworkViewIDAllocator::KeepAvailable(uint32_t batchIndex)
{
    // Allocated id 0 is the empty id: batch 0 hands out from 1.
    const uint32_t first = batchIndex * m_BatchSize;
    const uint32_t skipped = first == 0 && m_BatchSize > 0 ? 1 : 0;
    m_AvailableBatches.push_back(AvailableBatch{first + skipped, m_BatchSize - skipped});
}
