#include "Runtime/Scripting/Bindings/TextureBindingsTestClasses.h"

#include "Runtime/Camera/GUILayerStandIn.h"

void TextureSpriteBindingsTest::SetUp()
{
    static const bool s_Registered = [] {
        RegisterGUILayerStandIn();
        return true;
    }();
    (void)s_Registered;
    ScriptComponentBindingsTest::SetUp();
}

void TextureSpriteBindingsTest::TearDown()
{
    for (int id : m_Kept)
        if (Object* object = Object::IDToPointer(id))
            DestroySingleObject(object);
    m_Kept.clear();
    ScriptComponentBindingsTest::TearDown();
}
