#include "Runtime/Director/Core/DirectorPlayer.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Director/Core/RecursivePlayableTraverser.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsObjectModel.h"

DirectorPlayer::DirectorPlayer(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode), m_Controller(nullptr) {}

DirectorPlayer::~DirectorPlayer() {}

void DirectorPlayer::RegisterClass()
{
    if (Object::ClassIDToRTTI(Behaviour::GetClassIDStatic()) == nullptr)
        Behaviour::RegisterClass();
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "DirectorPlayer", (int)sizeof(DirectorPlayer), nullptr, true, false);
}

void RegisterClass_DirectorPlayer()
{
    RegisterInitializeClassCallback(DirectorPlayer::GetClassIDStatic(), &DirectorPlayer::RegisterClass, nullptr, nullptr, nullptr);
}

void DirectorPlayer::MainThreadCleanup()
{
    if (DirectorManager* manager = GetDirectorManagerPtr())
        manager->RemoveFromManager(this);
    if (m_Controller != nullptr)
        m_Controller->Destroy();
    m_Controller = nullptr;
    Behaviour::MainThreadCleanup();
}

void DirectorPlayer::GetStages(dynamic_array<StageDesc>& stages)
{
    stages.push_back(StageDesc{&DirectorPlayer::OnProcessStage, kDirectorStageUpdate});
}

void DirectorPlayer::PostProcessTopologyChangeMultithreaded(const FrameData&, Playable*, int) {}

void DirectorPlayer::SetTimeUpdateMode(DirectorUpdateMode) {}

DirectorUpdateMode DirectorPlayer::GetTimeUpdateMode() const
{
    return kDirectorUpdateModeGameTime;
}

void DirectorPlayer::SetTime(double time)
{
    if (m_Controller != nullptr)
        m_Controller->SetTime(time);
}

double DirectorPlayer::GetTime() const
{
    return m_Controller != nullptr ? m_Controller->GetTime() : 0.0;
}

void DirectorPlayer::Play(Playable* root, ScriptingObjectPtr playerData)
{
    Stop();
    m_Controller = ZUVEV_NEW_ALIGNED(PlayableController, kMemDirector, 16)();
    m_Controller->SetTimeUpdateMode(GetTimeUpdateMode());
    SetPrepareStage();
    m_Controller->Bind(root, this, -1, playerData);
    m_Controller->Play();
}

void DirectorPlayer::Stop()
{
    if (m_Controller == nullptr)
        return;
    m_Controller->Destroy();
    m_Controller = nullptr;
}

void DirectorPlayer::SetPrepareStage()
{
    if (m_Controller != nullptr)
        m_Controller->SetPrepareStage(kDirectorStageUpdate);
}

void DirectorPlayer::OnProcessStage(const dynamic_array<DirectorJob>& jobs)
{
    for (const DirectorJob& job : jobs)
    {
        RecursivePlayableTraverser walk(&Playable::ProcessVisitor, false);
        walk.Traverse(job.controller->GetFrameData(), job.root, nullptr, job.player, job.port, nullptr, 1.0F);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(DirectorPlayer)
