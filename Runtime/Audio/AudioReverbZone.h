#pragma once
// A reverb zone (class 167, not registered in this player: made in code): a
// kit 3D reverb at the game object's place, full inside the min distance and
// fading out at the max distance, with one of 27 preset rooms or, for a
// preset above 26, the zone's own settings over the "off" room.
//
// Threads: main thread.

#include "Platform/Audio/FMOD.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Misc/Behaviour.h"

class AudioReverbZone : public Behaviour
{
public:
    AudioReverbZone(MemLabelIdentifier label, ObjectCreationMode mode);
    ~AudioReverbZone() override;

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 167; }
    static Object* PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode);
    DECLARE_OBJECT_SERIALIZE()

    // Enabled, the zone is in the manager's zone list with its reverb active.
    void AddToManager() override;
    void RemoveFromManager() override;

    // Makes the kit reverb when missing (nothing with audio disabled), activates it,
    // fixes the master group's routing, sends the values, lets the kit update.
    void Init();
    // Place, distances and the properties of the preset.
    void SetFMODValues();
    // Preset 0 to 26, else the zone's own settings over the off record.
    FMOD_REVERB_PROPERTIES GetReverbProperty(int preset) const;
    void Cleanup();

    static const int kPresetCount = 27;
    static const FMOD_REVERB_PROPERTIES kPresets[kPresetCount];

    float m_MinDistance = 10.0f;
    float m_MaxDistance = 15.0f;
    int m_ReverbPreset = 1;
    // The settings of a preset above 26, in the reverb properties' units.
    int m_Room = -1000;
    int m_RoomHF = -100;
    int m_RoomLF = 0;
    float m_DecayTime = 1.49f;
    float m_DecayHFRatio = 0.83f;
    int m_Reflections = -2602;
    float m_ReflectionsDelay = 0.007f;
    int m_Reverb = 200;
    float m_ReverbDelay = 0.011f;
    float m_HFReference = 5000.0f;
    float m_LFReference = 250.0f;
    float m_RoomRolloffFactor = 0.0f; // kept, not given to the kit
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;

    FMOD::Reverb* GetFMODReverb() const { return m_FMODReverb; }
    ListNode<AudioReverbZone>& GetNode() { return m_Node; }

private:
    FMOD::Reverb* m_FMODReverb = nullptr;
    ListNode<AudioReverbZone> m_Node{ this };
};
