#include <algorithm>
#include <string>
#include <vector>

#include "EngineScriptingAPI/Math/Random.h"
#include "Game/GameConfig.h"
#include "Game/Score/ScoreTestSupport.h"
#include "Game/Shop/ShopManager.h"
#include "Game/Shop/ShopPanelTestSupport.h"
#include "Game/Shop/ThemeManager.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Shaders/Material.h"

namespace GameTests
{
    namespace Keys = Game::PreferenceKeys;
    namespace Ids = Game::GameServiceIds;

    class ShopTests : public ScoreTest
    {
    protected:
        Game::ShopManager& Shop() { return *m_ScoreScene.m_Shop; }
        Game::ThemeManager& Themes() { return *m_ScoreScene.m_Themes; }

        // "s" for selected, "-" for unlocked, "L" for locked, per design.
        template<class List>
        static std::string States(const List& list)
        {
            std::string states;
            for (uintptr_t i = 0; i < list.Length(); ++i)
                states += list[i]->selected ? (list[i]->locked ? '!' : 's') : (list[i]->locked ? 'L' : '-');
            return states;
        }
        std::string CarStates() { return States(Shop().carThemes); }
        std::string EggStates() { return States(Shop().eggThemes); }

        int ErrorPlays() { return Plays(m_Sound->clipError); }
        int UnlockPlays() { return Plays(m_Sound->clipUnlock); }
        static std::string CarFlag(int i) { return Keys::kCarUnlockedPrefix + std::to_string(i); }
        static std::string EggFlag(int i) { return Keys::kEggUnlockedPrefix + std::to_string(i); }
        static int StoredValue(const std::string& key) { return ScoreTest::StoredValue(key.c_str()); }
    };

    TEST_F(ShopTests, AFirstStart_HasDesignZeroOfEachListSelectedAndUnlocked_TheOthersLockedAtTheirPrice)
    {
        StartGame();
        EXPECT_EQ("sLL", CarStates());
        EXPECT_EQ("sL", EggStates());
        for (uintptr_t i = 1; i < Shop().carThemes.Length(); ++i)
            EXPECT_EQ(200, Shop().carThemes[i]->price);
        EXPECT_EQ(200, Shop().eggThemes[1]->price);
        EXPECT_EQ(0, Shop().selectedCar);
        EXPECT_EQ(0, Shop().selectedEgg);
    }

