// The font's internal calls over the font asset (Runtime/TextRendering).

#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Font.h"

namespace
{
    typedef ReadOnlyScriptingObjectOfType<TextRenderingPrivate::Font> FontArgument;
}

static ScriptingObjectPtr Font_Get_Custom_PropMaterial(FontArgument self)
{
    return Scripting::ScriptingWrapperFor(static_cast<Zuvev::Material*>(self->m_DefaultMaterial));
}
static bool Font_CUSTOM_HasCharacter(FontArgument self, char16_t unit) { return self->HasCharacter(unit, 0, 0); }
static bool Font_Get_Custom_PropDynamic(FontArgument self) { return self->IsDynamic(); }
static int Font_Get_Custom_PropFontSize(FontArgument self) { return self->m_FontSize; }

ZUVEV_BINDING(ZuvevEngine_Font_get_material, "ZuvevEngine.Font::get_material", &Font_Get_Custom_PropMaterial)
ZUVEV_BINDING(ZuvevEngine_Font_HasCharacter, "ZuvevEngine.Font::HasCharacter", &Font_CUSTOM_HasCharacter)
ZUVEV_BINDING(ZuvevEngine_Font_get_dynamic, "ZuvevEngine.Font::get_dynamic", &Font_Get_Custom_PropDynamic)
ZUVEV_BINDING(ZuvevEngine_Font_get_fontSize, "ZuvevEngine.Font::get_fontSize", &Font_Get_Custom_PropFontSize)
