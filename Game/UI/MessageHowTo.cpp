#include "Game/UI/MessageHowTo.h"

#include "Game/Car/Car.h"
#include "Game/GameHookLog.h"
#include "Platform/ManagedRuntime/Vu2RidString.h"

VU2RID_DESCRIBE(Game::MessageHowTo)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_PRIVATE_FIELD(following);
    VU2RID_PRIVATE_FIELD(firstPressSeen);
    VU2RID_PRIVATE_FIELD(tr);
    VU2RID_FIELD(hint1);
    VU2RID_FIELD(hint2);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(OnGameStart);
    VU2RID_METHOD(OnCarAccelerate);
    VU2RID_METHOD(LateUpdate);
    VU2RID_METHOD(HideHowTo1);
    VU2RID_METHOD(HideHowTo2);
    VU2RID_METHOD(OnGameOver);
}

namespace Game
{
    using namespace ZuvevEngine;

    namespace
    {
        constexpr const char* kHideHowTo1 = "HideHowTo1";
        constexpr const char* kHideHowTo2 = "HideHowTo2";
    }

    ObjectRef<MessageHowTo> MessageHowTo::instance;

    void MessageHowTo::Awake()
    {
        instance = this;
        tr = get_transform();
    }

    void MessageHowTo::OnGameInit()
    {
        NoteHook("MessageHowTo.OnGameInit");
        firstPressSeen = false;
        HideHowTo2();
    }

    void MessageHowTo::OnGameStart()
    {
        NoteHook("MessageHowTo.OnGameStart");
        hint1->SetActive(true);
        hint2->SetActive(false);
        following = true;
    }

    void MessageHowTo::OnCarAccelerate()
    {
        if (firstPressSeen)
            return;
        firstPressSeen = true;
        CancelInvoke(Vu2Rid::NewString(kHideHowTo1));
        Invoke(Vu2Rid::NewString(kHideHowTo1), kHint1Seconds);
    }

    void MessageHowTo::LateUpdate()
    {
        if (following)
            tr->set_position(Car::instance->egg->tr->get_position());
    }

    void MessageHowTo::HideHowTo1()
    {
        hint1->SetActive(false);
        hint2->SetActive(true);
        CancelInvoke(Vu2Rid::NewString(kHideHowTo2));
        Invoke(Vu2Rid::NewString(kHideHowTo2), kHint2Seconds);
    }

    void MessageHowTo::HideHowTo2()
    {
        hint1->SetActive(false);
        hint2->SetActive(false);
        following = false;
    }

    void MessageHowTo::OnGameOver()
    {
        NoteHook("MessageHowTo.OnGameOver");
        CancelInvoke(Vu2Rid::NewString(kHideHowTo1));
        CancelInvoke(Vu2Rid::NewString(kHideHowTo2));
        HideHowTo2();
    }
}
