#include "Runtime/Scripting/Bindings/TextureBindingsTestClasses.h"

#include "Runtime/Camera/GUILayerStandIn.h"
#include "Runtime/Graphics/TextureAndSpriteStandIns.h"
#include "Runtime/Scripting/Testing/TestEngineImage.h"

VU2RID_DESCRIBE(ZuvevEngine::Texture2D) {}
VU2RID_DESCRIBE(ZuvevEngine::Sprite) {}
VU2RID_DESCRIBE(ZuvevEngine::RectTransform) {}
VU2RID_DESCRIBE(ZuvevEngine::GUILayer) {}
VU2RID_DESCRIBE(ZuvevEngine::CullingGroup) { VU2RID_FIELD(m_Ptr); }

void TextureSpriteBindingsTest::SetUp()
{
    static const bool s_Queued = [] {
        // The engine image first: these classes derive from its classes.
        TestEngineImage::Queue();
        Vu2Rid::QueueImageRegistration([] {
            Vu2RidImage* image = Vu2Rid::RegisterImage("ZuvevEngine.dll");
            Vu2Rid::RegisterClass<ZuvevEngine::Texture2D>(image, "ZuvevEngine", "Texture2D");
            Vu2Rid::RegisterClass<ZuvevEngine::Sprite>(image, "ZuvevEngine", "Sprite");
            Vu2Rid::RegisterClass<ZuvevEngine::RectTransform>(image, "ZuvevEngine", "RectTransform");
            Vu2Rid::RegisterClass<ZuvevEngine::GUILayer>(image, "ZuvevEngine", "GUILayer");
            Vu2Rid::RegisterClass<ZuvevEngine::CullingGroup>(image, "ZuvevEngine", "CullingGroup");
        });
        RegisterTextureAndSpriteStandIns();
        RegisterGUILayerStandIn();
        return true;
    }();
    (void)s_Queued;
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
