#pragma once
// The endless road. LevelSectionManager (one scene instance) makes a fixed
// pool of section copies at wake, deals section kinds from a shuffled list,
// places each new section at the end point of the last one, streams one more
// in each time the egg passes a section's checkpoint and, from the third pass
// on, takes the oldest one back into the pool. LevelSection is the root of
// one section: it numbers its score gates, resets its obstacles, coins and
// lifts, and parks itself at its own place off-screen when it is taken back.
// Checkpoint, TriggerScore and LevelSectionStartPoint are its triggers.
//
// Every pooled section, clones made when a kind runs out included, has a
// parking place of its own (100 units below the previous one) and is a child
// of the manager. Main thread: the run's hooks and the 2D trigger reports.

#include <cstdint>

#include "EngineScriptingAPI/Math/Vector3.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/MonoBehaviour.h"
#include "EngineScriptingAPI/Objects/Transform.h"
#include "Game/Road/LevelObjects.h"
#include "Platform/ManagedRuntime/Vu2RidList.h"
#include "UIFramework/Text/Text.h"

namespace Game
{
    class LevelSection;

    // True for an egg-tagged collider whose Egg has not ended the run.
    bool IsUnbrokenEgg(ZuvevEngine::Collider2D* other);

    class Checkpoint : public LevelDynamicObject
    {
        VU2RID_CLASS(Checkpoint, LevelDynamicObject)
    public:
        // Set by the section at wake.
        ZuvevEngine::ObjectRef<LevelSection> section;
        bool isPassed;

        void OnGameStart() override;
        // The first unbroken egg streams the road on.
        void OnTriggerEnter2D(ZuvevEngine::Collider2D* other);
    };

    // A score gate: the unbroken egg passing it sets the score to its number
    // and turns its flag 90 degrees, once per run.
    class TriggerScore : public LevelDynamicObject
    {
        VU2RID_CLASS(TriggerScore, LevelDynamicObject)
    public:
        bool isPassed;
        int32_t scoreNumber;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> flag;
        ZuvevEngine::ObjectRef<ZuvevEngine::UI::Text> label;

        void Init(int32_t number);
        void Start();
        void OnGameStart() override;
        void OnTriggerEnter2D(ZuvevEngine::Collider2D* other);
        void HideFlag();
        void ShowFlag();
    };

    class LevelSection : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(LevelSection, ZuvevEngine::MonoBehaviour)
    public:
        // Copies of one template share it; below 1 for the start section,
        // whose checkpoint streams nothing.
        int32_t sectionID;
        // The number the next section's first gate gets.
        int32_t nextScoreNumber;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> sectionStartPoint;
        // The next section is placed at its world position.
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> sectionEndPoint;
        ZuvevEngine::ObjectRef<Checkpoint> checkpoint;
        // In road order.
        Vu2Rid::ArrayOf<TriggerScore*> triggerScores;
        Vu2Rid::ArrayOf<LevelDynamicObject*> levelDynamicObjects;
        Vu2Rid::ArrayOf<Bumper*> bumpers;
        Vu2Rid::ArrayOf<Lift*> lifts;
        Vu2Rid::ArrayOf<Coin*> coins;
        // Shown while the section waits for the run, hidden when it starts.
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> uiTapToPlay;
        // Hidden while waiting, shown when the run starts.
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> uiShownInRun;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> bonusLetterSpawnPoint;
        ZuvevEngine::ObjectRef<ZuvevEngine::Transform> tr;
        // Given by the pool.
        ZuvevEngine::Vector3 parkPosition;
        // Active while the section is in the game.
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> activeContent;

        void Ctor();
        void Awake();
        // Placed at position, its gates numbered from firstNumber.
        void OnGameInit(int32_t firstNumber, ZuvevEngine::Vector3 position);
        void OnGameStart();
        // Parked; coins, gates and the checkpoint reset at the next start.
        void RemoveFromGame();
        void CheckpointPassed();
    };

    // A trigger at a section's start: the unbroken egg entering it tells the
    // manager which kind of section it is in.
    class LevelSectionStartPoint : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(LevelSectionStartPoint, ZuvevEngine::MonoBehaviour)
    public:
        // The section two levels up the parent chain.
        ZuvevEngine::ObjectRef<LevelSection> section;

        void Start();
        void OnTriggerEnter2D(ZuvevEngine::Collider2D* other);
    };

    class LevelSectionManager : public ZuvevEngine::MonoBehaviour
    {
        VU2RID_CLASS(LevelSectionManager, ZuvevEngine::MonoBehaviour)
    public:
        static ZuvevEngine::ObjectRef<LevelSectionManager> instance;

        int32_t currentSectionId;
        // A test setting: deal only forcedSectionId.
        bool forceSection;
        int32_t forcedSectionId;
        // A bonus letter goes into every n-th spawned section; set at each OnGameInit.
        int32_t spawnBonusScoreModulo;
        int32_t randomCursor;
        // One entry per template, in a shuffled order.
        System::Collections::Generic::List<int32_t>* sectionIds;
        int32_t initialSectionCount;
        ZuvevEngine::ObjectRef<ZuvevEngine::GameObject> prefabSectionStart;
        int32_t prefabSectionsPoolCount;
        Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> prefabSections;
        // Made at the first OnGameInit and reused.
        ZuvevEngine::ObjectRef<LevelSection> sectionStart;
        // Parked sections, free for use.
        System::Collections::Generic::List<LevelSection*>* pool;
        // In the road, oldest first; the start section is not among them.
        System::Collections::Generic::List<LevelSection*>* activeSections;
        int32_t spawnedCount;
        int32_t passedCount;
        // The parking place the next copy gets.
        ZuvevEngine::Vector3 nextParkPosition;

        static constexpr float kParkX = -2000.0F;
        static constexpr float kParkY = -2000.0F;
        static constexpr float kParkStep = 100.0F;

        void Ctor();
        void Awake();
        void InitPool();
        void ShuffleList();
        // The next kind of the deal, -1 without kinds.
        int32_t GetNextSectionID();
        void SpawnNewSection();
        void OnGameInit();
        void OnGameStart();
        void SectionPassed(LevelSection* section);
        void OnNewSection(int32_t id);

        // The letter spacing for a number of words completed: 3 to 7.
        static int32_t BonusLetterSpacing(int32_t wordsCompleted);
        // The template index a forced kind clones, or -1 for a kind outside the table.
        static int32_t ForcedTemplateIndex(int32_t sectionId);

    private:
        // A parked copy of the template, a child of the manager at the next free place.
        LevelSection* MakeParkedCopy(ZuvevEngine::GameObject* prefab);
        int32_t CloneTemplateIndex();
        LevelSection* TakeFromPool(int32_t id);
    };

    // Registers the road's classes (after the level objects).
    void RegisterRoadClasses(Vu2RidImage* image, const char* nameSpace);
}
