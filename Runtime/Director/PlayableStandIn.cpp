#include "Runtime/Director/PlayableStandIn.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Utilities/Word.h"

Playable::Playable(ScriptingObjectPtr scriptInstance)
    : m_ScriptHandle(scriptInstance != nullptr ? scripting_gchandle_new(scriptInstance) : 0), m_ScriptInstance(scriptInstance)
{
}

Playable::~Playable()
{
    for (PlayableConnection& input : m_Inputs)
        if (input.playable != nullptr)
            Forget(input.playable->m_Outputs, this);
    for (PlayableConnection& output : m_Outputs)
        if (output.playable != nullptr)
            Forget(output.playable->m_Inputs, this);
    if (m_ScriptHandle != 0)
        scripting_gchandle_free(m_ScriptHandle);
}

ScriptingObjectPtr Playable::GetScriptInstance(const Playable* playable)
{
    return playable != nullptr ? playable->m_ScriptInstance : nullptr;
}

bool Playable::AcceptsPort(const std::vector<PlayableConnection>& list, int port)
{
    return port >= -1 && port <= (int)list.size();
}

void Playable::Place(std::vector<PlayableConnection>& list, int port, Playable* playable)
{
    if (port == -1 || port == (int)list.size())
        list.push_back(PlayableConnection());
    list[port == -1 ? list.size() - 1 : (size_t)port].playable = playable;
}

void Playable::Forget(std::vector<PlayableConnection>& list, const Playable* playable)
{
    for (PlayableConnection& entry : list)
        if (entry.playable == playable)
            entry.playable = nullptr;
}

void Playable::Unlink(const std::vector<PlayableConnection>& list, const Playable* owner, Playable* peer,
                      std::vector<PlayableConnection> Playable::*peerList)
{
    if (peer == nullptr)
        return;
    for (const PlayableConnection& entry : list)
        if (entry.playable == peer)
            return;
    Forget(peer->*peerList, owner);
}

bool Playable::SetInputConnection(int port, Playable* source)
{
    if (!AcceptsPort(m_Inputs, port))
        return false;
    Playable* previous = port >= 0 && port < (int)m_Inputs.size() ? m_Inputs[port].playable : nullptr;
    Place(m_Inputs, port, source);
    Unlink(m_Inputs, this, previous, &Playable::m_Outputs);
    return true;
}

bool Playable::SetOutputConnection(int port, Playable* target)
{
    if (!AcceptsPort(m_Outputs, port))
        return false;
    Playable* previous = port >= 0 && port < (int)m_Outputs.size() ? m_Outputs[port].playable : nullptr;
    Place(m_Outputs, port, target);
    Unlink(m_Outputs, this, previous, &Playable::m_Inputs);
    return true;
}

bool Playable::Connect(Playable* source, Playable* target, int sourceOutputPort, int targetInputPort)
{
    // Both sides are checked first, so that a refusal leaves no half connection.
    if ((target != nullptr && !AcceptsPort(target->m_Inputs, targetInputPort)) ||
        (source != nullptr && !AcceptsPort(source->m_Outputs, sourceOutputPort)))
        return false;
    if (target != nullptr && !target->SetInputConnection(targetInputPort, source))
        return false;
    if (source != nullptr && !source->SetOutputConnection(sourceOutputPort, target))
        return false;
    return true;
}

void Playable::Disconnect(Playable* target, int inputPort)
{
    if (target == nullptr)
        return;
    if (inputPort < 0 || inputPort >= (int)target->m_Inputs.size())
    {
        ErrorString(Format("Attempt to disconnect invalid input (%d)", inputPort).c_str());
        return;
    }
    Playable* previous = target->m_Inputs[inputPort].playable;
    target->m_Inputs[inputPort].playable = nullptr;
    Unlink(target->m_Inputs, target, previous, &Playable::m_Outputs);
}

void Playable::ClearInputs()
{
    for (PlayableConnection& input : m_Inputs)
        if (input.playable != nullptr)
            Forget(input.playable->m_Outputs, this);
    m_Inputs.clear();
}

void Playable::SetInputWeight(int inputPort, float weight)
{
    if (inputPort >= 0 && inputPort < (int)m_Inputs.size())
        m_Inputs[inputPort].weight = weight;
}

float Playable::GetInputWeight(int inputPort) const
{
    return inputPort >= 0 && inputPort < (int)m_Inputs.size() ? (float)m_Inputs[inputPort].weight : 0.0F;
}

void Playable::ScheduleForDestruction()
{
    if (m_ScheduledForDestruction)
        return;
    m_ScheduledForDestruction = true;
    GetDirectorManager().ScheduleForDestruction(this);
}

void DirectorManager::DestroyScheduledPlayables()
{
    if (m_Scheduled.empty())
        return;  // the player loop asks at every playables stage
    std::vector<Playable*> scheduled;
    scheduled.swap(m_Scheduled);
    for (Playable* playable : scheduled)
        ZUVEV_DELETE(playable, kMemDirector);
}

DirectorManager& GetDirectorManager()
{
    static DirectorManager s_Manager;
    return s_Manager;
}
