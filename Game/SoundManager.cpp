#include "Game/SoundManager.h"

#include "Game/Car/Car.h"
#include "Game/GameHookLog.h"
#include "ServiceKits/CryptoPlayerPrefs.h"

VU2RID_DESCRIBE(Game::SoundManager)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_FIELD(audioSource1);
    VU2RID_FIELD(audioSource2);
    VU2RID_FIELD(audioSource3);
    VU2RID_FIELD(clipButton);
    VU2RID_FIELD(clipCoin);
    VU2RID_FIELD(clipEggExplosion);
    VU2RID_FIELD(clipError);
    VU2RID_FIELD(clipGameOver);
    VU2RID_FIELD(clipGameStart);
    VU2RID_FIELD(clipUnused);
    VU2RID_FIELD(clipUnlock);
    VU2RID_FIELD(clipBonusLetter);
    VU2RID_FIELD(clipScore);
    VU2RID_FIELD(clipCoinVideoReward);
    VU2RID_PRIVATE_FIELD(soundSwitch);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(UpdateSound);
    VU2RID_METHOD(Toggle);
    VU2RID_METHOD(PlayButton);
    VU2RID_METHOD(PlayGameStart);
    VU2RID_METHOD(PlayGameOver);
    VU2RID_METHOD(PlayUnlock);
    VU2RID_METHOD(PlayError);
    VU2RID_METHOD(PlayBonusLetter);
    VU2RID_METHOD(PlayEggExplosion);
    VU2RID_METHOD(PlayScore);
    VU2RID_METHOD(PlayCoinVideoReward);
    VU2RID_METHOD(PlayCoin);
}

namespace Game
{
    ZuvevEngine::ObjectRef<SoundManager> SoundManager::instance;

    void SoundManager::Ctor()
    {
        Super::Ctor();
        soundSwitch = 1;
    }

    void SoundManager::Awake() { instance = this; }

    void SoundManager::Start()
    {
        // Only 1 and -1 are switch values. Anything else (a damaged or foreign
        // value) reads as off, and as -1, so that the next toggle turns the
        // sound on again instead of leaving it stuck.
        const int32_t stored = CryptoPlayerPrefs::GetInt(Vu2Rid::NewString(kSoundKey), 1);
        soundSwitch = stored == 1 ? 1 : -1;
        UpdateSound();
    }

    void SoundManager::UpdateSound()
    {
        const bool mute = soundSwitch != 1;
        audioSource1->set_mute(mute);
        audioSource2->set_mute(mute);
        audioSource3->set_mute(mute);
        // The car's engine, effect and jump sources follow the switch too.
        Car::instance->carEngineAudioSource->set_mute(mute);
        Car::instance->sfxAudioSource->set_mute(mute);
        Car::instance->jumpAudioSource->set_mute(mute);
        CryptoPlayerPrefs::SetInt(Vu2Rid::NewString(kSoundKey), soundSwitch);
        CryptoPlayerPrefs::Save();
    }

    void SoundManager::Toggle()
    {
        soundSwitch = -soundSwitch;
        UpdateSound();
    }

    void SoundManager::Play(ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> source, ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clip)
    {
        source->set_clip(clip.Get());
        source->Play();
    }

    void SoundManager::PlayButton() { Play(audioSource1, clipButton); }
    void SoundManager::PlayGameStart()
    {
        NoteHook("SoundManager.PlayGameStart");
        Play(audioSource1, clipGameStart);
    }
    void SoundManager::PlayGameOver()
    {
        NoteHook("SoundManager.PlayGameOver");
        Play(audioSource1, clipGameOver);
    }
    void SoundManager::PlayUnlock() { Play(audioSource1, clipUnlock); }
    void SoundManager::PlayError() { Play(audioSource1, clipError); }
    void SoundManager::PlayBonusLetter() { Play(audioSource1, clipBonusLetter); }
    void SoundManager::PlayEggExplosion() { Play(audioSource2, clipEggExplosion); }
    void SoundManager::PlayScore() { Play(audioSource2, clipScore); }
    void SoundManager::PlayCoinVideoReward() { Play(audioSource2, clipCoinVideoReward); }
    void SoundManager::PlayCoin(int32_t count)
    {
        audioSource3->set_pitch(0.9F + 0.1F * float(count));
        Play(audioSource3, clipCoin);
    }
}
