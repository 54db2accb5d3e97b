#include "Runtime/Scripting/Bindings/TextRenderingBindingsStandIn.h"

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/Scripting/Backend/ICallString.h"
#include "Runtime/Scripting/Bindings/InternalCallRegistration.h"
#include "Runtime/Scripting/Bindings/ScriptingObjectArguments.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

using TextRenderingPrivate::TextMesh;

namespace
{
    typedef ReadOnlyScriptingObjectOfType<TextMesh> TextMeshArgument;
}

void RegisterTextRenderingStandIn()
{
    SetClassTableStandIn(TextMesh::GetClassIDStatic(), &ProduceObject<TextMesh>, (int)sizeof(TextMesh));
}

static ScriptingStringPtr TextMesh_Get_Custom_PropText(TextMeshArgument self)
{
    const std::string& text = self->m_Text;
    return scripting_string_new(text.c_str(), (unsigned)text.size());
}
static void TextMesh_Set_Custom_PropText(TextMeshArgument self, ICallString text) { self->m_Text = text.AsStdString(); }

ZUVEV_BINDING(ZuvevEngine_TextMesh_get_text, "ZuvevEngine.TextMesh::get_text", &TextMesh_Get_Custom_PropText)
ZUVEV_BINDING(ZuvevEngine_TextMesh_set_text, "ZuvevEngine.TextMesh::set_text", &TextMesh_Set_Custom_PropText)