    // Only a stored 1 unlocks; a stored selection outside its list, or naming
    // a design never paid for, falls back to design 0.
    TEST_F(ShopTests, StoredProgress_OnlyAFlagOfOneUnlocks_ASelectionOutOfRangeOrLockedFallsBackToDesignZero)
    {
        struct Case
        {
            const char* what;
            int flag1, flag2, selectedCar;
            std::string cars;
        };
        const Case cases[] = {
            {"flags 1 and a selection of an unlocked design", 1, 1, 2, "--s"},
            {"a flag other than 1 reads as locked", 2, 0, 0, "sLL"},
            {"a selection past the list", 1, 0, 7, "s-L"},
            {"a negative selection", 0, 1, -1, "sL-"},
            {"a selection of a locked design", 0, 0, 2, "sLL"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            Stored(CarFlag(1).c_str(), c.flag1);
            Stored(CarFlag(2).c_str(), c.flag2);
            Stored(Keys::kSelectedCar, c.selectedCar);
            StartGame();
            EXPECT_EQ(c.cars, CarStates());
            EXPECT_EQ(int(c.cars.find('s')), Shop().selectedCar);
            DestroyMade();
        }
    }

    TEST_F(ShopTests, Buying_APriceEqualToTheBalanceBuysAndLeavesZero_StoresTheFlagAsOneAndTheSelection)
    {
        Stored(Keys::kCoins, 200);
        StartGame();
        ClearKitJournal();
        Shop().SelectCarAt(2);
        EXPECT_EQ(0, Score().coins);
        EXPECT_EQ("-Ls", CarStates());
        EXPECT_EQ(1, UnlockPlays());
        EXPECT_EQ((std::vector<std::string>{"SetInt(Coins,0)", "Save()", "SetInt(" + CarFlag(2) + ",1)", "Save()", "SetInt(SelectedEgg,0)",
                                            "SetInt(SelectedCar,2)"}),
                  KitJournalCalls("CryptoPlayerPrefs"));
        // The two-tone design shows the car's two-tone part, and the next run's car its decal.
        EXPECT_TRUE(Shop().carTwoTonePart->get_activeSelf());
        m_Logic->GameInit();
        EXPECT_TRUE(m_CarScene.m_Car->carDecal->get_activeSelf());

        // Bought stays bought: selecting design 0 and design 2 again costs nothing.
        Shop().SelectCarAt(0);
        EXPECT_FALSE(Shop().carTwoTonePart->get_activeSelf());
        Shop().SelectCarAt(2);
        EXPECT_EQ(0, Score().coins);
        DestroyMade();
        StartGame();
        EXPECT_EQ("-Ls", CarStates());
    }

    TEST_F(ShopTests, Buying_APriceAboveTheBalance_PlaysTheErrorSoundAndChangesNothing)
    {
        Stored(Keys::kCoins, 199);
        StartGame();
        ClearKitJournal();
        Shop().SelectEggAt(1);
        EXPECT_EQ(1, ErrorPlays());
        EXPECT_EQ(199, Score().coins);
        EXPECT_EQ("sL", EggStates());
        EXPECT_EQ(0, Shop().selectedEgg);
        EXPECT_TRUE(KitJournalCalls("CryptoPlayerPrefs").empty());
        EXPECT_TRUE(Shop().eggDesign0->get_activeSelf());
    }

    TEST_F(ShopTests, AnEggOfDesignOne_ShowsItsShellInTheShopAndOnTheNextRunsEgg)
    {
        Stored(Keys::kCoins, 500);
        StartGame();
        Shop().SelectEggAt(1);
        EXPECT_EQ(300, Score().coins);
        EXPECT_EQ(1, StoredValue(EggFlag(1)));
        EXPECT_FALSE(Shop().eggDesign0->get_activeSelf());
        EXPECT_TRUE(Shop().eggDesign1->get_activeSelf());
        m_Logic->GameInit();
        EXPECT_TRUE(m_CarScene.m_Car->egg->shellSpecial->get_activeSelf());
    }

    // Re-selecting the selected design keeps it selected and stores the selection again.
    TEST_F(ShopTests, ClickingTheSelectedDesign_ReselectsIt_PlaysThePreviewClip_AndStoresTheSelectionAgain)
    {
        StartGame();
        ZuvevEngine::Animation* preview = Make("CarPreview")->AddComponent<ZuvevEngine::Animation>();
        const MadeClip clip = MakeClipOfLength(Game::ShopManager::kSelectClip, 1.0F);
        AddClipToAnimation(ScoreScene::NativeAnimation(preview), *clip.clip);
        Shop().carPreviewAnimation = preview;
        ClearKitJournal();
        Shop().SelectCarAt(0);
        EXPECT_EQ(Game::ShopManager::kSelectClip, ScoreScene::Playing(preview));
        DestroySingleObject(Object::IDToPointer(clip.instanceID));
        EXPECT_EQ("sLL", CarStates());
        EXPECT_EQ((std::vector<std::string>{"SetInt(SelectedEgg,0)", "SetInt(SelectedCar,0)"}), KitJournalCalls("CryptoPlayerPrefs"));
    }

    // The all-cars achievement comes with the last locked car, only while connected.
    TEST_F(ShopTests, BuyingTheLastLockedCar_UnlocksAllCars_OnlyWhileConnected)
    {
        for (const bool connected : {true, false})
        {
            SCOPED_TRACE(connected ? "connected" : "signed out");
            ServiceKitsTest::UseScriptedGameService(Service(connected));
            Stored(Keys::kCoins, 1000);
            for (int i = 1; i <= 2; ++i)
            {
                Stored(CarFlag(i).c_str(), 0);
                Stored(EggFlag(i).c_str(), 0);
            }
            StartGame();
            Shop().SelectCarAt(1);
            EXPECT_TRUE(Sent().empty()) << "design 2 is still locked";
            Shop().SelectCarAt(2);
            EXPECT_EQ(connected ? std::vector<std::string>{Unlocked(Ids::kAllCars)} : std::vector<std::string>{}, Sent());
            Shop().SelectEggAt(1);
            const std::vector<std::string> both = {Unlocked(Ids::kAllCars), Unlocked(Ids::kAllEggs)};
            EXPECT_EQ(connected ? both : std::vector<std::string>{}, Sent());
            DestroyMade();
            ResetService();
        }
    }

    // First theme 0; then theme 1 exactly when the seeded generator's draw is
    // at most 0.5; a fixed theme never changes.
    TEST_F(ShopTests, ChangeTheme_FirstGivesThemeZero_ThenOneExactlyWhenTheDrawIsAtMostAHalf_AFixedThemeNeverChanges)
    {
        StartGame();
        Themes().fixedTheme = false;
        Themes().Awake();
        EXPECT_EQ(1, Themes().themeIndex) << "before the first choice";
        bool seen[2] = {false, false};
        for (uint32_t seed = 1; seed <= 12; ++seed)
        {
            GetScriptingRand().Seed(seed);
            const float draw = ZuvevEngine::Random::Range(0.0F, 1.0F);
            GetScriptingRand().Seed(seed);
            Themes().ChangeTheme();
            const int expected = seed == 1 ? 0 : draw <= 0.5F ? 1 : 0;
            EXPECT_EQ(expected, Themes().themeIndex) << "seed " << seed << ", draw " << draw;
            if (seed > 1)
                seen[expected] = true;
        }
        EXPECT_TRUE(seen[0] && seen[1]) << "the seeds give both themes";

        Themes().fixedTheme = true;
        const int fixedIndex = Themes().themeIndex;
        for (int i = 0; i < 5; ++i)
            Themes().ChangeTheme();
        EXPECT_EQ(fixedIndex, Themes().themeIndex);
    }

    // The theme's colours reach the camera and the scenery's variants.
    TEST_F(ShopTests, ChangeTheme_ColoursTheCameraAndShowsTheScenerysVariant)
    {
        StartGame();
        for (const int index : {1, 0})
        {
            SCOPED_TRACE(index);
            Themes().themeIndex = index;
            Themes().ChangeTheme();
            const ZuvevEngine::Color expected = index == 0 ? ScoreScene::kTheme0Background : ScoreScene::kTheme1Background;
            const ColorRGBAf& background = NativeOf<::Camera>(m_CarScene.m_Rig->cam.Get()).GetBackgroundColor();
            EXPECT_FLOAT_EQ(expected.r, background.r);
            EXPECT_FLOAT_EQ(expected.b, background.b);
            for (uintptr_t i = 0; i < m_CarScene.m_Background->themeObjects1.Length(); ++i)
                EXPECT_EQ(index == 1, m_CarScene.m_Background->themeObjects1[i]->get_activeSelf());
        }
    }
}

namespace GameTests
{
    // The theme's and the selected designs' colours on real materials and particles.
    class ShopColourTests : public ShopTests
    {
    protected:
        void TearDown() override
        {
            for (int id : m_Materials)
                if (::Object* object = ::Object::IDToPointer(id))
                    DestroySingleObject(object);
            ShopTests::TearDown();
        }
        ZuvevEngine::ObjectRef<ZuvevEngine::Material> MakeMaterial()
        {
            Zuvev::Material* material = CreateObjectFromCode<Zuvev::Material>();
            m_Materials.push_back(material->GetInstanceID());
            return reinterpret_cast<ZuvevEngine::Material*>(Scripting::ScriptingWrapperFor(material));
        }
        static ColorRGBAf Get(ZuvevEngine::ObjectRef<ZuvevEngine::Material> material, const char* property)
        {
            return NativeOf<Zuvev::Material>(material.Get()).GetColor(DadedoRoz::FastPropertyName(property));
        }
        static void ExpectColor(ZuvevEngine::Color expected, ColorRGBAf actual, const char* what)
        {
            EXPECT_FLOAT_EQ(expected.r, actual.r) << what;
            EXPECT_FLOAT_EQ(expected.g, actual.g) << what;
            EXPECT_FLOAT_EQ(expected.b, actual.b) << what;
            EXPECT_FLOAT_EQ(expected.a, actual.a) << what;
        }

