#include "Runtime/Director/Core/PlayableController.h"

#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/RecursivePlayableTraverser.h"
#include "Runtime/GameManagers/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

PlayableController::PlayableController()
    : m_TimeUpdateMode(kDirectorUpdateModeDSPClock)
    , m_Players(kMemDynamicArray)
    , m_Roots(kMemDynamicArray)
    , m_TopologyHashes(kMemDynamicArray)
    , m_Ports(kMemDynamicArray)
    , m_PrepareStage(kDirectorStageUpdate)
    , m_Playing(false)
    , m_Destroyed(false)
    , m_RemovalPending(false)
    , m_RemovalRecords(0)
    , m_PlayerDataHandle(0)
{
}

PlayableController::~PlayableController()
{
    if (m_PlayerDataHandle != 0)
        scripting_gchandle_free(m_PlayerDataHandle);
}

void PlayableController::Bind(Playable* root, DirectorPlayer* player, int port, ScriptingObjectPtr playerData)
{
    if (root == nullptr)
    {
        ErrorString("The playable you are trying to bind is null.");
        return;
    }
    if (player == nullptr)
    {
        ErrorString("The player you are trying to bind is null.");
        return;
    }
    Playable::Connect(root, PlayableBoundMarker(), -1, -1);
    m_Players.push_back(player);
    m_Ports.push_back(port < 0 ? root->GetOutputCount() - 1 : port);
    m_Roots.push_back(root);
    m_FrameData.frameId = 0;
    if (m_PlayerDataHandle != 0)
        scripting_gchandle_free(m_PlayerDataHandle);
    m_PlayerDataHandle = playerData != nullptr ? scripting_gchandle_new(playerData) : 0;
    RecursivePlayableTraverser walk(&Playable::PrepareFrameVisitor, true);
    walk.Traverse(m_FrameData, root, nullptr, nullptr, 0, nullptr, 1.0F);
    m_FrameData.multithreadable = walk.IsMultithreadable();
    m_TopologyHashes.push_back(walk.GetTopologyHash());
}

void PlayableController::Play()
{
    if (m_Playing)
        return;
    if (m_RemovalPending)
    {
        // Still registered from before the Stop: start over, once.
        GetDirectorManager().RemoveFromManager(this);
        m_RemovalPending = false;
    }
    m_FrameData.playerData = m_PlayerDataHandle != 0 ? scripting_gchandle_get_target(m_PlayerDataHandle) : nullptr;
    if (m_TimeUpdateMode != kDirectorUpdateModeManual)
        GetDirectorManager().AddToManager(this);
    m_Playing = true;
}

void PlayableController::PushRemovalRecord()
{
    m_RemovalRecords.fetch_add(1);
    DirectorManager::ScheduleForRemoval(this);
}

void PlayableController::Stop()
{
    if (!m_Playing)
        return;
    m_RemovalPending = true;
    m_Playing = false;
    PushRemovalRecord();
}

void PlayableController::Destroy()
{
    m_Destroyed = true;
    if (m_PlayerDataHandle != 0)
        scripting_gchandle_free(m_PlayerDataHandle);
    m_PlayerDataHandle = 0;
    Stop();
    // A stopped controller gets a record of its own, so that it is freed.
    if (m_RemovalRecords.load() == 0)
        PushRemovalRecord();
}

bool PlayableController::TakeRemovalRecord(bool& freeAfter)
{
    const bool remove = m_RemovalPending;
    m_RemovalPending = false;
    freeAfter = m_RemovalRecords.fetch_sub(1) == 1 && m_Destroyed;
    return remove;
}

void PlayableController::SetTime(double time)
{
    m_FrameData.time = time;
    m_FrameData.tickCount = (uint64_t)(time * (double)m_FrameData.tickRate);
}

void PlayableController::Tick(float dt)
{
    m_FrameData.flags = 0;
    const TimeManager* timeManager = GetTimeManagerPtr();
    m_FrameData.timeScale = timeManager != nullptr ? timeManager->GetTimeScale() : 1.0F;
    m_FrameData.frameId += 1;
    m_FrameData.previousTime = m_FrameData.time;
    m_FrameData.previousTickCount = m_FrameData.tickCount;
    m_FrameData.previousTickRate = m_FrameData.tickRate;
    m_FrameData.time += (double)dt;
    m_FrameData.tickCount = 0;
}

uint64_t PlayableController::PrepareFrame(Playable* root)
{
    RecursivePlayableTraverser walk(&Playable::PrepareFrameVisitor, true);
    walk.Traverse(m_FrameData, root, nullptr, nullptr, 0, nullptr, 1.0F);
    return walk.GetTopologyHash();
}

void PlayableController::GetBindingInfo(dynamic_array<DirectorPlayer*>& players, dynamic_array<Playable*>& roots, dynamic_array<int32_t>& ports) const
{
    players.assign(m_Players.begin(), m_Players.end());
    roots.assign(m_Roots.begin(), m_Roots.end());
    ports.assign(m_Ports.begin(), m_Ports.end());
}

void PlayableController::SetPrepareStage(DirectorStage stage)
{
    if (!m_Playing)
        m_PrepareStage = stage;
}

void PlayableController::SetTimeUpdateMode(DirectorUpdateMode mode)
{
    if (mode == kDirectorUpdateModeManual)
        GetDirectorManager().RemoveFromManager(this);
    m_TimeUpdateMode = mode;
}
