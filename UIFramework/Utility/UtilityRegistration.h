#pragma once
// Registration of the generic containers' open definitions; each closed
// type registers itself through RegisterObjectPool, RegisterListPool or
// RegisterIndexedSet where it is first needed.

struct Vu2RidImage;

namespace ZuvevEngine::UI
{
    void RegisterUtilityClasses(Vu2RidImage* image, const char* nameSpace);
}
