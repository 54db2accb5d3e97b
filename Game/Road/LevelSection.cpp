#include "Game/Road/LevelSection.h"

#include "EngineScriptingAPI/Attributes/ComponentAttributes.h"
#include "EngineScriptingAPI/Attributes/PropertyAttributes.h"
#include "EngineScriptingAPI/Logging/Debug.h"
#include "EngineScriptingAPI/Math/Quaternion.h"
#include "EngineScriptingAPI/Math/Random.h"
#include "Game/BonusWord/WordBonusManager.h"
#include "Game/Car/Car.h"
#include "Game/GameHookLog.h"
#include "Game/GameTags.h"
#include "Game/Score/ScoreManager.h"
#include "Platform/ManagedRuntime/Vu2RidRandom.h"

namespace Game
{
    using System::Collections::Generic::List;
    using ZuvevEngine::ObjectRef;
    using ZuvevEngine::Quaternion;
    using ZuvevEngine::Vector3;

    bool IsUnbrokenEgg(ZuvevEngine::Collider2D* other)
    {
        if (!other->CompareTag(GameTags::Egg()))
            return false;
        ObjectRef<Egg> egg = other->GetComponent<Egg>();
        return egg && !egg->isFinished;
    }

    // --------------------------------------------------------------- Checkpoint

    void Checkpoint::OnGameStart()
    {
        Super::OnGameStart();
        isPassed = false;
    }

    void Checkpoint::OnTriggerEnter2D(ZuvevEngine::Collider2D* other)
    {
        if (isPassed || !IsUnbrokenEgg(other))
            return;
        isPassed = true;
        section->CheckpointPassed();
    }

    // ------------------------------------------------------------- TriggerScore

    void TriggerScore::Init(int32_t number)
    {
        scoreNumber = number;
        label->set_text(Vu2Rid::ToString(number));
        HideFlag();
    }

    void TriggerScore::Start() { HideFlag(); }

    void TriggerScore::OnGameStart()
    {
        Super::OnGameStart();
        isPassed = false;
        HideFlag();
    }

    void TriggerScore::OnTriggerEnter2D(ZuvevEngine::Collider2D* other)
    {
        if (isPassed || !IsUnbrokenEgg(other))
            return;
        isPassed = true;
        ShowFlag();
        ScoreManager::instance->OnTriggerScore(scoreNumber);
    }

    void TriggerScore::HideFlag() { flag->set_localRotation(Quaternion::get_identity()); }

    void TriggerScore::ShowFlag() { flag->Rotate(0.0F, 0.0F, 90.0F); }

    // ------------------------------------------------------------- LevelSection

    namespace
    {
        template<class T>
        Vu2Rid::ArrayOf<T*> NoneOf()
        {
            return Vu2Rid::ArrayOf<T*>::New(0);
        }

        void ShowIfSet(ObjectRef<ZuvevEngine::GameObject> object, bool show)
        {
            if (object)
                object->SetActive(show);
        }
    }

    void LevelSection::Ctor()
    {
        Super::Ctor();
        sectionID = -1;
        triggerScores = NoneOf<TriggerScore>();
        levelDynamicObjects = NoneOf<LevelDynamicObject>();
        bumpers = NoneOf<Bumper>();
        lifts = NoneOf<Lift>();
        coins = NoneOf<Coin>();
    }

    void LevelSection::Awake()
    {
        tr = get_transform();
        if (checkpoint)
            checkpoint->section = this;
    }

    void LevelSection::OnGameInit(int32_t firstNumber, Vector3 position)
    {
        tr->set_position(position);
        ShowIfSet(activeContent, true);
        const int32_t gates = static_cast<int32_t>(triggerScores.Length());
        for (int32_t i = 0; i < gates; ++i)
            ObjectRef(triggerScores[uintptr_t(i)])->Init(firstNumber + i);
        nextScoreNumber = firstNumber + gates;
        ShowIfSet(uiTapToPlay, true);
        ShowIfSet(uiShownInRun, false);
    }

