#include "Game/Shop/ShopManager.h"

#include <string>

#include "Game/Score/GameServiceIds.h"
#include "Game/Score/ScoreManager.h"
#include "Game/Shop/ThemeManager.h"
#include "Game/SoundManager.h"
#include "ServiceKits/CryptoPlayerPrefs.h"

VU2RID_DESCRIBE(Game::CarTheme)
{
    VU2RID_FIELD(selected);
    VU2RID_FIELD(locked);
    VU2RID_FIELD(price);
    VU2RID_FIELD(color1);
    VU2RID_FIELD(color2);
    VU2RID_FIELD(color3);
    VU2RID_FIELD(color4);
    VU2RID_FIELD(twoTone);
    VU2RID_FIELD(color5);
    VU2RID_CONSTRUCTOR(Ctor);
}
VU2RID_DESCRIBE(Game::EggTheme)
{
    VU2RID_FIELD(design);
    VU2RID_FIELD(selected);
    VU2RID_FIELD(locked);
    VU2RID_FIELD(price);
    VU2RID_FIELD(colorA);
    VU2RID_FIELD(colorB);
    VU2RID_FIELD(colorC);
    VU2RID_CONSTRUCTOR(Ctor);
}
VU2RID_DESCRIBE(Game::ShopManager)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_FIELD(eggPreviewAnimation);
    VU2RID_FIELD(carPreviewAnimation);
    VU2RID_PRIVATE_FIELD(selectedEgg);
    VU2RID_PRIVATE_FIELD(selectedCar);
    VU2RID_FIELD(eggThemes);
    VU2RID_FIELD(carThemes);
    VU2RID_FIELD(carTwoTonePart);
    VU2RID_FIELD(eggDesign0);
    VU2RID_FIELD(eggDesign1);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(LoadPrefs);
    VU2RID_METHOD(SavePrefs);
    VU2RID_METHOD(SelectCar);
    VU2RID_METHOD(SelectEgg);
    VU2RID_METHOD(UpdateCarDesign);
    VU2RID_METHOD(UpdateEggDesign);
    VU2RID_METHOD(UpdateCarColors);
    VU2RID_METHOD(UpdateEggColor);
    VU2RID_METHOD(CheckCarAchievements);
    VU2RID_METHOD(CheckEggAchievements);
}

namespace Game
{
    ZuvevEngine::ObjectRef<ShopManager> ShopManager::instance;

    namespace
    {
        constexpr ZuvevEngine::Color Rgb(float r, float g, float b) { return ZuvevEngine::Color(r / 255.0F, g / 255.0F, b / 255.0F, 1.0F); }
        constexpr int32_t kDefaultPrice = 200;

        int32_t Load(const std::string& key, int32_t fallback) { return CryptoPlayerPrefs::GetInt(Vu2Rid::NewString(key.c_str()), fallback); }
        void Store(const std::string& key, int32_t value) { CryptoPlayerPrefs::SetInt(Vu2Rid::NewString(key.c_str()), value); }
        std::string FlagKey(const char* prefix, int32_t index) { return prefix + std::to_string(index); }

        void Paint(ZuvevEngine::ObjectRef<ZuvevEngine::Material>& material, ZuvevEngine::Color color)
        {
            if (material)
                material->set_color(color);
        }

        // The shared steps of loading one list: every design from 1 on
        // locked unless its stored flag is 1, design 0 unlocked, and the
        // stored selection (design 0 when outside the list or locked).
        template<class Design>
        int32_t LoadList(Vu2Rid::ArrayOf<Design*>& list, const char* selectedKey, const char* flagPrefix)
        {
            const int32_t count = int32_t(list.Length());
            int32_t selected = Load(selectedKey, 0);
            for (int32_t i = 1; i < count; ++i)
            {
                list[uintptr_t(i)]->selected = false;
                list[uintptr_t(i)]->locked = Load(FlagKey(flagPrefix, i), 0) != 1;
            }
            if (count == 0)
                return 0;
            list[0]->selected = false;
            list[0]->locked = false;
            if (selected < 0 || selected >= count || list[uintptr_t(selected)]->locked)
                selected = 0;
            list[uintptr_t(selected)]->selected = true;
            return selected;
        }

        bool AllUnlockedFromOne(auto& list)
        {
            for (uintptr_t i = 1; i < list.Length(); ++i)
                if (list[i]->locked)
                    return false;
            return true;
        }
    }

    void CarTheme::Ctor()
    {
        locked = true;
        price = kDefaultPrice;
        color1 = Rgb(0, 149, 255);
        color2 = Rgb(123, 204, 239);
        color3 = Rgb(255, 223, 50);
        color4 = Rgb(57, 57, 57);
        color5 = Rgb(0, 149, 255);
    }

    void EggTheme::Ctor()
    {
        locked = true;
        price = kDefaultPrice;
        colorA = colorB = colorC = Rgb(161, 138, 17);
    }

