#pragma once
// The car's effects, one scene instance each: the egg's shell burst, the bomb
// explosion (one at a time), the landing dust and the coin counter that
// follows the car. Main thread.

#include "EngineScriptingAPI/Math/Vector2.h"
#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "EngineScriptingAPI/Particles/ParticleSystem.h"
#include "EngineScriptingAPI/Physics2D/Rigidbody2D.h"
#include "UIFramework/Text/Text.h"

namespace Game
{
    class EggExplode : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(EggExplode, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<EggExplode> instance;

        // The pieces of egg design value 1 are in use.
        bool useSpecialShell;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> piecesNormalRoot;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> piecesSpecialRoot;
        // The first four entries are the pieces; fewer is a scene error
        // (IndexOutOfRangeException at the first reset).
        Vu2Rid::ArrayOf<ZuvevEngine::Rigidbody2D*> piecesNormal;
        Vu2Rid::ArrayOf<ZuvevEngine::Rigidbody2D*> piecesSpecial;

        void Awake();
        // Parks the effect far away with the selected design's pieces gathered and kinematic.
        void OnGameInit();
        // The burst at position: four dynamic pieces thrown along one random
        // direction (never toward negative x) scaled by the egg's speed.
        void OnEggExplode(ZuvevEngine::Vector3 position, ZuvevEngine::Vector2 velocity);

    private:
        Vu2Rid::ArrayOf<ZuvevEngine::Rigidbody2D*> Pieces() { return useSpecialShell ? piecesSpecial : piecesNormal; }
    };

    class FXExplosion : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(FXExplosion, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<FXExplosion> instance;

        // The clone shown now, or none.
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> currentExplosion;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> explosionPrefab;

        void Awake();
        // Destroys the explosion shown.
        void OnGameInit();
        // A new explosion at position in place of the one shown.
        void Show(ZuvevEngine::Vector3 position);

    private:
        void DestroyCurrent();
    };

    class FXCarLanding : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(FXCarLanding, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<FXCarLanding> instance;

        ZuvevEngine::ObjectRef<ZuvevEngine::ParticleSystem> particles;
        // Landings shown; never reset.
        int32_t counter;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;

        void Awake();
        // Dust at position: 22 particles on the 2nd, 5th, 8th ... landing, else 12.
        void Show(ZuvevEngine::Vector3 position);
    };

    class FXCollectCoin : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(FXCollectCoin, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<FXCollectCoin> instance;

        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> root;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> label;
        // Coins shown since the display was last hidden.
        int32_t coinCount;

        void Awake();
        // One more coin on the display ("+" and the count), facing the game
        // camera; hidden 0.7 s of game time after the last coin.
        void Show();
        void Hide();
        // Follows the car's coin anchor.
        void LateUpdate();
    };

    // Registers EggExplode, FXExplosion, FXCarLanding and FXCollectCoin.
    void RegisterCarEffectClasses(Vu2RidImage* image, const char* nameSpace);
}
