#include "Game/GameTags.h"

namespace Game
{
    System::String* GameTags::s_Ground;
    System::String* GameTags::s_Car;
    System::String* GameTags::s_Egg;
    System::String* GameTags::s_Coin;
    System::String* GameTags::s_BonusLetter;
    System::String* GameTags::s_Water;
    System::String* GameTags::s_KillZone;
}

VU2RID_DESCRIBE(Game::GameTags)
{
    VU2RID_STATIC_FIELD(s_Ground);
    VU2RID_STATIC_FIELD(s_Car);
    VU2RID_STATIC_FIELD(s_Egg);
    VU2RID_STATIC_FIELD(s_Coin);
    VU2RID_STATIC_FIELD(s_BonusLetter);
    VU2RID_STATIC_FIELD(s_Water);
    VU2RID_STATIC_FIELD(s_KillZone);
}

namespace Game
{
    void RegisterGameTags(Vu2RidImage* image, const char* nameSpace) { Vu2Rid::RegisterClass<GameTags>(image, nameSpace, "GameTags"); }
}
