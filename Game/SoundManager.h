#pragma once
// SoundManager: the game's interface and event sounds and the sound switch of
// the menu. Each event puts its clip on its source and plays it from the
// start. The switch (1 on, -1 off) is stored through CryptoPlayerPrefs and
// applied by muting every source of the game, the car's included, so sounds
// still play silently and resume at once when the switch is turned on.
//
// Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Audio/AudioSource.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "Game/GameConfig.h"

namespace Game
{
    class SoundManager : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(SoundManager, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<SoundManager> instance;

        // Source 1: interface and event sounds; 2: egg explosion, score and
        // coin rewards; 3: coin pickups.
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> audioSource1;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> audioSource2;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> audioSource3;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipButton;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipCoin;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipEggExplosion;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipError;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipGameOver;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipGameStart;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipUnused;  // scene data the logic never plays
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipUnlock;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipBonusLetter;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipScore;
        ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clipCoinVideoReward;
        // 1 on, -1 off.
        int32_t soundSwitch;

        void Ctor();
        void Awake();
        void Start();
        void UpdateSound();
        void Toggle();

        void PlayButton();
        void PlayGameStart();
        void PlayGameOver();
        void PlayUnlock();
        void PlayError();
        void PlayBonusLetter();
        void PlayEggExplosion();
        void PlayScore();
        void PlayCoinVideoReward();
        // At pitch 0.9 + 0.1 x count: the first coin of a streak at 1.0, the next at 1.1, ...
        void PlayCoin(int32_t count);

        // The preference key of the switch.
        static constexpr const char* kSoundKey = kSoundSwitchKey;

    private:
        static void Play(ZuvevEngine::ObjectRef<ZuvevEngine::AudioSource> source, ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> clip);
    };
}
