#include "Game/Camera/SceneryCycle.h"

#include <type_traits>

#include "Game/Car/Car.h"
#include "Game/GameHookLog.h"
#include "Game/Shop/ThemeManager.h"

namespace Game
{
    using System::Collections::Generic::List;
    using ZuvevEngine::Transform;
    using ZuvevEngine::Vector3;

    ZuvevEngine::ObjectRef<BackgroundCycle> BackgroundCycle::instance;
    ZuvevEngine::ObjectRef<ForegroundCycle> ForegroundCycle::instance;

    // What both strips do; they differ in their piece records and spacing.
    namespace
    {
        // How far the car gets past the rearmost piece before that piece moves to the front.
        constexpr float kBehindCar = 180.0F;
        constexpr float kBackgroundSpacing = 100.0F;
        constexpr float kForegroundSpacing = 160.0F;

        // A strip without pieces or theme objects until the scene gives some.
        template<class Cycle>
        void MakeEmpty(Cycle& cycle)
        {
            using Element = std::remove_pointer_t<decltype(cycle.elements->get_Item(0))>;
            cycle.elements = List<Element*>::New();
            cycle.themeObjects0 = Vu2Rid::ArrayOf<ZuvevEngine::GameObject*>::New(0);
            cycle.themeObjects1 = Vu2Rid::ArrayOf<ZuvevEngine::GameObject*>::New(0);
        }

        template<class Cycle>
        void Wake(Cycle& cycle)
        {
            cycle.queue = List<Transform*>::New();
            for (int32_t i = 0; i < cycle.elements->get_Count(); ++i)
            {
                auto* element = cycle.elements->get_Item(i);
                element->startPosition = element->tr->get_position();
            }
        }

        template<class Cycle>
        void PutBack(Cycle& cycle)
        {
            cycle.queue->Clear();
            for (int32_t i = 0; i < cycle.elements->get_Count(); ++i)
            {
                auto* element = cycle.elements->get_Item(i);
                element->tr->set_position(element->startPosition);
                cycle.queue->Add(element->tr.Get());
            }
        }

        template<class Cycle>
        void Advance(Cycle& cycle, float spacing)
        {
            List<Transform*>* queue = cycle.queue;
            const int32_t count = queue->get_Count();
            if (!cycle.isRunning || count == 0)
                return;
            ZuvevEngine::ObjectRef<Transform> rearmost = queue->get_Item(0);
            const Vector3 rear = rearmost->get_position();
            if (Car::instance->tr->get_position().x - rear.x <= kBehindCar)
                return;
            const float x = ZuvevEngine::ObjectRef(queue->get_Item(count - 1))->get_position().x + spacing;
            queue->RemoveAt(0);
            rearmost->set_position(Vector3(x, rear.y, rear.z));
            queue->Add(rearmost.Get());
        }

        void ShowAll(Vu2Rid::ArrayOf<ZuvevEngine::GameObject*> objects, bool show)
        {
            for (uintptr_t i = 0; i < objects.Length(); ++i)
                ZuvevEngine::ObjectRef(objects[i])->SetActive(show);
        }

        template<class Cycle>
        void ShowTheme(Cycle& cycle)
        {
            const int32_t theme = ThemeManager::instance->themeIndex;
            if (theme != 0 && theme != 1)
                return;
            ShowAll(theme == 0 ? cycle.themeObjects1 : cycle.themeObjects0, false);
            ShowAll(theme == 0 ? cycle.themeObjects0 : cycle.themeObjects1, true);
        }
    }

    void BackgroundCycle::Ctor()
    {
        Super::Ctor();
        MakeEmpty(*this);
    }
    void BackgroundCycle::Awake()
    {
        instance = this;
        Wake(*this);
    }
    void BackgroundCycle::OnGameInit()
    {
        NoteHook("BackgroundCycle.OnGameInit");
        PutBack(*this);
    }
    void BackgroundCycle::OnGameStart()
    {
        NoteHook("BackgroundCycle.OnGameStart");
        isRunning = true;
    }
    void BackgroundCycle::OnGameOver()
    {
        NoteHook("BackgroundCycle.OnGameOver");
        isRunning = false;
    }
    void BackgroundCycle::LateUpdate() { Advance(*this, kBackgroundSpacing); }
    void BackgroundCycle::OnThemeChange() { ShowTheme(*this); }

    void ForegroundCycle::Ctor()
    {
        Super::Ctor();
        MakeEmpty(*this);
    }
    void ForegroundCycle::Awake()
    {
        instance = this;
        Wake(*this);
    }
    void ForegroundCycle::OnGameInit()
    {
        NoteHook("ForegroundCycle.OnGameInit");
        PutBack(*this);
    }
    void ForegroundCycle::OnGameStart()
    {
        NoteHook("ForegroundCycle.OnGameStart");
        isRunning = true;
    }
    void ForegroundCycle::OnGameOver()
    {
        NoteHook("ForegroundCycle.OnGameOver");
        isRunning = false;
    }
    void ForegroundCycle::LateUpdate() { Advance(*this, kForegroundSpacing); }
    void ForegroundCycle::OnThemeChange() { ShowTheme(*this); }
}

VU2RID_DESCRIBE(Game::Mountain)
{
    VU2RID_PRIVATE_FIELD(startPosition);
    VU2RID_FIELD(tr);
    c.Flags(kVu2RidTypeSerializable);
}

VU2RID_DESCRIBE(Game::CycledObject)
{
    VU2RID_PRIVATE_FIELD(startPosition);
    VU2RID_FIELD(tr);
    c.Flags(kVu2RidTypeSerializable);
}

VU2RID_DESCRIBE(Game::BackgroundCycle)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_PRIVATE_FIELD(isRunning);
    VU2RID_FIELD(elements);
    VU2RID_PRIVATE_FIELD(queue);
    VU2RID_FIELD(themeObjects0);
    VU2RID_FIELD(themeObjects1);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(OnGameOver);
    VU2RID_METHOD(LateUpdate);
    VU2RID_METHOD(OnThemeChange);
}

VU2RID_DESCRIBE(Game::ForegroundCycle)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_PRIVATE_FIELD(isRunning);
    VU2RID_FIELD(elements);
    VU2RID_PRIVATE_FIELD(queue);
    VU2RID_FIELD(themeObjects0);
    VU2RID_FIELD(themeObjects1);
    VU2RID_CONSTRUCTOR(Ctor);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(OnGameOver);
    VU2RID_METHOD(LateUpdate);
    VU2RID_METHOD(OnThemeChange);
}

namespace Game
{
    void RegisterSceneryClasses(Vu2RidImage* image, const char* nameSpace)
    {
        Vu2Rid::RegisterClass<Mountain>(image, nameSpace, "Mountain");
        Vu2Rid::RegisterClass<CycledObject>(image, nameSpace, "CycledObject");
        Vu2Rid::RegisterListOnce<Mountain*>();
        Vu2Rid::RegisterListOnce<CycledObject*>();
        Vu2Rid::RegisterListOnce<ZuvevEngine::Transform*>();
        Vu2Rid::RegisterClass<BackgroundCycle>(image, nameSpace, "BackgroundCycle");
        Vu2Rid::RegisterClass<ForegroundCycle>(image, nameSpace, "ForegroundCycle");
    }
}
