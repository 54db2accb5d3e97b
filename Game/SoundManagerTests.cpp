#include "Game/GameTestSupport.h"

#include "Runtime/Utilities/PlayerPrefs.h"

namespace GameTests
{
    using Game::SoundManager;

    class SoundManagerTests : public GameTest
    {
    protected:
        std::vector<bool> Mutes()
        {
            return {NativeSource(m_Sound->audioSource1).GetMute(), NativeSource(m_Sound->audioSource2).GetMute(),
                    NativeSource(m_Sound->audioSource3).GetMute()};
        }
        static std::vector<bool> All(bool mute) { return {mute, mute, mute}; }
    };

    TEST_F(SoundManagerTests, AFirstStart_HasSoundOn_AndStoresIt)
    {
        BuildScene();
        Tick();
        EXPECT_EQ(1, m_Sound->soundSwitch);
        EXPECT_EQ(All(false), Mutes());
        // The score and the bonus word load their own keys meanwhile.
        std::vector<std::string> calls;
        for (const std::string& call : KitJournalCalls("CryptoPlayerPrefs"))
            if (call.find("SoundSwitch") != std::string::npos || call == "Save()")
                calls.push_back(call);
        EXPECT_EQ((std::vector<std::string>{"GetInt(SoundSwitch,1)", "SetInt(SoundSwitch,1)", "Save()"}), calls);
        EXPECT_EQ(1, PlayerPrefs::GetInt(SoundManager::kSoundKey, 0));
    }

    TEST_F(SoundManagerTests, Toggle_MutesAndUnmutesTheSources_StoresTheSwitchAndSaves)
    {
        BuildScene();
        Tick();
        ClearKitJournal();
        m_Sound->Toggle();
        EXPECT_EQ(All(true), Mutes());
        EXPECT_EQ(-1, PlayerPrefs::GetInt(SoundManager::kSoundKey, 0));
        EXPECT_EQ((std::vector<std::string>{"SetInt(SoundSwitch,-1)", "Save()"}), KitJournalCalls("CryptoPlayerPrefs"));
        // Muted sources still play, silently.
        m_Sound->PlayButton();
        EXPECT_TRUE(NativeSource(m_Sound->audioSource1).GetChannel().IsValid());
        m_Sound->Toggle();
        EXPECT_EQ(All(false), Mutes());
        EXPECT_EQ(1, PlayerPrefs::GetInt(SoundManager::kSoundKey, 0));
    }

    // Only 1 and -1 are switch values; anything else once stored reads as off
    // (-1), so that the next toggle turns the sound on.
    TEST_F(SoundManagerTests, StoredSwitch_OnlyOneIsOn_AnyOtherValueIsOffAndToggleTurnsItOn)
    {
        const struct
        {
            int stored;
            int read;
        } cases[] = {{1, 1}, {-1, -1}, {0, -1}, {7, -1}, {-2, -1}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.stored);
            PlayerPrefs::SetInt(SoundManager::kSoundKey, c.stored);
            BuildScene();
            Tick();
            EXPECT_EQ(c.read, m_Sound->soundSwitch);
            EXPECT_EQ(All(c.read != 1), Mutes());
            EXPECT_EQ(c.read, PlayerPrefs::GetInt(SoundManager::kSoundKey, 99));
            m_Sound->Toggle();
            EXPECT_EQ(-c.read, m_Sound->soundSwitch);
            EXPECT_EQ(All(c.read == 1), Mutes());
            DestroyMade();
        }
    }

    TEST_F(SoundManagerTests, EachEvent_PlaysItsClipOnItsSource_FromTheStart)
    {
        BuildScene();
        Tick();
        using Clip = ZuvevEngine::ObjectRef<ZuvevEngine::AudioClip> SoundManager::*;
        const struct
        {
            const char* what;
            void (SoundManager::*play)();
            int source;
            Clip clip;
        } cases[] = {
            {"button", &SoundManager::PlayButton, 1, &SoundManager::clipButton},
            {"game start", &SoundManager::PlayGameStart, 1, &SoundManager::clipGameStart},
            {"game over", &SoundManager::PlayGameOver, 1, &SoundManager::clipGameOver},
            {"unlock", &SoundManager::PlayUnlock, 1, &SoundManager::clipUnlock},
            {"error", &SoundManager::PlayError, 1, &SoundManager::clipError},
            {"bonus letter", &SoundManager::PlayBonusLetter, 1, &SoundManager::clipBonusLetter},
            {"egg explosion", &SoundManager::PlayEggExplosion, 2, &SoundManager::clipEggExplosion},
            {"score", &SoundManager::PlayScore, 2, &SoundManager::clipScore},
            {"coin reward", &SoundManager::PlayCoinVideoReward, 2, &SoundManager::clipCoinVideoReward},
        };
        AudioSource* sources[] = {&NativeSource(m_Sound->audioSource1), &NativeSource(m_Sound->audioSource2),
                                  &NativeSource(m_Sound->audioSource3)};
        for (const auto& c : cases)
        {
            SoundManager* sound = m_Sound;
            const int before = Plays(sound->*c.clip);
            (sound->*c.play)();
            EXPECT_EQ(before + 1, Plays(sound->*c.clip)) << c.what;
            EXPECT_EQ(NativeClip(sound->*c.clip), sources[c.source - 1]->GetAudioClip()) << c.what;
            EXPECT_EQ(NativeClip(sound->*c.clip)->GetSoundHandle().GetInstance(), sources[c.source - 1]->GetChannel()->GetSoundHandle().GetInstance())
                << c.what << ": the source's own channel";
        }
    }

    TEST_F(SoundManagerTests, Coins_PlayOnTheThirdSource_RisingByATenthFromOne)
    {
        BuildScene();
        Tick();
        AudioSource& source = NativeSource(m_Sound->audioSource3);
        const float pitches[] = {1.0F, 1.1F, 1.2F};
        for (int count = 1; count <= 3; ++count)
        {
            m_Sound->PlayCoin(count);
            EXPECT_NEAR(pitches[count - 1], source.GetPitch(), 1e-6F) << count;
            EXPECT_EQ(count, Plays(m_Sound->clipCoin));
            EXPECT_EQ(NativeClip(m_Sound->clipCoin), source.GetAudioClip());
            StartPlayedSounds();
        }
    }
}
