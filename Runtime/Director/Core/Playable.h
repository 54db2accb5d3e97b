#pragma once
// A node of a playable graph: input ports (a source node and a blend weight
// each) and output ports (the node that consumes this one), taken from the
// director manager's pooled connection lists, a play state, and for a node
// written in script its script object, kept alive by a strong GC handle, and
// the index of its class's overrides in the director manager's table.
// Engine nodes derive from it and override the virtual operations; the
// base calls the script's PrepareFrame, ProcessFrame, OnSetTime and
// OnSetPlayState where its class overrides them.
//
// Threads: a graph is walked by one thread at a time (the director prepares
// multithreadable graphs on job threads); connecting and disconnecting use
// only the lock-free pool, so they may run on job threads too. Script calls
// run on the thread that walks; a graph with script overrides is never
// multithreadable, so they run on the main thread.

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Jobs/AtomicNode.h"
#include "Runtime/Scripting/Backend/ScriptingTypes.h"

class DirectorPlayer;
class Playable;

// 1 plays; every other value counts as not playing in a graph walk.
enum PlayState : int32_t
{
    kPlayStatePaused = 0,
    kPlayStatePlaying = 1,
};

// One port: the blend weight of an input (outputs carry 0) and the connected
// node; null is an empty port, the bound marker an output bound to a controller.
struct PortConnection
{
    float weight = 0.0F;
    Playable* playable = nullptr;
};

// Marks a root's output port as bound to a playable controller.
inline Playable* PlayableBoundMarker()
{
    return reinterpret_cast<Playable*>(uintptr_t(2));
}
// A port's node as a real node: null for an empty port and for the bound marker.
inline Playable* ConnectedPlayable(const PortConnection& port)
{
    return port.playable == PlayableBoundMarker() ? nullptr : port.playable;
}

// A node's ports, one pooled record per node, linkable into the pool's free
// stacks. Bucket b holds arrays made with capacity 4 << b (4 to 64 ports).
struct ConnectionList : AtomicNode
{
    ConnectionList(int inBucket);

    dynamic_array<PortConnection> inputs;
    dynamic_array<PortConnection> outputs;
    int32_t bucket;
};

// The time record of one bound graph, owned by its playable controller and
// handed to every node of the graph.
struct FrameData
{
    uint32_t frameId = 0;
    // Seconds of the graph's local time.
    double time = 0.0;
    // Ticks of tickRate; stays 0 while the tick rate is 0 (continuous time).
    uint64_t tickCount = 0;
    uint32_t tickRate = 0;
    double previousTime = 0.0;
    uint64_t previousTickCount = 0;
    uint32_t previousTickRate = 0;
    // The time manager's time scale at the last advance.
    float timeScale = 1.0F;
    // Whether every node reached at bind time answered IsMultithreadable.
    bool multithreadable = true;
    // kFrameDataTopologyChanged: set by this frame's prepare pass, cleared at every advance.
    uint32_t flags = 0;
    // The script object given to the player's play call, or null.
    ScriptingObjectPtr playerData = nullptr;
};
enum { kFrameDataTopologyChanged = 1 };

// What scripts receive: ZuvevEngine.Experimental.Director.FrameData's layout.
struct ScriptFrameData
{
    uint32_t frameId;
    double time;
    double previousTime;
    double timeScale;
};
ScriptFrameData ToScriptFrameData(const FrameData& frame);

