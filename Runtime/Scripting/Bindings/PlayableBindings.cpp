// ZuvevEngine.Experimental.Director.Playable: the script object owns its
// engine playable through its first field; the director manager destroys
// released playables at the start of its next stage.
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Scripting/Backend/ScriptingListFilling.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"

typedef ScriptingObjectWithIntPtrField<Playable> PlayableArgument;

namespace
{
    ScriptingClassPtr PlayableClass()
    {
        const CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
        return core != nullptr ? core->playable : nullptr;
    }

    typedef dynamic_array<PortConnection> Ports;

    ScriptingObjectPtr ConnectedAt(const Ports& list, int index)
    {
        if (index < 0 || index >= (int)list.size())
            return nullptr;
        return Playable::GetScriptInstance(list[(size_t)index].playable);
    }

    ScriptingArrayPtr ConnectedArray(const Ports& list)
    {
        ScriptingArrayPtr array = scripting_array_new(PlayableClass(), sizeof(ScriptingObjectPtr), list.size());
        for (size_t i = 0; i < list.size(); ++i)
            Scripting::SetScriptingArrayObjectElementImpl(array, i, Playable::GetScriptInstance(list[i].playable));
        return array;
    }

    // The list is checked before the playable is read.
    void FillConnectedList(PlayableArgument self, ScriptingObjectPtr list, bool inputs)
    {
        if (list == nullptr)
            Scripting::RaiseArgumentException("The results list cannot be null");
        Playable& playable = self.GetReference();
        const Ports& connections = inputs ? playable.GetConnections().inputs : playable.GetConnections().outputs;
        std::vector<ScriptingObjectPtr> objects(connections.size());
        for (size_t i = 0; i < connections.size(); ++i)
            objects[i] = Playable::GetScriptInstance(connections[i].playable);
        FillScriptingObjectList(list, PlayableClass(), objects.data(), (int)objects.size(), kKeepListTail);
    }
}

static void Playable_CUSTOM_InstantiateEnginePlayable(PlayableArgument self)
{
    self.SetPtr(ZUVEV_NEW(Playable, kMemDirector)(self.GetScriptingObject()));
}
// Reached from the finalizer thread too; never raises. Scheduling only
// pushes onto the director manager's lock-free stack.
static void Playable_CUSTOM_ReleaseEnginePlayable(PlayableArgument self)
{
    Playable* playable = self.GetPtr();
    if (playable == nullptr)
        return;
    self.SetPtr(nullptr);
    playable->ScheduleForDestruction();
}
static intptr_t Playable_CUSTOM_GetUniqueIDInternal(PlayableArgument self) { return reinterpret_cast<intptr_t>(&self.GetReference()); }
static int Playable_CUSTOM_GenerateUniqueId() { return DirectorManager::GenerateUniqueId(); }
static bool Playable_CUSTOM_SetInputWeightInternal(PlayableArgument self, int inputIndex, float weight)
{
    self->SetInputWeight(inputIndex, weight);
    return true;
}
static float Playable_CUSTOM_GetInputWeightInternal(PlayableArgument self, int inputIndex) { return self->GetInputWeight(inputIndex); }
static double Playable_Get_Custom_PropTime(PlayableArgument self) { return self->GetTime(); }
static void Playable_Set_Custom_PropTime(PlayableArgument self, double time) { self->SetTime(time); }
static int Playable_Get_Custom_PropState(PlayableArgument self) { return self->GetPlayState(); }
static void Playable_Set_Custom_PropState(PlayableArgument self, int state) { self->SetPlayState((PlayState)state); }
// A null script object, or one without an engine playable, is no playable.
static bool Playable_CUSTOM_ConnectInternal(PlayableArgument source, PlayableArgument target, int sourceOutputPort, int targetInputPort)
{
    return Playable::Connect(source.GetPtr(), target.GetPtr(), sourceOutputPort, targetInputPort);
}
static void Playable_CUSTOM_DisconnectInternal(PlayableArgument target, int inputPort) { Playable::Disconnect(target.GetPtr(), inputPort); }
static ScriptingObjectPtr Playable_CUSTOM_GetInput(PlayableArgument self, int inputPort) { return ConnectedAt(self->GetConnections().inputs, inputPort); }
static ScriptingObjectPtr Playable_CUSTOM_GetOutput(PlayableArgument self, int outputPort) { return ConnectedAt(self->GetConnections().outputs, outputPort); }
static ScriptingArrayPtr Playable_CUSTOM_GetInputs(PlayableArgument self) { return ConnectedArray(self->GetConnections().inputs); }
static ScriptingArrayPtr Playable_CUSTOM_GetOutputs(PlayableArgument self) { return ConnectedArray(self->GetConnections().outputs); }
static int Playable_Get_Custom_PropInputCount(PlayableArgument self) { return self->GetInputCount(); }
static int Playable_Get_Custom_PropOutputCount(PlayableArgument self) { return self->GetOutputCount(); }
static void Playable_CUSTOM_ClearInputs(PlayableArgument self) { self->ClearInputs(); }
static void Playable_CUSTOM_GetInputsInternal(PlayableArgument self, ScriptingObjectPtr list) { FillConnectedList(self, list, true); }
static void Playable_CUSTOM_GetOutputsInternal(PlayableArgument self, ScriptingObjectPtr list) { FillConnectedList(self, list, false); }

