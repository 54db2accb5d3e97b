// ZuvevEngine.RectOffset: the script object owns a native RectOffset record
// (plain allocator) through its first field.
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"

typedef ScriptingObjectWithIntPtrField<RectOffset> RectOffsetArgument;

static void RectOffset_CUSTOM_Init(RectOffsetArgument self)
{
    Scripting::RaiseIfNull(self.GetScriptingObject());
    self.SetPtr(new RectOffset());
}

// Reached from the finalizer thread; it frees only the record the script object owns.
static void RectOffset_CUSTOM_Cleanup(RectOffsetArgument self)
{
    RectOffset* record = self.GetPtr();
    if (record == nullptr)
        return;
    self.SetPtr(nullptr);
    delete record;
}

#define ZUVEV_RECT_OFFSET_VALUE(name, Name)                                                                         \
    static int RectOffset_Get_Custom_Prop##Name(RectOffsetArgument self) { return self->name; }                    \
    static void RectOffset_Set_Custom_Prop##Name(RectOffsetArgument self, int value) { self->name = value; }        \
    ZUVEV_BINDING(ZuvevEngine_RectOffset_get_##name, "ZuvevEngine.RectOffset::get_" #name, &RectOffset_Get_Custom_Prop##Name) \
    ZUVEV_BINDING(ZuvevEngine_RectOffset_set_##name, "ZuvevEngine.RectOffset::set_" #name, &RectOffset_Set_Custom_Prop##Name)

ZUVEV_RECT_OFFSET_VALUE(left, Left)
ZUVEV_RECT_OFFSET_VALUE(right, Right)
ZUVEV_RECT_OFFSET_VALUE(top, Top)
ZUVEV_RECT_OFFSET_VALUE(bottom, Bottom)

static int RectOffset_Get_Custom_PropHorizontal(RectOffsetArgument self) { return self->HorizontalSize(); }
static int RectOffset_Get_Custom_PropVertical(RectOffsetArgument self) { return self->VerticalSize(); }

ZUVEV_BINDING(ZuvevEngine_RectOffset_Init, "ZuvevEngine.RectOffset::Init", &RectOffset_CUSTOM_Init)
ZUVEV_BINDING(ZuvevEngine_RectOffset_Cleanup, "ZuvevEngine.RectOffset::Cleanup", &RectOffset_CUSTOM_Cleanup)
ZUVEV_BINDING(ZuvevEngine_RectOffset_get_horizontal, "ZuvevEngine.RectOffset::get_horizontal", &RectOffset_Get_Custom_PropHorizontal)
ZUVEV_BINDING(ZuvevEngine_RectOffset_get_vertical, "ZuvevEngine.RectOffset::get_vertical", &RectOffset_Get_Custom_PropVertical)