        std::vector<int> m_Materials;
    };

    TEST_F(ShopColourTests, ChangeTheme_ColoursTheParticlesTheSceneryMaterial_AndTheSelectedDesignsMaterials)
    {
        Stored(Keys::kCoins, 1000);
        StartGame();
        Game::ThemeManager& themes = Themes();
        ZuvevEngine::ObjectRef<ZuvevEngine::Material>* materials[] = {
            &themes.sceneryMaterial, &themes.eggMaterial1, &themes.eggMaterial2, &themes.eggMaterial3, &themes.carMaterial1,
            &themes.carMaterial2,    &themes.carMaterial3, &themes.carMaterial4, &themes.carMaterial5};
        for (auto* material : materials)
            *material = MakeMaterial();
        themes.particles = Make("ThemeParticles")->AddComponent<ZuvevEngine::ParticleSystem>();
        themes.theme1->sceneryColor1 = ZuvevEngine::Color(0.1F, 0.0F, 0.0F, 1.0F);
        themes.theme1->sceneryColor2 = ZuvevEngine::Color(0.0F, 0.2F, 0.0F, 1.0F);
        themes.theme1->particleStartColor = ZuvevEngine::Color(0.0F, 0.0F, 0.3F, 0.5F);
        Game::CarTheme& car = *Shop().carThemes[1];
        car.color1 = ZuvevEngine::Color(0.11F, 0.0F, 0.0F, 1.0F);
        car.color2 = ZuvevEngine::Color(0.12F, 0.0F, 0.0F, 1.0F);
        car.color3 = ZuvevEngine::Color(0.13F, 0.0F, 0.0F, 1.0F);
        car.color4 = ZuvevEngine::Color(0.14F, 0.0F, 0.0F, 1.0F);
        car.color5 = ZuvevEngine::Color(0.15F, 0.0F, 0.0F, 1.0F);
        Game::EggTheme& egg = *Shop().eggThemes[1];
        egg.colorA = ZuvevEngine::Color(0.21F, 0.0F, 0.0F, 1.0F);
        egg.colorB = ZuvevEngine::Color(0.22F, 0.0F, 0.0F, 1.0F);
        egg.colorC = ZuvevEngine::Color(0.23F, 0.0F, 0.0F, 1.0F);
        Shop().SelectCarAt(1);
        Shop().SelectEggAt(1);
        // Selecting already colours the materials.
        ExpectColor(car.color3, Get(themes.carMaterial3, "_Color"), "car material 3 at selection");

        for (auto* material : materials)
            NativeOf<Zuvev::Material>(material->Get()).SetColor(DadedoRoz::FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
        themes.themeIndex = 1;
        themes.ChangeTheme();
        // The start colour is kept in 8 bits a channel.
        const ZuvevEngine::Color particleColor = themes.theme1->particleStartColor;
        EXPECT_EQ(ColorRGBA32(ColorRGBAf(particleColor.r, particleColor.g, particleColor.b, particleColor.a)),
                  NativeOf<::ParticleSystem>(themes.particles.Get()).GetInitialModule().startColor.maxColor);
        ExpectColor(themes.theme1->sceneryColor1, Get(themes.sceneryMaterial, Game::ThemeManager::kSceneryColor1Property), "scenery 1");
        ExpectColor(themes.theme1->sceneryColor2, Get(themes.sceneryMaterial, Game::ThemeManager::kSceneryColor2Property), "scenery 2");
        const ZuvevEngine::Color carColors[] = {car.color1, car.color2, car.color3, car.color4, car.color5};
        ZuvevEngine::ObjectRef<ZuvevEngine::Material>* carMaterials[] = {&themes.carMaterial1, &themes.carMaterial2, &themes.carMaterial3,
                                                                         &themes.carMaterial4, &themes.carMaterial5};
        for (int i = 0; i < 5; ++i)
            ExpectColor(carColors[i], Get(*carMaterials[i], "_Color"), ("car material " + std::to_string(i + 1)).c_str());
        ExpectColor(egg.colorA, Get(themes.eggMaterial1, "_Color"), "egg material 1");
        ExpectColor(egg.colorA, Get(themes.eggMaterial2, "_Color"), "egg material 2");
        ExpectColor(egg.colorB, Get(themes.eggMaterial3, "_Color"), "egg material 3");
    }
}

namespace GameTests
{
    // The shop's panel: its root, the theme objects, the preview camera, the
    // video button, and a grid over a cell prefab with every image.
    class ShopGridTests : public ShopTests
    {
    protected:
        void StartShop()
        {
            namespace ZE = ZuvevEngine;
            StartGame();
            BuildShopPanel(Shop(), [this](const char* name, ZE::GameObject* parent) { return Make(name, parent); });
        }
        Game::ShopItem& Cell(int i) { return *Shop().cells[uintptr_t(i)]; }
        static std::string Text(ZuvevEngine::UI::Text* text) { return text->get_text()->ToUTF8(); }
        int VideoPolls()
        {
            int polls = 0;
            for (const std::string& call : KitJournalCalls("HeyzapAds"))
                polls += call == "IsAvailable(incentivized)" ? 1 : 0;
            return polls;
        }
    };

