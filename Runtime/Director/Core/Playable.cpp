#include "Runtime/Director/Core/Playable.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Director/Core/RecursivePlayableTraverser.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/Word.h"

ConnectionList::ConnectionList(int inBucket) : inputs(kMemDynamicArray), outputs(kMemDynamicArray), bucket(inBucket)
{
    _next.store(nullptr, std::memory_order_relaxed);
    inputs.reserve((size_t)4 << inBucket);
    outputs.reserve((size_t)4 << inBucket);
}

ScriptFrameData ToScriptFrameData(const FrameData& frame)
{
    return ScriptFrameData{frame.frameId, frame.time, frame.previousTime, (double)frame.timeScale};
}

namespace
{
    // The class's overrides, or null when the node has none to call.
    const PlayableMethods* ScriptMethodsOf(int16_t index)
    {
        if (index < 1)
            return nullptr;
        return &GetDirectorManager().GetScriptMethods(index);
    }

    // Exceptions are logged by the invocation against no object; the walk goes on.
    template<class AddArguments>
    void CallScript(ScriptingMethodVu2Rid method, ScriptingObjectPtr instance, AddArguments addArguments)
    {
        ScriptingInvocation invocation(method);
        invocation.object = instance;
        addArguments(invocation.Arguments());
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception, false);
    }

    void LogPortError(const std::string& message)
    {
        DebugStringToFile(message.c_str(), 0, __FILE__, __LINE__, kError, 0);
    }
}

Playable::Playable()
    : m_ScriptInstance(nullptr)
    , m_Connections(DirectorManager::m_ConnectionPool.Allocate(0))
    , m_PlayState(kPlayStatePlaying)
    , m_ScriptMethodsIndex(-1)
    , m_GCHandle(0)
{
    m_Connections->outputs.push_back(PortConnection());
}

Playable::Playable(ScriptingObjectPtr scriptInstance) : Playable()
{
    if (scriptInstance == nullptr)
        return;
    AdoptScriptInstance(scriptInstance);
    m_ScriptMethodsIndex = GetDirectorManager().CacheScriptingMethodsForClass(scripting_object_get_class(scriptInstance));
    DirectorManager::ScheduleForInsertion(this);
}

Playable::Playable(ScriptingClassPtr scriptClass) : Playable()
{
    if (scriptClass == nullptr)
        return;
    AdoptScriptInstance(scripting_object_new(scriptClass));
    DirectorManager::ScheduleForInsertion(this);
    m_ScriptMethodsIndex = GetDirectorManager().CacheScriptingMethodsForClass(scriptClass);
}

void Playable::AdoptScriptInstance(ScriptingObjectPtr instance)
{
    m_ScriptInstance = instance;
    m_GCHandle = scripting_gchandle_new(instance);
}

Playable::~Playable()
{
    DisconnectFromPeers();
    DirectorManager::m_ConnectionPool.Free(m_Connections);
}

void Playable::DisconnectFromPeers()
{
    for (const PortConnection& input : m_Connections->inputs)
        if (Playable* source = ConnectedPlayable(input))
            for (PortConnection& output : source->m_Connections->outputs)
                if (output.playable == this)
                    output.playable = nullptr;
    for (const PortConnection& output : m_Connections->outputs)
        if (Playable* target = ConnectedPlayable(output))
            for (PortConnection& input : target->m_Connections->inputs)
                if (input.playable == this)
                    input.playable = nullptr;
}

bool Playable::IsMultithreadable() const
{
    return m_ScriptMethodsIndex == -1;
}

void Playable::PrepareFrame(const FrameData& frame, Playable*)
{
    const PlayableMethods* methods = ScriptMethodsOf(m_ScriptMethodsIndex);
    if (methods == nullptr || methods->prepareFrame.IsNull())
        return;
    const ScriptFrameData data = ToScriptFrameData(frame);
    CallScript(methods->prepareFrame, m_ScriptInstance, [&](ScriptingArguments& arguments) { arguments.AddStruct(&data); });
}

void Playable::Process(int, const FrameData& frame, DirectorPlayer*, void*)
{
    if (m_ScriptMethodsIndex == 0 && m_ScriptInstance != nullptr)
        m_ScriptMethodsIndex = GetDirectorManager().CacheScriptingMethodsForClass(scripting_object_get_class(m_ScriptInstance));
    const PlayableMethods* methods = ScriptMethodsOf(m_ScriptMethodsIndex);
    if (methods == nullptr || methods->processFrame.IsNull())
        return;
    const ScriptFrameData data = ToScriptFrameData(frame);
    CallScript(methods->processFrame, m_ScriptInstance, [&](ScriptingArguments& arguments) {
        arguments.AddStruct(&data);
        arguments.AddObject(frame.playerData);
    });
}