    void LevelSection::OnGameStart()
    {
        if (checkpoint)
            checkpoint->OnGameStart();
        for (TriggerScore* gate : triggerScores)
            ObjectRef(gate)->OnGameStart();
        for (Bumper* bumper : bumpers)
            ObjectRef(bumper)->OnGameStart();
        for (Lift* lift : lifts)
            ObjectRef(lift)->OnGameStart();
        for (Coin* coin : coins)
            ObjectRef(coin)->Show();
        for (LevelDynamicObject* obstacle : levelDynamicObjects)
            ObjectRef(obstacle)->OnGameStart();
        ShowIfSet(uiTapToPlay, false);
        ShowIfSet(uiShownInRun, true);
    }

    void LevelSection::RemoveFromGame()
    {
        tr->set_position(parkPosition);
        for (LevelDynamicObject* obstacle : levelDynamicObjects)
            ObjectRef(obstacle)->RemoveFromGame();
        for (Bumper* bumper : bumpers)
            ObjectRef(bumper)->RemoveFromGame();
        for (Lift* lift : lifts)
            ObjectRef(lift)->RemoveFromGame();
        ShowIfSet(activeContent, false);
    }

    void LevelSection::CheckpointPassed() { LevelSectionManager::instance->SectionPassed(this); }

    // --------------------------------------------------- LevelSectionStartPoint

    // Two levels below its section; placed anywhere else, the missing parent
    // raises a NullReferenceException here and a missing section one at the
    // first trigger.
    void LevelSectionStartPoint::Start()
    {
        section = ObjectRef(ObjectRef(get_transform()->get_parent())->get_parent())->GetComponent<LevelSection>();
    }

    void LevelSectionStartPoint::OnTriggerEnter2D(ZuvevEngine::Collider2D* other)
    {
        if (IsUnbrokenEgg(other))
            LevelSectionManager::instance->currentSectionId = section->sectionID;
    }

    // ------------------------------------------------------ LevelSectionManager

    ObjectRef<LevelSectionManager> LevelSectionManager::instance;

    void LevelSectionManager::Ctor()
    {
        Super::Ctor();
        randomCursor = -1;
        sectionIds = List<int32_t>::New();
        initialSectionCount = 3;
        prefabSectionsPoolCount = 3;
        prefabSections = Vu2Rid::ArrayOf<ZuvevEngine::GameObject*>::New(0);
        pool = List<LevelSection*>::New();
        activeSections = List<LevelSection*>::New();
        nextParkPosition = Vector3(kParkX, kParkY, 0.0F);
    }

    void LevelSectionManager::Awake()
    {
        instance = this;
        InitPool();
    }

    LevelSection* LevelSectionManager::MakeParkedCopy(ZuvevEngine::GameObject* prefab)
    {
        const Vector3 place = nextParkPosition;
        nextParkPosition.y -= kParkStep;
        ZuvevEngine::Object* clone = ZuvevEngine::Object::Instantiate(prefab, place, Quaternion::get_identity());
        ObjectRef<ZuvevEngine::GameObject> made = Vu2Rid::Cast<ZuvevEngine::GameObject>(clone);
        made->get_transform()->SetParent(get_transform());
        LevelSection* section = made->GetComponent<LevelSection>();
        ObjectRef(section)->parkPosition = place;
        return section;
    }

    void LevelSectionManager::InitPool()
    {
        pool = List<LevelSection*>::New();
        nextParkPosition = Vector3(kParkX, kParkY, 0.0F);
        for (ZuvevEngine::GameObject* prefab : prefabSections)
        {
            LevelSection* last = nullptr;
            for (int32_t i = 0; i < prefabSectionsPoolCount; ++i)
            {
                last = MakeParkedCopy(prefab);
                pool->Add(last);
                ObjectRef(last)->RemoveFromGame();
            }
            if (last != nullptr)
                sectionIds->Add(ObjectRef(last)->sectionID);
        }
        randomCursor = -1;
        ShuffleList();
    }

