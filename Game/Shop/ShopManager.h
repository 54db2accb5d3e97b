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
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"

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

    class ShopManager : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(ShopManager, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<ShopManager> instance;

        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> eggPreviewAnimation;
        ZuvevEngine::ObjectRef<ZuvevEngine::Animation> carPreviewAnimation;
        int32_t selectedEgg;
        int32_t selectedCar;
        Vu2Rid::ArrayOf<EggTheme*> eggThemes;
        Vu2Rid::ArrayOf<CarTheme*> carThemes;
        // Shown iff the selected car is two-tone.
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> carTwoTonePart;
        // Shown iff the selected egg's design is not 1, and iff it is 1.
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> eggDesign0;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> eggDesign1;

        void Awake();

        // The selection and the unlocked flags from storage. A stored
        // selection outside its list, or naming a locked design, falls back
        // to design 0.
        void LoadPrefs();
        // Stores both selected indices; the next flush writes them.
        void SavePrefs();

        // Buys (when locked and affordable) and selects the design at index.
        // Not enough coins: the error sound and the coin shake, nothing else.
        void SelectCar(int32_t index);
        void SelectEgg(int32_t index);

        void UpdateCarDesign();
        void UpdateEggDesign();
        void UpdateCarColors();
        void UpdateEggColor();
        void CheckCarAchievements();
        void CheckEggAchievements();

        CarTheme& SelectedCar() { return *carThemes[uintptr_t(selectedCar)]; }
        EggTheme& SelectedEgg() { return *eggThemes[uintptr_t(selectedEgg)]; }

        // The preview animations' clip played on a selection.
        static constexpr const char* kSelectClip = "Select";
    };

    void RegisterShopClasses(Vu2RidImage* image, const char* nameSpace);
}