    TEST_F(ShopGridTests, Show_BuildsTheCarGrid_TwoColumnsOfCells_LockedOnesPriced_TheTwoToneCellInColoursOneAndFive)
    {
        StartShop();
        Game::CarTheme& twoTone = *Shop().carThemes[2];
        twoTone.color1 = ZuvevEngine::Color(0.3F, 0.0F, 0.0F, 1.0F);
        twoTone.color5 = ZuvevEngine::Color(0.0F, 0.0F, 0.6F, 1.0F);
        Shop().Show();
        ASSERT_EQ(uintptr_t(ScoreScene::kCars), Shop().cells.Length());
        const ZuvevEngine::Vector2 size = Shop().gridContent->get_sizeDelta();
        EXPECT_EQ(600.0F, size.x);
        EXPECT_EQ(ScoreScene::kCars * 60.0F + 80.0F, size.y);
        const float expected[][2] = {{128.0F, -80.0F}, {380.0F, -80.0F}, {128.0F, -200.0F}};
        for (int i = 0; i < ScoreScene::kCars; ++i)
        {
            const ZuvevEngine::Vector3 position = Cell(i).get_transform()->get_localPosition();
            EXPECT_EQ(expected[i][0], position.x) << i;
            EXPECT_EQ(expected[i][1], position.y) << i;
            EXPECT_EQ(Shop().gridContent.Get(), Cell(i).get_transform()->get_parent()) << i;
            EXPECT_EQ(i, Cell(i).index);
            EXPECT_EQ(i != 0, Cell(i).priceGroup->get_activeSelf()) << i;
            EXPECT_EQ(i == 0, Cell(i).selectionFrame->get_activeSelf()) << i;
        }
        EXPECT_EQ(1, Cell(1).type);
        EXPECT_FALSE(Cell(1).car2ImageObject->get_activeSelf());
        EXPECT_EQ("200", Text(Cell(1).priceLabel.Get()));
        EXPECT_EQ(3, Cell(2).type);
        EXPECT_TRUE(Cell(2).carImageObject->get_activeSelf());
        EXPECT_TRUE(Cell(2).car2ImageObject->get_activeSelf());
        EXPECT_FALSE(Cell(2).eggImageObject->get_activeSelf());
        EXPECT_FLOAT_EQ(0.3F, Cell(2).carImage->get_color().r);
        EXPECT_FLOAT_EQ(0.6F, Cell(2).car2Image->get_color().b);
        EXPECT_TRUE(Shop().shopRoot->get_activeSelf());
        EXPECT_TRUE(Shop().theme0Object->get_activeSelf());
        EXPECT_FALSE(Shop().theme1Object->get_activeSelf());
    }