    void LevelSectionManager::ShuffleList()
    {
        // A new generator seeded from the clock for each shuffle.
        System::Random* random = System::Random::New();
        for (int32_t n = sectionIds->get_Count() - 1; n >= 1; --n)
        {
            const int32_t k = random->Next(n + 1);
            const int32_t kept = sectionIds->get_Item(n);
            sectionIds->set_Item(n, sectionIds->get_Item(k));
            sectionIds->set_Item(k, kept);
        }
    }

    int32_t LevelSectionManager::GetNextSectionID()
    {
        const int32_t count = sectionIds->get_Count();
        if (count == 0)
            return -1;
        if (randomCursor > 0)
        {
            --randomCursor;
            return sectionIds->get_Item(randomCursor);
        }
        randomCursor = count - 1;
        ShuffleList();
        return sectionIds->get_Item(0);
    }

    int32_t LevelSectionManager::ForcedTemplateIndex(int32_t sectionId)
    {
        switch (sectionId)
        {
        case 6: return 2;
        case 27: return 20;
        case 33: return 19;
        case 35: return 21;
        default: return -1;
        }
    }

    int32_t LevelSectionManager::BonusLetterSpacing(int32_t wordsCompleted)
    {
        if (wordsCompleted < 1)
            return 3;
        if (wordsCompleted < 3)
            return 4;
        if (wordsCompleted < 5)
            return 5;
        if (wordsCompleted < 7)
            return 6;
        return 7;
    }

    int32_t LevelSectionManager::CloneTemplateIndex()
    {
        const int32_t count = static_cast<int32_t>(prefabSections.Length());
        if (forceSection)
        {
            const int32_t index = ForcedTemplateIndex(forcedSectionId);
            if (index >= 0 && index < count)
                return index;
            // A test setting naming no template: a random one keeps the road going.
            ZuvevEngine::Debug::LogError(System::String::Format(
                Vu2Rid::NewString("LevelSectionManager: the forced section {0} has no template among the {1}; a random one is used instead."),
                forcedSectionId, count));
        }
        return ZuvevEngine::Random::Range(0, count);
    }

    LevelSection* LevelSectionManager::TakeFromPool(int32_t id)
    {
        for (int32_t i = 0; i < pool->get_Count(); ++i)
        {
            LevelSection* section = pool->get_Item(i);
            if (ObjectRef(section)->sectionID == id)
            {
                pool->RemoveAt(i);
                return section;
            }
        }
        return nullptr;
    }

    void LevelSectionManager::SpawnNewSection()
    {
        const int32_t active = activeSections->get_Count();
        ObjectRef<LevelSection> last = spawnedCount < 1 ? sectionStart.Get() : activeSections->get_Item(active - 1);
        const Vector3 position = last->sectionEndPoint->get_position();

        LevelSection* taken = nullptr;
        if (pool->get_Count() > 0)
        {
            const int32_t id = GetNextSectionID();
            taken = TakeFromPool(forceSection ? forcedSectionId : id);
        }
        if (taken == nullptr)
        {
            if (prefabSections.Length() == 0)
            {
                ZuvevEngine::Debug::LogError(Vu2Rid::NewString("LevelSectionManager: no section templates to spawn from."));
                return;
            }
            taken = MakeParkedCopy(prefabSections[uintptr_t(CloneTemplateIndex())]);
        }
        ObjectRef<LevelSection> section = taken;
        ++spawnedCount;
        const int32_t firstNumber = active > 0 ? ObjectRef(activeSections->get_Item(active - 1))->nextScoreNumber : 1;
        section->OnGameInit(firstNumber, position);
        section->OnGameStart();
        activeSections->Add(taken);
        if (spawnBonusScoreModulo > 0 && spawnedCount % spawnBonusScoreModulo == 0)
            WordBonusManager::instance->SpawnBonusLetter(section->bonusLetterSpawnPoint.Get());
    }

