// ZuvevEngine.Random: every draw comes from the scripting random state.
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

static float Random_Get_Custom_PropValue() { return GetScriptingRand().NextFloat(); }
static float Random_CUSTOM_Range(float min, float max) { return RangedRandom(GetScriptingRand(), min, max); }
static int Random_CUSTOM_RandomRangeInt(int min, int max) { return RangedRandom(GetScriptingRand(), min, max); }
static void Random_CUSTOM_GetRandomUnitCircle(Vector2fIcall* output)
{
    const Vector2f point = RandomPointInsideUnitCircle(GetScriptingRand());
    output->x = point.x;
    output->y = point.y;
}

ZUVEV_BINDING(ZuvevEngine_Random_get_value, "ZuvevEngine.Random::get_value", &Random_Get_Custom_PropValue)
ZUVEV_BINDING(ZuvevEngine_Random_Range, "ZuvevEngine.Random::Range", &Random_CUSTOM_Range)
ZUVEV_BINDING(ZuvevEngine_Random_RandomRangeInt, "ZuvevEngine.Random::RandomRangeInt", &Random_CUSTOM_RandomRangeInt)
ZUVEV_BINDING(ZuvevEngine_Random_GetRandomUnitCircle, "ZuvevEngine.Random::GetRandomUnitCircle", &Random_CUSTOM_GetRandomUnitCircle)