void Playable::SetTime(double time)
{
    if (const PlayableMethods* methods = ScriptMethodsOf(m_ScriptMethodsIndex))
    {
        if (methods->onSetTime.IsNull())
            return;
        CallScript(methods->onSetTime, m_ScriptInstance, [&](ScriptingArguments& arguments) { arguments.AddFloat((float)time); });
    }
    for (const PortConnection& input : m_Connections->inputs)
        if (Playable* source = ConnectedPlayable(input))
            source->SetTime(time);
}

double Playable::GetTime() const
{
    return 0.0;
}

void Playable::SetPlayState(PlayState state)
{
    m_PlayState = state;
    if (const PlayableMethods* methods = ScriptMethodsOf(m_ScriptMethodsIndex))
    {
        if (methods->onSetPlayState.IsNull())
            return;
        CallScript(methods->onSetPlayState, m_ScriptInstance, [&](ScriptingArguments& arguments) { arguments.AddEnum((int32_t)state); });
    }
    for (const PortConnection& input : m_Connections->inputs)
        if (Playable* source = ConnectedPlayable(input))
            source->SetPlayState(state);
}

PlayState Playable::GetPlayState() const
{
    return m_PlayState;
}

void Playable::SetData(uint64_t id, void* data)
{
    for (const PortConnection& input : m_Connections->inputs)
        if (Playable* source = ConnectedPlayable(input))
            source->SetData(id, data);
}

void Playable::DeallocateResources()
{
    if (m_GCHandle != 0)
        scripting_gchandle_free(m_GCHandle);
    m_GCHandle = 0;
}

bool Playable::SetInputConnection(Playable* source, int index)
{
    dynamic_array<PortConnection>& inputs = m_Connections->inputs;
    if (index == -1)
    {
        if (inputs.size() + 1 >= inputs.capacity())
            m_Connections = DirectorManager::m_ConnectionPool.SwitchBucket(m_Connections);
        PortConnection port;
        port.weight = 1.0F;
        port.playable = source;
        m_Connections->inputs.push_back(port);
        return true;
    }
    if (index < 0 || index >= (int)inputs.size() || inputs[(size_t)index].playable == PlayableBoundMarker())
        return false;
    inputs[(size_t)index].playable = source;
    return true;
}

bool Playable::SetOutputConnection(Playable* target, int index)
{
    dynamic_array<PortConnection>& outputs = m_Connections->outputs;
    const int port = index == -1 ? 0 : index;
    if (port < 0 || port >= (int)outputs.size())
    {
        LogPortError("attempting to explicitely set an output connection to a non-existing port");
        return false;
    }
    PortConnection& output = outputs[(size_t)port];
    if (ConnectedPlayable(output) != nullptr)
    {
        LogPortError(Format("Cannot connect output %d, it is already connected, the tree topology will be invalid. Disconnect it first", port));
        return false;
    }
    output.playable = target;
    return true;
}

bool Playable::ReachesThroughInputs(const Playable* node) const
{
    if (this == node)
        return true;
    if (m_Connections->inputs.empty())
        return false;  // the common case of a leaf costs no scratch memory
    // Graphs are acyclic (Connect keeps them so); the explicit stack bounds
    // the recursion depth, the visited list the work on shared subgraphs.
    dynamic_array<const Playable*> pending(kMemTempAlloc);
    dynamic_array<const Playable*> visited(kMemTempAlloc);
    pending.push_back(this);
    while (!pending.empty())
    {
        const Playable* current = pending.back();
        pending.pop_back();
        if (current == node)
            return true;
        bool seen = false;
        for (const Playable* earlier : visited)
            seen = seen || earlier == current;
        if (seen)
            continue;
        visited.push_back(current);
        for (const PortConnection& input : current->m_Connections->inputs)
            if (const Playable* source = ConnectedPlayable(input))
                pending.push_back(source);
    }
    return false;
}

bool Playable::Connect(Playable* source, Playable* target, int sourceOutputPort, int targetInputPort)
{
    const bool realTarget = target != nullptr && target != PlayableBoundMarker();
    if (realTarget && source != nullptr && source->ReachesThroughInputs(target))
    {
        LogPortError("Cannot connect the playables: the target is the source or feeds it, so the graph would have a cycle");
        return false;
    }
    int addedInput = -1;
    Playable* replacedSource = nullptr;
    if (realTarget)
    {
        if (targetInputPort >= 0 && targetInputPort < target->GetInputCount())
            replacedSource = target->m_Connections->inputs[(size_t)targetInputPort].playable;
        if (!target->SetInputConnection(source, targetInputPort))
            return false;
        addedInput = targetInputPort == -1 ? target->GetInputCount() - 1 : targetInputPort;
    }
    if (source != nullptr && !source->SetOutputConnection(target, sourceOutputPort))
    {
        // The target's input is undone: a port naming a node that does not
        // name it back would be walked but never disconnected.
        if (addedInput >= 0)
        {
            if (targetInputPort == -1)
                target->m_Connections->inputs.pop_back();
            else
                target->m_Connections->inputs[(size_t)addedInput].playable = replacedSource;
        }
        return false;
    }
    return true;
}

