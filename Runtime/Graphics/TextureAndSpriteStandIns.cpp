#include "Runtime/Graphics/TextureAndSpriteStandIns.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Graphics/Sprite.h"

namespace
{
    template<typename T>
    void SetStandIn()
    {
        SetClassTableStandIn(T::GetClassIDStatic(), &ProduceObject<T>, (int)sizeof(T));
    }
}

void RegisterTextureAndSpriteStandIns()
{
    SetStandIn<Sprite>();
}
