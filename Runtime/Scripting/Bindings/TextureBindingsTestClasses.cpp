#include "Runtime/Scripting/Bindings/TextureBindingsTestClasses.h"


void TextureSpriteBindingsTest::SetUp()
{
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
