#include "Game/UI/HudNewHighScore.h"

#include "EngineScriptingAPI/Objects/GameObject.h"
#include "Game/GameHookLog.h"
#include "Platform/ManagedRuntime/Vu2RidString.h"

VU2RID_DESCRIBE(Game::HudNewHighScore)
{
    VU2RID_STATIC_FIELD(instance);
    VU2RID_PRIVATE_FIELD(rectTransform);
    VU2RID_PRIVATE_FIELD(anim);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(OnGameInit);
    VU2RID_METHOD(Show);
    VU2RID_METHOD(Hide);
}

namespace Game
{
    using namespace ZuvevEngine;

    ObjectRef<HudNewHighScore> HudNewHighScore::instance;

    void HudNewHighScore::Awake()
    {
        instance = this;
        rectTransform = GetComponent<RectTransform>();
        anim = GetComponent<Animation>();
        Hide();
    }

    void HudNewHighScore::OnGameInit()
    {
        NoteHook("HudNewHighScore.OnGameInit");
        Hide();
    }

    void HudNewHighScore::PutOutOfSight()
    {
        rectTransform->set_anchoredPosition(Vector2(rectTransform->get_anchoredPosition().x, kHiddenY));
    }

    void HudNewHighScore::Show()
    {
        if (anim->get_isPlaying())
            return;
        // Below the line the banner is out: it stays until the next reset.
        if (rectTransform->get_anchoredPosition().y < kShownBelowY)
            return;
        PutOutOfSight();
        anim->Play(Vu2Rid::NewString(kShowClip));
    }

    void HudNewHighScore::Hide()
    {
        if (anim->get_isPlaying())
            anim->Stop();
        PutOutOfSight();
    }
}
