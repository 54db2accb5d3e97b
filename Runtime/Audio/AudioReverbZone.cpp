#include "Runtime/Audio/AudioReverbZone.h"

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"

#define ZONE_CHECK(call) LogAudioKitCall((call), "Runtime/Audio/AudioReverbZone", __LINE__, #call)

// Instance, Environment, EnvDiffusion, Room, RoomHF, RoomLF, DecayTime,
// DecayHFRatio, DecayLFRatio, Reflections, ReflectionsDelay, Reverb,
// ReverbDelay, ModulationTime, ModulationDepth, HFReference, LFReference,
// Diffusion, Density, Flags. Rows 2 on are OpenAL Soft's environment presets
// (efx-presets.h) in these units (gains as 2000 log10 millibels).
const FMOD_REVERB_PROPERTIES AudioReverbZone::kPresets[kPresetCount] = {
    {0, -1, 1.00f, -10000, -10000, 0, 1.00f, 1.00f, 1.00f, -2602, 0.007f, 200, 0.011f, 0.250f, 0.000f, 5000.0f, 250.0f, 0.0f, 0.0f, 0x33f}, // off
    {0, 0, 1.00f, -1000, -100, 0, 1.49f, 0.83f, 1.00f, -2602, 0.007f, 200, 0.011f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 100.0f, 0x3f}, // generic
    {0, 1, 1.00f, -1000, -6000, 0, 0.17f, 0.10f, 1.00f, -1204, 0.001f, 207, 0.002f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 17.2f, 0x3f}, // paddedcell
    {0, 2, 1.00f, -1000, -454, 0, 0.40f, 0.83f, 1.00f, -1646, 0.002f, 53, 0.003f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 42.9f, 0x3f}, // room
    {0, 3, 1.00f, -1000, -1200, 0, 1.49f, 0.54f, 1.00f, -370, 0.007f, 1030, 0.011f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 17.2f, 0x3f}, // bathroom
    {0, 4, 1.00f, -1000, -6000, 0, 0.50f, 0.10f, 1.00f, -1376, 0.003f, -1104, 0.004f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 97.7f, 0x3f}, // livingroom
    {0, 5, 1.00f, -1000, -300, 0, 2.31f, 0.64f, 1.00f, -711, 0.012f, 83, 0.017f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 100.0f, 0x3f}, // stoneroom
    {0, 6, 1.00f, -1000, -476, 0, 4.32f, 0.59f, 1.00f, -789, 0.020f, -289, 0.030f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 100.0f, 0x3f}, // auditorium
    {0, 7, 1.00f, -1000, -500, 0, 3.92f, 0.70f, 1.00f, -1230, 0.020f, -2, 0.029f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 100.0f, 0x3f}, // concerthall
    {0, 8, 1.00f, -1000, 0, 0, 2.91f, 1.30f, 1.00f, -602, 0.015f, -302, 0.022f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 100.0f, 0x1f}, // cave
    {0, 9, 1.00f, -1000, -698, 0, 7.24f, 0.33f, 1.00f, -1166, 0.020f, 16, 0.030f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 100.0f, 0x3f}, // arena
    {0, 10, 1.00f, -1000, -1000, 0, 10.05f, 0.23f, 1.00f, -602, 0.020f, 198, 0.030f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 100.0f, 0x3f}, // hangar
    {0, 11, 1.00f, -1000, -4000, 0, 0.30f, 0.10f, 1.00f, -1831, 0.002f, -1630, 0.030f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 42.9f, 0x3f}, // carpetedhallway
    {0, 12, 1.00f, -1000, -300, 0, 1.49f, 0.59f, 1.00f, -1219, 0.007f, 441, 0.011f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 36.4f, 0x3f}, // hallway
    {0, 13, 1.00f, -1000, -237, 0, 2.70f, 0.79f, 1.00f, -1214, 0.013f, 395, 0.020f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 100.0f, 0x3f}, // stonecorridor
    {0, 14, 0.30f, -1000, -270, 0, 1.49f, 0.86f, 1.00f, -1204, 0.007f, -4, 0.011f, 0.250f, 0.000f, 5000.0f, 250.0f, 30.0f, 100.0f, 0x3f}, // alley
    {0, 15, 0.30f, -1000, -3300, 0, 1.49f, 0.54f, 1.00f, -2560, 0.162f, -229, 0.088f, 0.250f, 0.000f, 5000.0f, 250.0f, 30.0f, 100.0f, 0x3f}, // forest
    {0, 16, 0.50f, -1000, -800, 0, 1.49f, 0.67f, 1.00f, -2273, 0.007f, -1691, 0.011f, 0.250f, 0.000f, 5000.0f, 250.0f, 50.0f, 100.0f, 0x3f}, // city
    {0, 17, 0.27f, -1000, -2501, 0, 1.49f, 0.21f, 1.00f, -2781, 0.300f, -1434, 0.100f, 0.250f, 0.000f, 5000.0f, 250.0f, 27.0f, 100.0f, 0x1f}, // mountains
    {0, 18, 1.00f, -1000, -1000, 0, 1.49f, 0.83f, 1.00f, -10000, 0.061f, 500, 0.025f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 100.0f, 0x3f}, // quarry
    {0, 19, 0.21f, -1000, -2000, 0, 1.49f, 0.50f, 1.00f, -2466, 0.179f, -1926, 0.100f, 0.250f, 0.000f, 5000.0f, 250.0f, 21.0f, 100.0f, 0x3f}, // plain
    {0, 20, 1.00f, -1000, 0, 0, 1.65f, 1.50f, 1.00f, -1363, 0.008f, -1153, 0.012f, 0.250f, 0.000f, 5000.0f, 250.0f, 100.0f, 100.0f, 0x1f}, // parking lot
    {0, 21, 0.80f, -1000, -1000, 0, 2.81f, 0.14f, 1.00f, 429, 0.014f, 1023, 0.021f, 0.250f, 0.000f, 5000.0f, 250.0f, 80.0f, 30.7f, 0x3f}, // sewerpipe
    {0, 22, 1.00f, -1000, -4000, 0, 1.49f, 0.10f, 1.00f, -449, 0.007f, 1700, 0.011f, 1.180f, 0.348f, 5000.0f, 250.0f, 100.0f, 36.4f, 0x3f}, // underwater
    {0, 23, 0.50f, -1000, 0, 0, 8.39f, 1.39f, 1.00f, -115, 0.002f, 985, 0.030f, 0.250f, 1.000f, 5000.0f, 250.0f, 50.0f, 42.9f, 0x1f}, // drugged
    {0, 24, 0.60f, -1000, -400, 0, 17.23f, 0.56f, 1.00f, -1713, 0.020f, -613, 0.030f, 0.810f, 0.310f, 5000.0f, 250.0f, 60.0f, 36.4f, 0x1f}, // dizzy
    {0, 25, 0.50f, -1000, -151, 0, 7.56f, 0.91f, 1.00f, -626, 0.020f, 774, 0.030f, 4.000f, 1.000f, 5000.0f, 250.0f, 50.0f, 6.2f, 0x1f}, // psychotic
};

