#pragma once
// The abstract scene component that plays one playable graph through one
// playable controller (class 320, base Behaviour). The animator derives from
// it; the base prepares at the Update stage and processes its graph there.
// Stored layout: the behaviour's fields, then alignment.
//
// Threads: main thread, except PostProcessTopologyChangeMultithreaded, which
// runs on the job thread that prepared a multithreadable graph.

#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Misc/Behaviour.h"

class DirectorPlayer : public Behaviour
{
public:
    DirectorPlayer(MemLabelIdentifier label, ObjectCreationMode mode);
    ~DirectorPlayer() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 320; }
    static void RegisterClass();

    // Removes the player's controllers from the director manager and destroys its controller.
    void MainThreadCleanup() override;
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // The stages at which the player's process callback runs: {OnProcessStage, Update}.
    virtual void GetStages(dynamic_array<StageDesc>& stages);
    virtual void PostProcessTopologyChangeMultithreaded(const FrameData& frame, Playable* root, int port);
    virtual void SetTimeUpdateMode(DirectorUpdateMode mode);
    virtual DirectorUpdateMode GetTimeUpdateMode() const;
    // Forwards to the controller; 0.0 without one.
    virtual void SetTime(double time);
    virtual double GetTime() const;
    // Replaces any earlier controller: a new one, bound to root, plays.
    virtual void Play(Playable* root, ScriptingObjectPtr playerData);
    // Destroys the controller.
    virtual void Stop();
    // Sets the controller's prepare stage (Update).
    virtual void SetPrepareStage();

    // The process callback GetStages names: walks each job's graph with the
    // process visitor (inputs of positive weight only).
    static void OnProcessStage(const dynamic_array<DirectorJob>& jobs);

    PlayableController* GetController() const { return m_Controller; }

    DECLARE_OBJECT_SERIALIZE()

protected:
    PlayableController* m_Controller;
};

template<class TransferFunction>
void DirectorPlayer::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Align();
}

void RegisterClass_DirectorPlayer();