    TEST_F(ShopGridTests, ASecondOpening_KeepsTheCarCells_SwitchingToEggsAndBack_RebuildsThem)
    {
        StartShop();
        Shop().Show();
        const int first = Cell(0).GetInstanceID();
        Shop().Hide();
        Shop().Show();
        EXPECT_EQ(first, Cell(0).GetInstanceID());
        Shop().PressShopButtonShowEggs();
        ASSERT_EQ(uintptr_t(ScoreScene::kEggs), Shop().cells.Length());
        EXPECT_EQ(0, Cell(0).type);
        EXPECT_EQ(2, Cell(1).type);
        EXPECT_TRUE(Cell(1).egg1ImageObject->get_activeSelf());
        Shop().PressShopButtonShowCars();
        ASSERT_EQ(uintptr_t(ScoreScene::kCars), Shop().cells.Length());
        EXPECT_NE(first, Cell(0).GetInstanceID());
    }

    // Buying through a cell: its price goes, the frame moves to it.
    TEST_F(ShopGridTests, ClickingALockedCell_BuysIt_ItsPriceHidesAndTheFrameMovesToIt)
    {
        Stored(Keys::kCoins, 250);
        StartShop();
        Shop().Show();
        Cell(1).OnClick();
        EXPECT_EQ(50, Score().coins);
        EXPECT_FALSE(Cell(1).priceGroup->get_activeSelf());
        EXPECT_TRUE(Cell(1).selectionFrame->get_activeSelf());
        EXPECT_FALSE(Cell(0).selectionFrame->get_activeSelf());
        Cell(2).OnClick();
        EXPECT_EQ(NativeClip(m_Sound->clipError), NativeSource(m_Sound->audioSource1).GetAudioClip());
        EXPECT_EQ(50, Score().coins);
        EXPECT_TRUE(Cell(1).selectionFrame->get_activeSelf());
        EXPECT_TRUE(Cell(2).priceGroup->get_activeSelf());
    }