    void LevelSectionManager::OnGameInit()
    {
        NoteHook("LevelSectionManager.OnGameInit");
        spawnedCount = 0;
        passedCount = 0;
        if (!sectionStart)
        {
            ZuvevEngine::Object* clone = ZuvevEngine::Object::Instantiate(prefabSectionStart.Get(), Vector3(-2000.0F, 2000.0F, 0.0F), Quaternion::get_identity());
            sectionStart = Vu2Rid::Cast<ZuvevEngine::GameObject>(clone)->GetComponent<LevelSection>();
        }
        sectionStart->OnGameInit(0, Vector3(-10.0F, 0.0F, 0.0F));
        while (activeSections->get_Count() > 0)
        {
            LevelSection* oldest = activeSections->get_Item(0);
            activeSections->RemoveAt(0);
            ObjectRef(oldest)->RemoveFromGame();
            pool->Add(oldest);
        }
        spawnBonusScoreModulo = BonusLetterSpacing(WordBonusManager::instance->words);
        for (int32_t i = 0; i < initialSectionCount; ++i)
            SpawnNewSection();
    }

    void LevelSectionManager::OnGameStart()
    {
        NoteHook("LevelSectionManager.OnGameStart");
        currentSectionId = 0;
        sectionStart->OnGameStart();
        for (LevelSection* section : *activeSections)
            ObjectRef(section)->OnGameStart();
    }

    void LevelSectionManager::SectionPassed(LevelSection* passed)
    {
        if (ObjectRef(passed)->sectionID < 1)
            return;
        SpawnNewSection();
        ++passedCount;
        if (passedCount >= 3 && activeSections->get_Count() > 0)
        {
            LevelSection* oldest = activeSections->get_Item(0);
            activeSections->RemoveAt(0);
            ObjectRef(oldest)->RemoveFromGame();
            pool->Add(oldest);
        }
    }

    void LevelSectionManager::OnNewSection(int32_t id) { currentSectionId = id; }
}

VU2RID_DESCRIBE(Game::Checkpoint)
{
    VU2RID_PRIVATE_FIELD(section);
    VU2RID_PRIVATE_FIELD(isPassed);
    VU2RID_VIRTUAL(OnGameStart);
    VU2RID_METHOD(OnTriggerEnter2D);
}

VU2RID_DESCRIBE(Game::TriggerScore)
{
    VU2RID_PRIVATE_FIELD(isPassed);
    VU2RID_PRIVATE_FIELD(scoreNumber);
    VU2RID_FIELD(flag);
    VU2RID_FIELD(label);
    VU2RID_METHOD(Init);
    VU2RID_METHOD(Start);
    VU2RID_VIRTUAL(OnGameStart);
    VU2RID_METHOD(OnTriggerEnter2D);
    VU2RID_METHOD(HideFlag);
    VU2RID_METHOD(ShowFlag);
}