AudioReverbZone::AudioReverbZone(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) {}

// The reverb goes in RemoveFromManager (or with the kit when it closes first).
AudioReverbZone::~AudioReverbZone() { m_Node.RemoveFromList(); }

void AudioReverbZone::AddToManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioReverbZone(this);
    Init();
}

void AudioReverbZone::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioReverbZone(this);
    Cleanup();
}

Object* AudioReverbZone::PRODUCE(MemLabelIdentifier label, ObjectCreationMode mode) { return ProduceObject<AudioReverbZone>(label, mode); }

template<class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
}

IMPLEMENT_OBJECT_SERIALIZE(AudioReverbZone)

void AudioReverbZone::Init()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled() || manager->GetFMODSystem() == nullptr)
        return;
    if (m_FMODReverb == nullptr)
    {
        FMOD_RESULT result = manager->GetFMODSystem()->createReverb(&m_FMODReverb);
        if (result != FMOD_OK)
        {
            ErrorString(FMOD_ErrorString(result));
            m_FMODReverb = nullptr;
            return;
        }
    }
    ZONE_CHECK(m_FMODReverb->setActive(true));
    manager->FixMasterGroupRouting();
    SetFMODValues();
    ZONE_CHECK(manager->GetFMODSystem()->update());
}

void AudioReverbZone::SetFMODValues()
{
    if (m_FMODReverb == nullptr)
        return;
    Vector3f position(0.0f, 0.0f, 0.0f);
    if (Transform* transform = QueryComponentTransform())
        position = transform->GetPosition();
    const FMOD_VECTOR at = {position.x, position.y, position.z};
    ZONE_CHECK(m_FMODReverb->set3DAttributes(&at, m_MinDistance, m_MaxDistance));
    const FMOD_REVERB_PROPERTIES properties = GetReverbProperty(m_ReverbPreset);
    ZONE_CHECK(m_FMODReverb->setProperties(&properties));
}

FMOD_REVERB_PROPERTIES AudioReverbZone::GetReverbProperty(int preset) const
{
    if (preset >= 0 && preset < kPresetCount)
        return kPresets[preset];
    FMOD_REVERB_PROPERTIES user = kPresets[0];
    user.Room = m_Room;
    user.RoomHF = m_RoomHF;
    user.RoomLF = m_RoomLF;
    user.DecayTime = m_DecayTime;
    user.DecayHFRatio = m_DecayHFRatio;
    user.Reflections = m_Reflections;
    user.ReflectionsDelay = m_ReflectionsDelay;
    user.Reverb = m_Reverb;
    user.ReverbDelay = m_ReverbDelay;
    user.HFReference = m_HFReference;
    user.LFReference = m_LFReference;
    user.Diffusion = m_Diffusion;
    user.Density = m_Density;
    return user;
}

void AudioReverbZone::Cleanup()
{
    if (m_FMODReverb != nullptr)
        ZONE_CHECK(m_FMODReverb->release());
    m_FMODReverb = nullptr;
}