    void ShopManager::Awake()
    {
        instance = this;
        // Hide: the shop's panel, once the menus exist.
        LoadPrefs();
    }

    void ShopManager::LoadPrefs()
    {
        selectedEgg = LoadList(eggThemes, PreferenceKeys::kSelectedEgg, PreferenceKeys::kEggUnlockedPrefix);
        selectedCar = LoadList(carThemes, PreferenceKeys::kSelectedCar, PreferenceKeys::kCarUnlockedPrefix);
    }

    void ShopManager::SavePrefs()
    {
        Store(PreferenceKeys::kSelectedEgg, selectedEgg);
        Store(PreferenceKeys::kSelectedCar, selectedCar);
    }

    namespace
    {
        // Buying (when locked) and selecting one design of a list; false when
        // the coins do not reach its price.
        template<class Design>
        bool BuyAndSelect(Vu2Rid::ArrayOf<Design*>& list, int32_t& selected, int32_t index, const char* flagPrefix)
        {
            if (index < 0 || uintptr_t(index) >= list.Length())
                return false;
            Design& design = *list[uintptr_t(index)];
            if (design.locked)
            {
                if (ScoreManager::instance->coins < design.price)
                {
                    SoundManager::instance->PlayError();
                    // MenuLogic.ShakeCoins, once the menus exist.
                    return false;
                }
                SoundManager::instance->PlayUnlock();
                design.locked = false;
                ScoreManager::instance->AddCoins(-design.price);
                Store(FlagKey(flagPrefix, index), 1);
                CryptoPlayerPrefs::Save();
                // The cell: UnlockNow(false), once the shop's grid exists.
            }
            // The old cell: Unselect; the new cell: Select, once the grid exists.
            list[uintptr_t(selected)]->selected = false;
            selected = index;
            design.selected = true;
            return true;
        }

        void PlaySelectClip(ZuvevEngine::ObjectRef<ZuvevEngine::Animation>& animation)
        {
            if (animation)
                animation->Play(Vu2Rid::NewString(ShopManager::kSelectClip));
        }
    }

    void ShopManager::SelectCar(int32_t index)
    {
        const bool wasLocked = index >= 0 && uintptr_t(index) < carThemes.Length() && carThemes[uintptr_t(index)]->locked;
        if (!BuyAndSelect(carThemes, selectedCar, index, PreferenceKeys::kCarUnlockedPrefix))
            return;
        if (wasLocked)
            CheckCarAchievements();
        UpdateCarDesign();
        UpdateCarColors();
        PlaySelectClip(carPreviewAnimation);
        SavePrefs();
    }

    void ShopManager::SelectEgg(int32_t index)
    {
        const bool wasLocked = index >= 0 && uintptr_t(index) < eggThemes.Length() && eggThemes[uintptr_t(index)]->locked;
        if (!BuyAndSelect(eggThemes, selectedEgg, index, PreferenceKeys::kEggUnlockedPrefix))
            return;
        if (wasLocked)
            CheckEggAchievements();
        UpdateEggDesign();
        UpdateEggColor();
        PlaySelectClip(eggPreviewAnimation);
        SavePrefs();
    }

    void ShopManager::UpdateCarDesign()
    {
        if (carTwoTonePart)
            carTwoTonePart->SetActive(SelectedCar().twoTone);
    }

    void ShopManager::UpdateEggDesign()
    {
        const bool design1 = SelectedEgg().design == 1;
        if (eggDesign0)
            eggDesign0->SetActive(!design1);
        if (eggDesign1)
            eggDesign1->SetActive(design1);
    }

    void ShopManager::UpdateCarColors()
    {
        const CarTheme& car = SelectedCar();
        ThemeManager& materials = *ThemeManager::instance.Get();
        Paint(materials.carMaterial1, car.color1);
        Paint(materials.carMaterial2, car.color2);
        Paint(materials.carMaterial3, car.color3);
        Paint(materials.carMaterial4, car.color4);
        Paint(materials.carMaterial5, car.color5);
    }

    void ShopManager::UpdateEggColor()
    {
        const EggTheme& egg = SelectedEgg();
        ThemeManager& materials = *ThemeManager::instance.Get();
        Paint(materials.eggMaterial1, egg.colorA);
        Paint(materials.eggMaterial2, egg.colorA);
        Paint(materials.eggMaterial3, egg.colorB);
    }

    void ShopManager::CheckCarAchievements()
    {
        if (AllUnlockedFromOne(carThemes))
            ScoreManager::instance->AchievementUnlockAllCars();
    }

    void ShopManager::CheckEggAchievements()
    {
        if (AllUnlockedFromOne(eggThemes))
            ScoreManager::instance->AchievementUnlockAllEggs();
    }

    void RegisterShopClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<CarTheme>(image, nameSpace, "CarTheme");
        Vu2Rid::RegisterClass<EggTheme>(image, nameSpace, "EggTheme");
        Vu2Rid::RegisterClass<ShopManager>(image, nameSpace, "ShopManager");
    }
}