class Playable
{
public:
    // A node of engine code: no script object.
    Playable();
    // With a script object (the script side's "InstantiateEnginePlayable"):
    // keeps it alive, looks up its class's overrides and schedules the node
    // for insertion into the director manager's live nodes.
    explicit Playable(ScriptingObjectPtr scriptInstance);
    // A new script object of the class, then as above; a null class makes an engine node.
    explicit Playable(ScriptingClassPtr scriptClass);
    // Clears the ports of connected nodes that still name this one (they
    // would otherwise point to freed memory), then returns the list to the pool.
    virtual ~Playable();
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    // True exactly when no script override can be called (methods index -1).
    virtual bool IsMultithreadable() const;
    // The script's PrepareFrame; the output node is not passed to it.
    virtual void PrepareFrame(const FrameData& frame, Playable* outputNode);
    // The script's OnSetTime (as float), then every input's SetTime; a class
    // with overrides but without OnSetTime tells neither.
    virtual void SetTime(double time);
    virtual double GetTime() const;
    // Stores the state, then like SetTime with OnSetPlayState.
    virtual void SetPlayState(PlayState state);
    virtual PlayState GetPlayState() const;
    // Forwards to every input, in port order.
    virtual void SetData(uint64_t id, void* data);
    // The script's ProcessFrame with the frame and the frame's player data.
    virtual void Process(int port, const FrameData& frame, DirectorPlayer* player, void* userData);
    // Frees the GC handle; the director manager calls it before destroying a node.
    virtual void DeallocateResources();
    // Index -1 appends {1.0, source} (moving to a larger bucket when full);
    // 0 to count - 1 replaces the source, keeping the weight, unless the port
    // holds the bound marker. False for any other index.
    virtual bool SetInputConnection(Playable* source, int index);
    // Index -1 is port 0. An empty or bound port takes the target; a port
    // holding a node, or an index outside the ports, logs an error and fails.
    virtual bool SetOutputConnection(Playable* target, int index);

    // The target takes the source as input, then the source the target as
    // output; a null side is left out. False, with nothing changed, when
    // either side refuses, and (with an error logged) when the target is the
    // source or one of the nodes it draws from: the walks would never end.
    static bool Connect(Playable* source, Playable* target, int sourceOutputPort, int targetInputPort);
    // Empties the target's input port and the source's output naming the
    // target. Null does nothing; a bad index logs an error.
    static void Disconnect(Playable* target, int inputPort);
    // Disconnects every input, then starts over with an empty bucket-0 list
    // (no inputs, no outputs).
    void ClearInputs();
    // Ignored for an index outside the inputs and for a negative weight.
    void SetInputWeight(int index, float weight);
    // -1.0 for an index outside the inputs.
    float GetInputWeight(int index) const;

    // Null for a null node and for the bound marker.
    static ScriptingObjectPtr GetScriptInstance(const Playable* playable);
    // Hands the node to the director manager, which destroys it at the start
    // of its next stage. Once only.
    void ScheduleForDestruction();

    const ConnectionList& GetConnections() const { return *m_Connections; }
    int GetInputCount() const { return (int)m_Connections->inputs.size(); }
    int GetOutputCount() const { return (int)m_Connections->outputs.size(); }
    int16_t GetScriptMethodsIndex() const { return m_ScriptMethodsIndex; }
    // An animation playable (Runtime/Animation/Director).
    bool IsAnimationNode() const { return m_IsAnimationNode; }

    // The two visitors of RecursivePlayableTraverser.
    static void PrepareFrameVisitor(const FrameData& frame, Playable* node, Playable* parent, DirectorPlayer* player, int port, void* userData);
    static void ProcessVisitor(const FrameData& frame, Playable* node, Playable* parent, DirectorPlayer* player, int port, void* userData);

protected:
    ScriptingObjectPtr m_ScriptInstance;
    ConnectionList* m_Connections;
    PlayState m_PlayState;
    // 1-based into the director manager's script methods; -1 none; 0 not looked up yet.
    int16_t m_ScriptMethodsIndex;
    ScriptingGCHandle m_GCHandle;
    // Set by the animation nodes, so that a graph walk finds them among a
    // node's inputs without a dynamic cast.
    bool m_IsAnimationNode = false;

private:
    void AdoptScriptInstance(ScriptingObjectPtr instance);
    // Whether node is this one or reachable from it through inputs.
    bool ReachesThroughInputs(const Playable* node) const;
    // Clears the ports of connected nodes that name this one.
    void DisconnectFromPeers();
};