void Playable::Disconnect(Playable* target, int inputPort)
{
    if (target == nullptr)
        return;
    dynamic_array<PortConnection>& inputs = target->m_Connections->inputs;
    if (inputPort < 0 || inputPort >= (int)inputs.size())
    {
        LogPortError(Format("Attempt to disconnect invalid input (%d)", inputPort));
        return;
    }
    if (Playable* source = ConnectedPlayable(inputs[(size_t)inputPort]))
    {
        for (PortConnection& output : source->m_Connections->outputs)
            if (output.playable == target)
            {
                output.playable = nullptr;
                break;
            }
    }
    inputs[(size_t)inputPort].playable = nullptr;
}

void Playable::ClearInputs()
{
    // Every input is disconnected; the outputs go with the list, so the
    // nodes they name forget this one too.
    DisconnectFromPeers();
    DirectorManager::m_ConnectionPool.Free(m_Connections);
    m_Connections = DirectorManager::m_ConnectionPool.Allocate(0);
}

void Playable::SetInputWeight(int index, float weight)
{
    if (index >= 0 && index < GetInputCount() && weight >= 0.0F)
        m_Connections->inputs[(size_t)index].weight = weight;
}

float Playable::GetInputWeight(int index) const
{
    if (index < 0 || index >= GetInputCount())
        return -1.0F;
    return m_Connections->inputs[(size_t)index].weight;
}

ScriptingObjectPtr Playable::GetScriptInstance(const Playable* playable)
{
    if (playable == nullptr || playable == PlayableBoundMarker())
        return nullptr;
    return playable->m_ScriptInstance;
}

void Playable::ScheduleForDestruction()
{
    DirectorManager::ScheduleForDestruction(this);
}

void Playable::PrepareFrameVisitor(const FrameData& frame, Playable* node, Playable* parent, DirectorPlayer*, int, void*)
{
    node->PrepareFrame(frame, parent);
}

void Playable::ProcessVisitor(const FrameData& frame, Playable* node, Playable*, DirectorPlayer* player, int port, void* userData)
{
    node->Process(port, frame, player, userData);
}

namespace
{
    // kTracks: whether the walk keeps the hash and the multithreadable
    // answer; the process pass's walk is never asked for them.
    struct PrepareVisit
    {
        static constexpr bool kTracks = true;
        static void Visit(PlayableVisitor, const FrameData& frame, Playable* node, Playable* parent, DirectorPlayer*, int, void*)
        {
            node->PrepareFrame(frame, parent);
        }
    };
    struct ProcessVisit
    {
        static constexpr bool kTracks = false;
        static void Visit(PlayableVisitor, const FrameData& frame, Playable* node, Playable*, DirectorPlayer* player, int port, void* userData)
        {
            node->Process(port, frame, player, userData);
        }
    };
    struct AnyVisit
    {
        static constexpr bool kTracks = true;
        static void Visit(PlayableVisitor visitor, const FrameData& frame, Playable* node, Playable* parent, DirectorPlayer* player, int port,
                          void* userData)
        {
            visitor(frame, node, parent, player, port, userData);
        }
    };
}

void RecursivePlayableTraverser::Traverse(const FrameData& frame, Playable* node, Playable* parent, DirectorPlayer* player, int port, void* userData,
                                          float weight)
{
    if (node == nullptr)
        return;
    m_Frame = &frame;
    m_Player = player;
    m_Port = port;
    m_UserData = userData;
    if (parent == nullptr)
    {
        m_TopologyHash = 0;
        m_Multithreadable = true;
    }
    uint64_t hash;
    if (m_Visitor == &Playable::PrepareFrameVisitor)
        hash = Walk<PrepareVisit>(node, parent, weight);
    else if (m_Visitor == &Playable::ProcessVisitor)
        hash = Walk<ProcessVisit>(node, parent, weight);
    else
        hash = Walk<AnyVisit>(node, parent, weight);
    m_TopologyHash ^= hash;
}

template<class Visit>
uint64_t RecursivePlayableTraverser::Walk(Playable* node, Playable* parent, float weight)
{
    if (Visit::kTracks && m_Multithreadable && !node->IsMultithreadable())
        m_Multithreadable = false;
    if (weight > 0.0F)
        Visit::Visit(m_Visitor, *m_Frame, node, parent, m_Player, m_Port, m_UserData);
    const ConnectionList& connections = node->GetConnections();
    const PortConnection* inputs = connections.inputs.data();
    const int count = (int)connections.inputs.size();
    // XOR is order-free: the subtree's share comes back in a register.
    uint64_t hash = 0;
    for (int i = 0; i < count; ++i)
    {
        const PortConnection& input = inputs[i];
        if (Visit::kTracks)
            hash ^= PortHash(input.playable, i);
        Playable* source = ConnectedPlayable(input);
        if (source == nullptr)
            continue;
        if (input.weight > 0.0F || (m_VisitPausedInputs && source->GetPlayState() == kPlayStatePlaying))
            hash ^= Walk<Visit>(source, node, input.weight * weight);
    }
    return hash;
}
