#pragma once
// Binds the root node of a playable graph to a director player, owns the
// graph's frame data (time, previous time, frame id), chooses the clock that
// advances that time and the director stage at which the graph is prepared,
// and is registered with the director manager while it plays.
//
// Threads: Bind, Play, Destroy and the setters on the main thread; Stop only
// pushes onto a lock-free stack (any thread); Tick and PrepareFrame run on
// job threads, one controller per job, writing only this controller.

#include <atomic>
#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Director/Core/Playable.h"

// Which clock advances a controller's time.
enum DirectorUpdateMode : int32_t
{
    kDirectorUpdateModeDSPClock = 0,
    kDirectorUpdateModeGameTime = 1,
    kDirectorUpdateModeUnscaledGameTime = 2,
    // Not registered with the director manager: the owner calls Tick.
    kDirectorUpdateModeManual = 3,
};

// The director's stages, in the order they run in a frame.
enum DirectorStage : int32_t
{
    kDirectorStageFixedUpdate = 0,
    kDirectorStageFixedUpdatePostPhysics = 1,
    kDirectorStageUpdate = 2,
    kDirectorStageUpdateAnimationBegin = 3,
    kDirectorStageUpdateAnimationEnd = 4,
    kDirectorStageLateUpdate = 5,
    kDirectorStageRenderImage = 6,
    kDirectorStageCount = 7,
};

class PlayableController
{
public:
    PlayableController();
    ~PlayableController();
    PlayableController(const PlayableController&) = delete;
    PlayableController& operator=(const PlayableController&) = delete;

    // Binds the root's output (port -1: its last) to the player, restarts the
    // frame id and walks the graph once (every node gets PrepareFrame for
    // frame 0), noting whether it is multithreadable and its topology hash.
    // A null root or player logs an error and binds nothing.
    void Bind(Playable* root, DirectorPlayer* player, int port, ScriptingObjectPtr playerData);
    // When not playing: takes the player data, registers with the director
    // manager unless manual, and plays. A removal still pending from an
    // earlier Stop is cancelled: the controller is registered once.
    void Play();
    // When playing: schedules the removal from the director manager (done at
    // the start of its next stage) and stops.
    void Stop();
    // Makes the removal final: the director manager frees the controller
    // when it processes it.
    void Destroy();

    // Time and tick count; previous time and frame id stay.
    void SetTime(double time);
    double GetTime() const { return m_FrameData.time; }
    // One advance by dt seconds.
    void Tick(float dt);
    // Walks the graph with the prepare visitor; the walk's topology hash.
    uint64_t PrepareFrame(Playable* root);

    void GetBindingInfo(dynamic_array<DirectorPlayer*>& players, dynamic_array<Playable*>& roots, dynamic_array<int32_t>& ports) const;
    const dynamic_array<DirectorPlayer*>& GetPlayers() const { return m_Players; }
    const dynamic_array<Playable*>& GetRoots() const { return m_Roots; }
    const dynamic_array<uint64_t>& GetTopologyHashes() const { return m_TopologyHashes; }
    const dynamic_array<int32_t>& GetPorts() const { return m_Ports; }
    FrameData& GetFrameData() { return m_FrameData; }
    const FrameData& GetFrameData() const { return m_FrameData; }

    // Held only while not playing.
    void SetPrepareStage(DirectorStage stage);
    DirectorStage GetPrepareStage() const { return m_PrepareStage; }
    // Manual (3) first unregisters; another mode registers only at the next
    // Play of a stopped controller.
    void SetTimeUpdateMode(DirectorUpdateMode mode);
    DirectorUpdateMode GetTimeUpdateMode() const { return m_TimeUpdateMode; }
    bool IsPlaying() const { return m_Playing; }
    bool IsDestroyed() const { return m_Destroyed; }

    // The director manager's side of the deferred removal: called for each
    // record it pops; true when the controller is to be removed from its
    // lists, and freeAfter when this was its last record and it is destroyed.
    bool TakeRemovalRecord(bool& freeAfter);

private:
    void PushRemovalRecord();

    DirectorUpdateMode m_TimeUpdateMode;
    dynamic_array<DirectorPlayer*> m_Players;
    dynamic_array<Playable*> m_Roots;
    dynamic_array<uint64_t> m_TopologyHashes;
    dynamic_array<int32_t> m_Ports;
    FrameData m_FrameData;
    DirectorStage m_PrepareStage;
    bool m_Playing;
    bool m_Destroyed;
    // Whether the manager still holds this controller from before a Stop.
    bool m_RemovalPending;
    // Records of this controller on the manager's removal stack.
    std::atomic<int32_t> m_RemovalRecords;
    ScriptingGCHandle m_PlayerDataHandle;
};
