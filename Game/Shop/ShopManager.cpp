#include "Game/Shop/ShopManager.h"

#include <string>

#include "EngineScriptingAPI/Coroutines/YieldInstruction.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "Game/Ads/AdsManager.h"
#include "Game/GameConfig.h"
#include "Game/Score/ScoreManager.h"
#include "Game/Shop/ThemeManager.h"
#include "Game/SoundManager.h"
#include "Game/UI/MenuLogic.h"
#include "ServiceKits/CryptoPlayerPrefs.h"
#include "ServiceKits/HeyzapAds.h"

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
    // Scene data: stored inline in the owner's fields.
    c.Flags(kVu2RidTypeSerializable);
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
    // Scene data: stored inline in the owner's fields.
    c.Flags(kVu2RidTypeSerializable);
}
VU2RID_DESCRIBE(Game::ShopItem)
{
    VU2RID_FIELD(type);
    VU2RID_FIELD(index);
    VU2RID_FIELD(selectionFrame);
    VU2RID_FIELD(eggImage);
    VU2RID_FIELD(eggImageObject);
    VU2RID_FIELD(egg1Image);
    VU2RID_FIELD(egg1ImageObject);
    VU2RID_FIELD(carImage);
    VU2RID_FIELD(carImageObject);
    VU2RID_FIELD(car2Image);
    VU2RID_FIELD(car2ImageObject);
    VU2RID_FIELD(priceLabel);
    VU2RID_FIELD(priceGroup);
    VU2RID_METHOD(Init);
    VU2RID_METHOD(UnlockNow);
    VU2RID_METHOD(Select);
    VU2RID_METHOD(Unselect);
    VU2RID_METHOD(OnClick);
}
VU2RID_DESCRIBE(Game::ShopManager)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_PRIVATE_FIELD(shown);
    VU2RID_FIELD(eggPreviewAnimation);
    VU2RID_FIELD(carPreviewAnimation);
    VU2RID_PRIVATE_FIELD(eggListShown);
    VU2RID_PRIVATE_FIELD(selectedEgg);
    VU2RID_PRIVATE_FIELD(selectedCar);
    VU2RID_FIELD(eggThemes);
    VU2RID_FIELD(carThemes);
    VU2RID_PRIVATE_FIELD(cells);
    VU2RID_PRIVATE_FIELD(lastCellPosition);
    VU2RID_FIELD(gridContent);
    VU2RID_FIELD(cellPrefab);
    VU2RID_FIELD(shopRoot);
    VU2RID_FIELD(theme0Object);
    VU2RID_FIELD(theme1Object);
    VU2RID_FIELD(previewCamera);
    VU2RID_FIELD(shopVideoButton);
    VU2RID_FIELD(carTwoTonePart);
    VU2RID_FIELD(eggDesign0);
    VU2RID_FIELD(eggDesign1);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(Show);
    VU2RID_METHOD(Hide);
    VU2RID_METHOD(PressShopButtonShowCars);
    VU2RID_METHOD(PressShopButtonShowEggs);
    VU2RID_METHOD(ShowCars);
    VU2RID_METHOD(ShowEggs);
    VU2RID_METHOD(CheckShopVideoAds);
    VU2RID_METHOD(PressShopButtonWatchVideoAd);
    VU2RID_METHOD(LoadPrefs);
    VU2RID_METHOD(SavePrefs);
    VU2RID_METHOD(SelectCar);
    VU2RID_METHOD(SelectEgg);
    VU2RID_METHOD(SelectCarAt);
    VU2RID_METHOD(SelectEggAt);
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
        eggListShown = true;
        Hide();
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
        bool BuyAndSelect(Vu2Rid::ArrayOf<Design*>& list, int32_t& selected, int32_t index, const char* flagPrefix,
                          Vu2Rid::ArrayOf<ShopItem*> cells)
        {
            if (index < 0 || uintptr_t(index) >= list.Length())
                return false;
            Design& design = *list[uintptr_t(index)];
            if (design.locked)
            {
                if (ScoreManager::instance->coins < design.price)
                {
                    SoundManager::instance->PlayError();
                    if (MenuLogic::instance)
                        MenuLogic::instance->ShakeCoins();
                    return false;
                }
                SoundManager::instance->PlayUnlock();
                design.locked = false;
                ScoreManager::instance->AddCoins(-design.price);
                Store(FlagKey(flagPrefix, index), 1);
                CryptoPlayerPrefs::Save();
                if (uintptr_t(index) < cells.Length())
                    cells[uintptr_t(index)]->UnlockNow(false);
            }
            if (uintptr_t(selected) < cells.Length())
                cells[uintptr_t(selected)]->Unselect();
            list[uintptr_t(selected)]->selected = false;
            if (uintptr_t(index) < cells.Length())
                cells[uintptr_t(index)]->Select();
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

    void ShopManager::SelectCarAt(int32_t index)
    {
        const bool wasLocked = index >= 0 && uintptr_t(index) < carThemes.Length() && carThemes[uintptr_t(index)]->locked;
        if (!BuyAndSelect(carThemes, selectedCar, index, PreferenceKeys::kCarUnlockedPrefix, eggListShown ? Vu2Rid::ArrayOf<ShopItem*>() : cells))
            return;
        if (wasLocked)
            CheckCarAchievements();
        UpdateCarDesign();
        UpdateCarColors();
        PlaySelectClip(carPreviewAnimation);
        SavePrefs();
    }

    void ShopManager::SelectEggAt(int32_t index)
    {
        const bool wasLocked = index >= 0 && uintptr_t(index) < eggThemes.Length() && eggThemes[uintptr_t(index)]->locked;
        if (!BuyAndSelect(eggThemes, selectedEgg, index, PreferenceKeys::kEggUnlockedPrefix, eggListShown ? cells : Vu2Rid::ArrayOf<ShopItem*>()))
            return;
        if (wasLocked)
            CheckEggAchievements();
        UpdateEggDesign();
        UpdateEggColor();
        PlaySelectClip(eggPreviewAnimation);
        SavePrefs();
    }

    void ShopManager::SelectCar(ShopItem* cell) { SelectCarAt(cell->index); }
    void ShopManager::SelectEgg(ShopItem* cell) { SelectEggAt(cell->index); }

    void ShopManager::Show()
    {
        shown = true;
        LoadPrefs();
        shopRoot->SetActive(true);
        const int32_t theme = ThemeManager::instance->themeIndex;
        theme0Object->SetActive(theme == 0);
        theme1Object->SetActive(theme != 0);
        previewCamera->set_backgroundColor(ThemeManager::instance->CurrentTheme().cameraBackground);
        UpdateCarDesign();
        UpdateEggDesign();
        PressShopButtonShowCars();
        StopCoroutine(Vu2Rid::NewString("CheckShopVideoAds"));
        StartCoroutine(Vu2Rid::NewString("CheckShopVideoAds"));
    }

    void ShopManager::Hide()
    {
        shown = false;
        StopCoroutine(Vu2Rid::NewString("CheckShopVideoAds"));
        if (shopRoot)
            shopRoot->SetActive(false);
    }

    void ShopManager::DestroyCells()
    {
        for (uintptr_t i = 0; i < cells.Length(); ++i)
            Destroy(cells[i]->get_gameObject());
    }

    void ShopManager::PressShopButtonShowCars()
    {
        if (!eggListShown)
            return;
        DestroyCells();
        ShowCars();
    }

    void ShopManager::PressShopButtonShowEggs()
    {
        if (eggListShown)
            return;
        DestroyCells();
        ShowEggs();
    }

    namespace
    {
        // The grid of n cells: its content sized (600, n x 60 + 80), two
        // columns at x 128 and 380, rows 120 apart from y -80.
        Vu2Rid::ArrayOf<ShopItem*> BuildGrid(ShopManager& shop, uintptr_t count)
        {
            shop.gridContent->set_sizeDelta(ZuvevEngine::Vector2(600.0F, float(count) * 60.0F + 80.0F));
            Vu2Rid::ArrayOf<ShopItem*> cells = Vu2Rid::ArrayOf<ShopItem*>::New(count);
            int32_t row = 0;
            for (uintptr_t i = 0; i < count; ++i)
            {
                ShopItem* cell = ZuvevEngine::Object::Instantiate<ShopItem>(shop.cellPrefab.Get());
                ZuvevEngine::Transform* transform = cell->get_transform();
                transform->SetParent(shop.gridContent.Get(), false);
                const ZuvevEngine::Vector3 position((i % 2 == 0) ? 128.0F : 380.0F, -80.0F - 120.0F * float(row), 0.0F);
                transform->set_localPosition(position);
                transform->set_localRotation(ZuvevEngine::Quaternion::get_identity());
                transform->set_localScale(ZuvevEngine::Vector3(1.0F, 1.0F, 1.0F));
                shop.lastCellPosition = position;
                cells[i] = cell;
                if (i % 2 == 1)
                    ++row;
            }
            return cells;
        }
    }

    void ShopManager::ShowCars()
    {
        eggListShown = false;
        cells = BuildGrid(*this, carThemes.Length());
        for (uintptr_t i = 0; i < carThemes.Length(); ++i)
        {
            const CarTheme& car = *carThemes[i];
            cells[i]->Init(car.twoTone ? 3 : 1, int32_t(i), car.locked, car.price, car.selected, car.color1, car.twoTone ? car.color5 : car.color1);
        }
    }

    void ShopManager::ShowEggs()
    {
        eggListShown = true;
        cells = BuildGrid(*this, eggThemes.Length());
        for (uintptr_t i = 0; i < eggThemes.Length(); ++i)
        {
            const EggTheme& egg = *eggThemes[i];
            const bool other = egg.design != 0;
            cells[i]->Init(other ? 2 : 0, int32_t(i), egg.locked, egg.price, egg.selected, egg.colorC, other ? egg.colorB : egg.colorC);
        }
    }

    System::Collections::IEnumerator* ShopManager::CheckShopVideoAds()
    {
        for (;;)
        {
            const bool ready = HZIncentivizedAd::IsAvailable();
            shopVideoButton->SetActive(ready);
            if (!ready)
                HZIncentivizedAd::Fetch();
            co_yield Vu2Rid::New<ZuvevEngine::WaitForSeconds>(kVideoPollSeconds);
        }
    }

    void ShopManager::PressShopButtonWatchVideoAd()
    {
        shopVideoButton->SetActive(false);
        AdsManager::instance->ShowVideoAdForCoinsFromShop();
    }

    void ShopItem::Init(int32_t cellType, int32_t cellIndex, bool locked, int32_t price, bool selected, ZuvevEngine::Color color1,
                        ZuvevEngine::Color color2)
    {
        type = cellType;
        index = cellIndex;
        if (type <= 3)
        {
            eggImageObject->SetActive(type == 0);
            carImageObject->SetActive(type == 1 || type == 3);
            egg1ImageObject->SetActive(type == 2);
            car2ImageObject->SetActive(type == 3);
        }
        if (type == 0)
            eggImage->set_color(color1);
        else if (type == 1 || type == 3)
            carImage->set_color(color1);
        else if (type == 2)
            egg1Image->set_color(color1);
        if (type == 3)
            car2Image->set_color(color2);
        if (locked)
        {
            selectionFrame->SetActive(false);
            priceGroup->SetActive(true);
            priceLabel->set_text(Vu2Rid::NewString(std::to_string(price).c_str()));
        }
        else
            UnlockNow(selected);
    }

    void ShopItem::UnlockNow(bool selected)
    {
        priceGroup->SetActive(false);
        selectionFrame->SetActive(selected);
    }

    void ShopItem::Select() { selectionFrame->SetActive(true); }
    void ShopItem::Unselect() { selectionFrame->SetActive(false); }

    void ShopItem::OnClick()
    {
        SoundManager::instance->PlayButton();
        if (type == 1 || type == 3)
            ShopManager::instance->SelectCar(this);
        else if (type == 0 || type == 2)
            ShopManager::instance->SelectEgg(this);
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
        Vu2Rid::RegisterClass<ShopItem>(image, nameSpace, "ShopItem");
        Vu2Rid::RegisterClass<ShopManager>(image, nameSpace, "ShopManager");
    }
}
