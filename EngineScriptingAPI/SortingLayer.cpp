#include "EngineScriptingAPI/SortingLayer.h"

#include <cstddef>

#include "EngineScriptingAPI/InternalCall.h"

// Across internal calls a sorting layer is its integer.
static_assert(sizeof(ZuvevEngine::SortingLayer) == sizeof(int32_t) && offsetof(ZuvevEngine::SortingLayer, m_Id) == 0);

VU2RID_DESCRIBE(ZuvevEngine::SortingLayer) { VU2RID_FIELD(m_Id); }

namespace ZuvevEngine
{
    int32_t SortingLayer::GetLayerValueFromID(int32_t id)
    {
        return ZUVEV_INTERNAL_CALL(int (*)(int), "ZuvevEngine.SortingLayer::GetLayerValueFromID(System.Int32)")(id);
    }
}
