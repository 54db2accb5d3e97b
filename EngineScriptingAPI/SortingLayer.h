#pragma once
// ZuvevEngine.SortingLayer: a sorting layer by its unique ID (one 32-bit
// integer, which is also its form across internal calls), and the layer's
// place in the tag manager's sorting order.

#include <cstdint>

#include "Platform/ManagedRuntime/Vu2RidClassDeclaration.h"

namespace ZuvevEngine
{
    struct SortingLayer
    {
        VU2RID_STRUCT(SortingLayer);
        int32_t m_Id;

        // The position value of the layer with this unique ID in the sorting order.
        static int32_t GetLayerValueFromID(int32_t id);
    };
}
