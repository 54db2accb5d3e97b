#include "Game/BonusWord/BonusLetter.h"

VU2RID_DESCRIBE(Game::BonusLetter)
{
    VU2RID_FIELD(isActive);
    VU2RID_FIELD(isCollectPlayed);
    VU2RID_FIELD(letterIndex);
    VU2RID_FIELD(tr);
    VU2RID_FIELD(letterCollider);
    VU2RID_FIELD(animation);
    VU2RID_FIELD(visual);
    VU2RID_METHOD(Awake);
    VU2RID_METHOD(DoCollectAnimation);
    VU2RID_METHOD(Hide);
}

namespace Game
{
    void BonusLetter::Awake()
    {
        tr = get_transform();
        letterCollider = GetComponent<ZuvevEngine::Collider2D>();
    }

    void BonusLetter::DoCollectAnimation()
    {
        if (isCollectPlayed)
            return;
        isCollectPlayed = true;
        animation->Play(Vu2Rid::NewString(kCollectClip));
        System::String* hide = Vu2Rid::NewString("Hide");
        CancelInvoke(hide);
        Invoke(hide, kHideDelay);
    }

    void BonusLetter::Hide()
    {
        tr->set_position(ZuvevEngine::Vector3(kParkedLetterX, kParkedLetterY, 0.0F));
        animation->Stop();
        isCollectPlayed = false;
    }
}
