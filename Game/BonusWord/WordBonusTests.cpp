#include <cstdio>

#include "Game/GameConfig.h"
#include "Game/Score/ScoreTestSupport.h"

namespace GameTests
{
    namespace Keys = Game::PreferenceKeys;
    namespace ZE = ZuvevEngine;

    class WordBonusTests : public ScoreTest
    {
    protected:
        Game::BonusLetter& Letter(int index) { return *Word().letters[uintptr_t(index)]; }
        // A letter point of the road, at x.
        ZE::Transform* Anchor(float x)
        {
            ZE::Transform* anchor = Make("LetterPoint")->get_transform();
            anchor->set_position(ZE::Vector3(x, 3.0F, 0.0F));
            return anchor;
        }
        static bool IsParked(Game::BonusLetter& letter)
        {
            const ZE::Vector3 at = letter.tr->get_position();
            return at.x == Game::kParkedLetterX && at.y == Game::kParkedLetterY;
        }
        // The indices of the letters placed and collectable.
        std::string Placed()
        {
            std::string placed;
            for (int i = 0; i < Game::kBonusWordLength; ++i)
                if (Letter(i).isActive)
                    placed += char('0' + i);
            return placed;
        }
        // The next letter placed at x, then picked up by the car.
        void PlaceAndCollect(float x)
        {
            Word().SpawnBonusLetter(Anchor(x));
            Game::BonusLetter& letter = Letter(Word().collected);
            m_CarScene.m_Car->OnTriggerEnter2D(letter.letterCollider.Get());
        }
    };

    // A placed letter is at the road's point, collectable, at scale one; the
    // next reset parks it again, uncollected.
    TEST_F(WordBonusTests, AFirstStart_PlacesTheFirstLetterAtTheFirstPoint_AndTheNextResetParksItUncollected)
    {
        StartGame();
        EXPECT_EQ(0, Word().collected);
        EXPECT_EQ(0, Word().words);
        Game::BonusLetter& first = Letter(0);
        first.visual->set_localScale(ZE::Vector3(2.0F, 2.0F, 2.0F));
        first.letterCollider->set_enabled(false);
        first.isCollectPlayed = true;
        Word().SpawnBonusLetter(Anchor(40.0F));
        EXPECT_EQ("0", Placed());
        EXPECT_EQ(40.0F, first.tr->get_position().x);
        EXPECT_TRUE(first.letterCollider->get_enabled());
        EXPECT_FALSE(first.isCollectPlayed);
        EXPECT_EQ(1.0F, first.visual->get_localScale().x);
        for (int i = 1; i < Game::kBonusWordLength; ++i)
            EXPECT_TRUE(IsParked(Letter(i))) << i;

        first.visual->set_localScale(ZE::Vector3(2.0F, 2.0F, 2.0F));
        m_Logic->GameInit();
        EXPECT_EQ("", Placed());
        EXPECT_TRUE(IsParked(first));
        EXPECT_EQ(1.0F, first.visual->get_localScale().x);
        EXPECT_EQ(0, Word().collected);
    }

    // The progress survives a restart of the application: a new store over
    // the same preference file.
    TEST_F(WordBonusTests, TwoLettersAGameOverAndARestart_TheNextLetterPlacedIsTheThird)
    {
        const std::string path = ::testing::TempDir() + "WordBonusTests.prefs";
        std::remove(path.c_str());
        {
            UserDefaults store(path);
            SetStandardUserDefaults(&store);
            StartGame();
            m_Logic->GameStart();
            PlaceAndCollect(20.0F);
            PlaceAndCollect(40.0F);
            EXPECT_EQ(2, Word().collected);
            EndRun();
            DestroyMade();
        }
        UserDefaults restarted(path);
        SetStandardUserDefaults(&restarted);
        StartGame();
        EXPECT_EQ(2, Word().collected);
        m_Logic->GameStart();
        Word().SpawnBonusLetter(Anchor(20.0F));
        EXPECT_EQ("2", Placed());
        DestroyMade();
        SetStandardUserDefaults(&m_Prefs);
        std::remove(path.c_str());
    }

    // After the fifth letter the road's requests place nothing; the paid word
    // restarts with words counted and both stored, words first.
    TEST_F(WordBonusTests, AfterTheFifthLetter_NothingIsPlaced_AndResetBonusStartsANewWord)
    {
        Stored(Keys::kBonusCollected, 4);
        Stored(Keys::kBonusWords, 1);
        StartGame();
        m_Logic->GameStart();
        PlaceAndCollect(20.0F);
        EXPECT_EQ(5, Word().collected);
        Word().SpawnBonusLetter(Anchor(40.0F));
        Word().SpawnBonusLetter(Anchor(60.0F));
        EXPECT_EQ("", Placed());
        EndRun();
        EXPECT_EQ(5, StoredValue(Keys::kBonusCollected));

        ClearKitJournal();
        Word().ResetBonus();
        EXPECT_EQ(0, Word().collected);
        EXPECT_EQ(2, Word().words);
        EXPECT_EQ((std::vector<std::string>{"SetInt(BonusWordsCompleted,2)", "SetInt(BonusLettersCollected,0)", "Save()"}),
                  KitJournalCalls("CryptoPlayerPrefs"));
    }

