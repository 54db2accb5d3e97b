#pragma once
// The screen-relative layout components and the shuffle bag, registered with the game's image.

struct Vu2RidImage;

namespace Game
{
    void RegisterLayoutClasses(Vu2RidImage* image, const char* nameSpace);
}
