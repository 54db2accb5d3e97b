#pragma once
// Stand-in for the playable graph's engine playable until the animation and
// playables subsystem exists: exactly what the script bindings use. A
// playable knows its script object, has a list of input connections (each
// with a weight) and a list of output connections, a local time and a play
// state. Entries may be empty (a disconnected port). Destruction goes through
// the director manager at a safe point of the main thread.
//
// Threads: main thread.

#include <cstdint>
#include <vector>

#include "Runtime/Scripting/Backend/ScriptingTypes.h"

enum PlayState
{
    kPlayStatePaused = 0,
    kPlayStatePlaying = 1,
};

class Playable;

// One port: its weight (inputs only) and the connected playable, or null.
struct PlayableConnection
{
    double weight = 0.0;
    Playable* playable = nullptr;
};

class Playable
{
public:
    // Keeps the script object alive while the playable exists.
    explicit Playable(ScriptingObjectPtr scriptInstance);
    // Disconnects both sides of every connection.
    virtual ~Playable();
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    // The script object of a playable; null for null.
    static ScriptingObjectPtr GetScriptInstance(const Playable* playable);

    // Connects source's output port to target's input port (-1 appends on
    // either side); a null side is left out. False, with nothing changed,
    // when either side refuses the port (below -1 or past its count).
    static bool Connect(Playable* source, Playable* target, int sourceOutputPort, int targetInputPort);
    // Empties the target's input port, and the source's outputs to the target
    // once no other input of the target comes from that source. A null target
    // does nothing; a port at or past the input count logs
    // "Attempt to disconnect invalid input (%d)".
    static void Disconnect(Playable* target, int inputPort);
    void ClearInputs();

    // Ports outside the input list are ignored (0 for the weight's read).
    void SetInputWeight(int inputPort, float weight);
    float GetInputWeight(int inputPort) const;

    virtual double GetTime() const { return m_Time; }
    virtual void SetTime(double time) { m_Time = time; }
    virtual PlayState GetPlayState() const { return m_PlayState; }
    virtual void SetPlayState(PlayState state) { m_PlayState = state; }

    // Hands the playable to the director manager, which destroys it in
    // DestroyScheduledPlayables; scheduling twice destroys it once.
    void ScheduleForDestruction();

    // The connection record, read directly.
    std::vector<PlayableConnection> m_Inputs;
    std::vector<PlayableConnection> m_Outputs;

protected:
    virtual bool SetInputConnection(int port, Playable* source);
    virtual bool SetOutputConnection(int port, Playable* target);

private:
    static bool AcceptsPort(const std::vector<PlayableConnection>& list, int port);
    static void Place(std::vector<PlayableConnection>& list, int port, Playable* playable);
    static void Forget(std::vector<PlayableConnection>& list, const Playable* playable);
    // After an entry of owner's list stopped naming peer: once no entry of
    // that list names peer, peer's opposite list forgets owner. While one
    // still does, peer keeps owner, so that destroying either finds it.
    static void Unlink(const std::vector<PlayableConnection>& list, const Playable* owner, Playable* peer,
                       std::vector<PlayableConnection> Playable::*peerList);

    ScriptingGCHandle m_ScriptHandle;
    ScriptingObjectPtr m_ScriptInstance;
    double m_Time = 0.0;
    PlayState m_PlayState = kPlayStatePlaying;
    bool m_ScheduledForDestruction = false;
};

class DirectorManager
{
public:
    // Unique among the IDs this manager gave out: 1, 2, 3, ...
    int GenerateUniqueId() { return ++m_LastUniqueId; }
    void ScheduleForDestruction(Playable* playable) { m_Scheduled.push_back(playable); }
    // The safe point: destroys what was scheduled, in order.
    void DestroyScheduledPlayables();
    size_t GetScheduledCount() const { return m_Scheduled.size(); }

private:
    int m_LastUniqueId = 0;
    std::vector<Playable*> m_Scheduled;
};

DirectorManager& GetDirectorManager();
