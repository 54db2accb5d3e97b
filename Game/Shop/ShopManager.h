#pragma once
// ShopManager: the car and egg designs on sale. Each design is a colour set
// for the shared car or egg materials; it costs coins once (through the
// score keeper) and can then be selected freely. The selection and one
// unlocked flag per design are stored through CryptoPlayerPrefs; design 0
// of each list is always unlocked. One scene instance, published in Awake.
// Main thread.

#include <cstdint>

#include "EngineScriptingAPI/Animation/Animation.h"
#include "EngineScriptingAPI/Math/Color.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "Game/GameConfig.h"
#include "UIFramework/Graphics/Graphic.h"
#include "UIFramework/Text/Text.h"

namespace Game
{
    // A car design (scene data of the shop).
    class CarTheme : public System::Object
    {
        VU2RID_CLASS(CarTheme, System::Object)
    public:
        bool selected;
        bool locked;
        int32_t price;
        ZuvevEngine::Color color1;
        ZuvevEngine::Color color2;
        ZuvevEngine::Color color3;
        ZuvevEngine::Color color4;
        // A second body colour: the car shows its two-tone part.
        bool twoTone;
        ZuvevEngine::Color color5;

        void Ctor();
    };

    // An egg design (scene data of the shop).
    class EggTheme : public System::Object
    {
        VU2RID_CLASS(EggTheme, System::Object)
    public:
        // The shell variant: 0 plain, 1 the other.
        int32_t design;
        bool selected;
        bool locked;
        int32_t price;
        ZuvevEngine::Color colorA;
        ZuvevEngine::Color colorB;
        ZuvevEngine::Color colorC;

        void Ctor();
    };

    // One cell of the shop's grid (on the cell prefab).
    class ShopItem : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ShopItem, ZuvevEngine::MonoBehaviour)
    public:
        // 0 plain egg, 1 one-colour car, 2 egg of design 1, 3 two-tone car.
        int32_t type;
        // The position in its list.
        int32_t index;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> selectionFrame;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Graphic> eggImage;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> eggImageObject;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Graphic> egg1Image;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> egg1ImageObject;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Graphic> carImage;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> carImageObject;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Graphic> car2Image;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> car2ImageObject;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> priceLabel;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> priceGroup;

        // Shows and colours the image of its type, then the price (locked) or the frame.
        void Init(int32_t cellType, int32_t cellIndex, bool locked, int32_t price, bool selected, ZuvevEngine::Color color1,
                  ZuvevEngine::Color color2);
        void UnlockNow(bool selected);
        void Select();
        void Unselect();
        // The cell's button: the button sound, then the shop's selection.
        void OnClick();
    };

    class ShopManager : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ShopManager, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<ShopManager> instance;

        bool shown;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> eggPreviewAnimation;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> carPreviewAnimation;
        // Which list the grid holds (true until the first list is built).
        bool eggListShown;
        int32_t selectedEgg;
        int32_t selectedCar;
        Vu2Rid::ArrayOf<EggTheme*> eggThemes;
        Vu2Rid::ArrayOf<CarTheme*> carThemes;
        Vu2Rid::ArrayOf<ShopItem*> cells;
        ZuvevEngine::Vector3 lastCellPosition;
        ZuvevEngine::ObjectRef<ZuvevEngine::RectTransform> gridContent;
        ZuvevEngine::ObjectRef<ShopItem> cellPrefab;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> shopRoot;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> theme0Object;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> theme1Object;
        ZuvevEngine::ObjectRef<ZuvevEngine::Camera> previewCamera;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> shopVideoButton;
        // Shown iff the selected car is two-tone.
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> carTwoTonePart;
        // Shown iff the selected egg's design is not 1, and iff it is 1.
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> eggDesign0;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> eggDesign1;

        void Awake();
        // Opens the shop on the car list, in the theme's colours, with the video poll.
        void Show();
        // Closes it and stops the video poll.
        void Hide();
        // Rebuild the grid when it holds the other list.
        void PressShopButtonShowCars();
        void PressShopButtonShowEggs();
        // Build the grid: two columns of cells, rows 120 apart.
        void ShowCars();
        void ShowEggs();
        // Coroutine while shown: the video button when a rewarded video is ready, else a fetch; every 3.0 s.
        System::Collections::IEnumerator* CheckShopVideoAds();
        void PressShopButtonWatchVideoAd();

        // The selection and the unlocked flags from storage. A stored
        // selection outside its list, or naming a locked design, falls back
        // to design 0.
        void LoadPrefs();
        // Stores both selected indices; the next flush writes them.
        void SavePrefs();

        // Buys (when locked and affordable) and selects the cell's design.
        // Not enough coins: the error sound and the coin shake, nothing else.
        void SelectCar(ShopItem* cell);
        void SelectEgg(ShopItem* cell);
        // The same by index in the list; the grid's cells follow when it holds that list.
        void SelectCarAt(int32_t index);
        void SelectEggAt(int32_t index);

        void UpdateCarDesign();
        void UpdateEggDesign();
        void UpdateCarColors();
        void UpdateEggColor();
        void CheckCarAchievements();
        void CheckEggAchievements();

        CarTheme& SelectedCar() { return *carThemes[uintptr_t(selectedCar)]; }
        EggTheme& SelectedEgg() { return *eggThemes[uintptr_t(selectedEgg)]; }

        // The preview animations' clip played on a selection.
        static constexpr const char* kSelectClip = ClipNames::kShopSelect;
        static constexpr float kVideoPollSeconds = 3.0F;

    private:
        void DestroyCells();
    };

    void RegisterShopClasses(Vu2RidImage* image, const char* nameSpace);
}