#define ZUVEV_PLAYABLE_BINDING(member, function) \
    ZUVEV_BINDING(ZuvevEngine_Experimental_Director_Playable_##member, "ZuvevEngine.Experimental.Director.Playable::" #member, function)
ZUVEV_PLAYABLE_BINDING(InstantiateEnginePlayable, &Playable_CUSTOM_InstantiateEnginePlayable)
ZUVEV_PLAYABLE_BINDING(ReleaseEnginePlayable, &Playable_CUSTOM_ReleaseEnginePlayable)
ZUVEV_PLAYABLE_BINDING(GetUniqueIDInternal, &Playable_CUSTOM_GetUniqueIDInternal)
ZUVEV_PLAYABLE_BINDING(GenerateUniqueId, &Playable_CUSTOM_GenerateUniqueId)
ZUVEV_PLAYABLE_BINDING(SetInputWeightInternal, &Playable_CUSTOM_SetInputWeightInternal)
ZUVEV_PLAYABLE_BINDING(GetInputWeightInternal, &Playable_CUSTOM_GetInputWeightInternal)
ZUVEV_PLAYABLE_BINDING(get_time, &Playable_Get_Custom_PropTime)
ZUVEV_PLAYABLE_BINDING(set_time, &Playable_Set_Custom_PropTime)
ZUVEV_PLAYABLE_BINDING(get_state, &Playable_Get_Custom_PropState)
ZUVEV_PLAYABLE_BINDING(set_state, &Playable_Set_Custom_PropState)
ZUVEV_PLAYABLE_BINDING(ConnectInternal, &Playable_CUSTOM_ConnectInternal)
ZUVEV_PLAYABLE_BINDING(DisconnectInternal, &Playable_CUSTOM_DisconnectInternal)
ZUVEV_PLAYABLE_BINDING(GetInput, &Playable_CUSTOM_GetInput)
ZUVEV_PLAYABLE_BINDING(GetOutput, &Playable_CUSTOM_GetOutput)
ZUVEV_PLAYABLE_BINDING(GetInputs, &Playable_CUSTOM_GetInputs)
ZUVEV_PLAYABLE_BINDING(GetOutputs, &Playable_CUSTOM_GetOutputs)
ZUVEV_PLAYABLE_BINDING(get_inputCount, &Playable_Get_Custom_PropInputCount)
ZUVEV_PLAYABLE_BINDING(get_outputCount, &Playable_Get_Custom_PropOutputCount)
ZUVEV_PLAYABLE_BINDING(ClearInputs, &Playable_CUSTOM_ClearInputs)
ZUVEV_PLAYABLE_BINDING(GetInputsInternal, &Playable_CUSTOM_GetInputsInternal)
ZUVEV_PLAYABLE_BINDING(GetOutputsInternal, &Playable_CUSTOM_GetOutputsInternal)
