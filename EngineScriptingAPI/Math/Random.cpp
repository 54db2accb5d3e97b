#include "EngineScriptingAPI/Math/Random.h"

#include <cstddef>

#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

VU2RID_DESCRIBE(ZuvevEngine::Random) {}

// The unit-circle call writes its point as the bindings' two-float record.
static_assert(sizeof(ZuvevEngine::Vector2) == sizeof(Vector2fIcall) && offsetof(Vector2fIcall, y) == offsetof(ZuvevEngine::Vector2, y));

namespace ZuvevEngine
{
    int32_t Random::RandomRangeInt(int32_t min, int32_t max)
    {
        return ZUVEV_INTERNAL_CALL(int (*)(int, int), "ZuvevEngine.Random::RandomRangeInt(System.Int32,System.Int32)")(min, max);
    }

    float Random::get_value() { return ZUVEV_INTERNAL_CALL(float (*)(), "ZuvevEngine.Random::get_value()")(); }

    Vector2 Random::get_insideUnitCircle()
    {
        Vector2 point;
        GetRandomUnitCircle(point);
        return point;
    }

    void Random::GetRandomUnitCircle(Vector2& output)
    {
        ZUVEV_INTERNAL_CALL(void (*)(Vector2fIcall*), "ZuvevEngine.Random::GetRandomUnitCircle(ZuvevEngine.Vector2&)")(
            reinterpret_cast<Vector2fIcall*>(&output));
    }
}