VU2RID_DESCRIBE(Game::LevelSection)
{
    using ZuvevEngine::HeaderAttribute;
    VU2RID_FIELD(sectionID).Attribute<HeaderAttribute>("SECTION IDENTIFICATION");
    VU2RID_FIELD(nextScoreNumber).Attribute<HeaderAttribute>("SCORE NUMBER FOR THE NEXT SECTION");
    VU2RID_FIELD(sectionStartPoint).Attribute<HeaderAttribute>("SECTION DELIMITERS");
    VU2RID_FIELD(sectionEndPoint);
    VU2RID_FIELD(checkpoint).Attribute<HeaderAttribute>("CHECKPOINT");
    VU2RID_FIELD(triggerScores).Attribute<HeaderAttribute>("SCORE TRIGGERS");
    VU2RID_FIELD(levelDynamicObjects).Attribute<HeaderAttribute>("DYNAMIC OBSTACLES");
    VU2RID_FIELD(bumpers).Attribute<HeaderAttribute>("BUMPERS");
    VU2RID_FIELD(lifts).Attribute<HeaderAttribute>("LIFT");
    VU2RID_FIELD(coins).Attribute<HeaderAttribute>("COINS");
    VU2RID_FIELD(uiTapToPlay).Attribute<HeaderAttribute>("TUTORIAL IN START SECTION ONLY");
    VU2RID_FIELD(uiShownInRun);
    VU2RID_FIELD(bonusLetterSpawnPoint).Attribute<HeaderAttribute>("BONUS LETTER SPAWN POINT");
    VU2RID_PRIVATE_FIELD(tr);
    VU2RID_PRIVATE_FIELD(parkPosition);
    VU2RID_FIELD(activeContent);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(RemoveFromGame);
    VU2RID_METHOD(CheckpointPassed);
}

VU2RID_DESCRIBE(Game::LevelSectionStartPoint)
{
    c.Attribute<ZuvevEngine::RequireComponent>(Vu2Rid::TypeArg<ZuvevEngine::BoxCollider2D>);
    VU2RID_PRIVATE_FIELD(section);
    VU2RID_METHOD(Start);
    VU2RID_METHOD(OnTriggerEnter2D);
}

VU2RID_DESCRIBE(Game::LevelSectionManager)
{
    using ZuvevEngine::HeaderAttribute;
    VU2RID_STATIC_FIELD(instance);
    VU2RID_PRIVATE_FIELD(currentSectionId);
    VU2RID_FIELD(forceSection);
    VU2RID_FIELD(forcedSectionId);
    VU2RID_PRIVATE_FIELD(spawnBonusScoreModulo).Attribute<HeaderAttribute>("BONUS LETTER SPAWN");
    VU2RID_PRIVATE_FIELD(randomCursor).Attribute<HeaderAttribute>("SPAWN SECTION");
    VU2RID_PRIVATE_FIELD(sectionIds);
    VU2RID_FIELD(initialSectionCount);
    VU2RID_FIELD(prefabSectionStart).Attribute<HeaderAttribute>("PREFAB SECTION START");
    VU2RID_FIELD(prefabSectionsPoolCount).Attribute<HeaderAttribute>("PREFABS SECTION");
    VU2RID_FIELD(prefabSections);
    VU2RID_PRIVATE_FIELD(sectionStart);
    VU2RID_PRIVATE_FIELD(pool);
    VU2RID_PRIVATE_FIELD(activeSections);
    VU2RID_PRIVATE_FIELD(spawnedCount);
    VU2RID_PRIVATE_FIELD(passedCount);
    VU2RID_PRIVATE_FIELD(nextParkPosition);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(InitPool);
    VU2RID_METHOD(ShuffleList);
    VU2RID_METHOD(GetNextSectionID);
    VU2RID_METHOD(SpawnNewSection);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(SectionPassed);
    VU2RID_METHOD(OnNewSection);
}

namespace Game
{
    void RegisterRoadClasses(Vu2RidImage* image, const char* nameSpace)
    {
        RegisterLevelObjectClasses(image, nameSpace);
        Vu2Rid::RegisterClass<Checkpoint>(image, nameSpace, "Checkpoint");
        Vu2Rid::RegisterClass<TriggerScore>(image, nameSpace, "TriggerScore");
        Vu2Rid::RegisterClass<LevelSection>(image, nameSpace, "LevelSection");
        Vu2Rid::RegisterClass<LevelSectionStartPoint>(image, nameSpace, "LevelSectionStartPoint");
        Vu2Rid::RegisterListOnce<LevelSection*>();
        Vu2Rid::RegisterListOnce<int32_t>();
        Vu2Rid::RegisterClass<LevelSectionManager>(image, nameSpace, "LevelSectionManager");
    }
}
