#pragma once
// The engine tags that tell the game's colliders apart. Their texts are the
// scene's: the tag manager of every scene that runs the game defines them
// (kTagNames, in this order). Each is a managed string made on first use.

#include "Platform/ManagedRuntime/Vu2RidCorlib.h"

namespace Game
{
    inline constexpr const char* kTagNames[] = {"Ground", "Car", "Egg", "Coin", "BonusLetter", "Water", "KillZone"};

    class GameTags : public System::Object
    {
        VU2RID_CLASS(GameTags, System::Object)
    public:
        // Road surfaces, ramps and obstacles.
        static System::String* Ground() { return Get(s_Ground, kTagNames[0]); }
        // The car's own colliders.
        static System::String* Car() { return Get(s_Car, kTagNames[1]); }
        static System::String* Egg() { return Get(s_Egg, kTagNames[2]); }
        static System::String* Coin() { return Get(s_Coin, kTagNames[3]); }
        static System::String* BonusLetter() { return Get(s_BonusLetter, kTagNames[4]); }
        static System::String* Water() { return Get(s_Water, kTagNames[5]); }
        static System::String* KillZone() { return Get(s_KillZone, kTagNames[6]); }

        static System::String* s_Ground;
        static System::String* s_Car;
        static System::String* s_Egg;
        static System::String* s_Coin;
        static System::String* s_BonusLetter;
        static System::String* s_Water;
        static System::String* s_KillZone;

    private:
        static System::String* Get(System::String*& slot, const char* text)
        {
            if (slot == nullptr)
                slot = Vu2Rid::NewString(text);
            return slot;
        }
    };

    // Registers GameTags.
    void RegisterGameTags(Vu2RidImage* image, const char* nameSpace);
}
