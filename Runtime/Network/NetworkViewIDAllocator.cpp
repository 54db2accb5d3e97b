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
    if (CountBatchesOf(playerID) >= kMaxBatchesPerPlayer)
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

bool NetworkViewIDAllocator::FeedAvailableBatchOnClient(uint32_t batchIndex)
{
    if ((static_cast<uint64_t>(batchIndex) + 1) * m_BatchSize > NetworkViewID::kAllocatedIDLimit)
        return false;
    m_ReceivedBatches.push_back(batchIndex);
    m_AvailableBatches.push_back(AvailableBatch{batchIndex * m_BatchSize, m_BatchSize});
    return true;
}
