#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Testing/LogCapture.h"

using namespace SceneTest;

namespace
{
class RendererSlotTest : public SceneFixture
{
};

// Script calls reach the slot operations with any index: one outside the
// slots is refused with an error, never read or written out of bounds.
TEST_F(RendererSlotTest, SlotsOutsideTheListAreRefusedWithAnError)
{
    Renderer& renderer = Add<Renderer>(NewGameObject("R"), SpriteRenderer::GetClassIDStatic());
    renderer.SetMaterialCount(2);
    const int otherID = 12345;
    for (int slot : { -1, 2 })
    {
        LogCapture log;
        EXPECT_EQ(nullptr, static_cast<Zuvev::Material*>(renderer.GetMaterial(slot))) << slot;
        renderer.SetMaterial(PPtr<Zuvev::Material>(otherID), slot);
        EXPECT_EQ(2u, log.Count("is outside the renderer's 2 slots")) << slot;
        EXPECT_EQ(2, renderer.GetMaterialCount()) << slot;
    }
    LogCapture log;
    EXPECT_EQ(nullptr, renderer.GetAndAssignInstantiatedMaterial(-1, false));
    EXPECT_TRUE(log.Contains("material slot -1 is negative"));
    log.Clear();
    // Past the list: no error.
    EXPECT_EQ(nullptr, renderer.GetAndAssignInstantiatedMaterial(5, false));
    EXPECT_EQ("", log.Text());
}
} // namespace
