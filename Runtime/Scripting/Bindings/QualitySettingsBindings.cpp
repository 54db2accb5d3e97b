// ZuvevEngine.QualitySettings and ZuvevEngine.SortingLayer: settings the
// global managers hold.
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/GameManagers/TagManager.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"

static void QualitySettings_Set_Custom_PropAntiAliasing(int samples) { GetQualitySettings().SetAntiAliasing(samples); }
static int SortingLayer_CUSTOM_GetLayerValueFromID(int id) { return GetTagManager().GetSortingLayerValueFromUniqueID((uint32_t)id); }

ZUVEV_BINDING(ZuvevEngine_QualitySettings_set_antiAliasing, "ZuvevEngine.QualitySettings::set_antiAliasing", &QualitySettings_Set_Custom_PropAntiAliasing)
ZUVEV_BINDING(ZuvevEngine_SortingLayer_GetLayerValueFromID, "ZuvevEngine.SortingLayer::GetLayerValueFromID", &SortingLayer_CUSTOM_GetLayerValueFromID)