    TEST_F(ShopGridTests, TheVideoPoll_RunsOncePerShow_Every3Seconds_UntilHide)
    {
        StartShop();
        ClearKitJournal();
        Shop().Show();
        EXPECT_EQ(1, VideoPolls());
        const std::vector<std::string> calls = KitJournalCalls("HeyzapAds");
        const bool fetched = std::find(calls.begin(), calls.end(), "Fetch(incentivized)") != calls.end();
        EXPECT_NE(fetched, Shop().shopVideoButton->get_activeSelf()) << "the button for a ready video, else a fetch";
        Shop().Show();
        EXPECT_EQ(2, VideoPolls());
        FramesFor(Game::ShopManager::kVideoPollSeconds + 0.1);
        EXPECT_EQ(3, VideoPolls()) << "one poll after a second Show";
        FramesFor(Game::ShopManager::kVideoPollSeconds);
        EXPECT_EQ(4, VideoPolls());
        Shop().Hide();
        FramesFor(3 * Game::ShopManager::kVideoPollSeconds);
        EXPECT_EQ(4, VideoPolls());
        EXPECT_FALSE(Shop().shopRoot->get_activeSelf());
    }

    TEST_F(ShopGridTests, TheVideoButton_HidesAndShowsAVideo_AWatchedOnePaysTwentyCoins)
    {
        StartShop();
        SetAdAvailable(kAdIncentivized, true);
        Shop().Show();
        ASSERT_TRUE(Shop().shopVideoButton->get_activeSelf());
        SetAdVideoCompletes(true);
        Shop().PressShopButtonWatchVideoAd();
        EXPECT_FALSE(Shop().shopVideoButton->get_activeSelf());
        PumpKitReplies();
        EXPECT_EQ(1, AdShownCount(kAdIncentivized));
        EXPECT_EQ(Game::ScoreManager::kVideoCoins, Score().coins);
    }
}