    // The trigger touched again counts nothing more; the letter plays its
    // clip once and parks itself 0.2 s of game time later.
    TEST_F(WordBonusTests, ALetterReportedTwice_CountsOnce_AndParksItselfAfterItsClip)
    {
        StartGame();
        m_Logic->GameStart();
        AudioSource& source = NativeSource(m_Sound->audioSource1);
        const int plays = Plays(m_Sound->clipBonusLetter);
        Word().SpawnBonusLetter(Anchor(20.0F));
        Game::BonusLetter& letter = Letter(0);
        m_CarScene.m_Car->OnTriggerEnter2D(letter.letterCollider.Get());
        m_CarScene.m_Car->OnTriggerEnter2D(letter.letterCollider.Get());
        Word().OnCollectLetter(&letter);
        EXPECT_EQ("NullReferenceException", EngineScriptingAPITest::MessageRaisedBy([&] { Word().OnCollectLetter(nullptr); }).substr(0, 22));
        EXPECT_EQ(1, Word().collected);
        EXPECT_EQ(plays + 1, Plays(m_Sound->clipBonusLetter));
        EXPECT_EQ(m_Sound->clipBonusLetter->GetInstanceID(), source.m_AudioClip.GetInstanceID());
        EXPECT_FALSE(letter.letterCollider->get_enabled());
        EXPECT_EQ(Game::BonusLetter::kCollectClip, ScoreScene::Playing(letter.animation.Get()));
        EXPECT_FALSE(IsParked(letter));

        FramesFor(Game::BonusLetter::kHideDelay + 0.05);
        EXPECT_TRUE(IsParked(letter));
        EXPECT_EQ("", ScoreScene::Playing(letter.animation.Get()));
        EXPECT_FALSE(letter.isCollectPlayed);
        EXPECT_EQ(1, Word().collected);
    }

    // Each pickup lights every letter up to the newest and restarts the 2.0 s
    // before the strip's hide clip, which moves it away when it ends.
    TEST_F(WordBonusTests, TheStrip_LightsUpToTheNewestLetter_AndPlaysItsHideClipTwoSecondsAfterTheLastPickup)
    {
        StartGame();
        EXPECT_EQ("00000", m_ScoreScene.StripLights());
        m_Logic->GameStart();
        ZE::Animation* strip = m_ScoreScene.m_Strip->anim.Get();
        PlaceAndCollect(20.0F);
        EXPECT_EQ("10000", m_ScoreScene.StripLights());
        EXPECT_EQ(Game::WordBonusUI::kShowClip, ScoreScene::Playing(strip));
        FramesFor(1.0);
        PlaceAndCollect(40.0F);
        EXPECT_EQ("11000", m_ScoreScene.StripLights());
        EXPECT_EQ(Game::WordBonusUI::kShowClip, ScoreScene::Playing(strip));

        FramesFor(1.5);
        EXPECT_EQ("", ScoreScene::Playing(strip));
        EXPECT_EQ(0.0F, m_ScoreScene.m_StripRect->get_anchoredPosition().y);
        FramesFor(0.6);
        EXPECT_EQ(Game::WordBonusUI::kHideClip, ScoreScene::Playing(strip));
        FramesFor(ScoreScene::kStripClipLength + 0.05);
        EXPECT_EQ("", ScoreScene::Playing(strip));
        EXPECT_EQ(0.0F, m_ScoreScene.m_StripRect->get_anchoredPosition().y) << "the clips' curves are not sampled yet";
        EXPECT_EQ("11000", m_ScoreScene.StripLights());
    }

    // A damaged store cannot put the word outside its letters.
    TEST_F(WordBonusTests, StoredCountsOutsideTheWord_AreClampedWhenLoaded)
    {
        struct Case
        {
            int storedCollected, storedWords, collected, words;
            const char* placed;
        };
        const Case cases[] = {{-1, -4, 0, 0, "0"}, {9, 3, 5, 3, ""}, {5, 0, 5, 0, ""}, {3, 7, 3, 7, "3"}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.storedCollected);
            Stored(Keys::kBonusCollected, c.storedCollected);
            Stored(Keys::kBonusWords, c.storedWords);
            StartGame();
            EXPECT_EQ(c.collected, Word().collected);
            EXPECT_EQ(c.words, Word().words);
            Word().SpawnBonusLetter(Anchor(20.0F));
            EXPECT_EQ(c.placed, Placed());
            DestroyMade();
        }
    }
}
