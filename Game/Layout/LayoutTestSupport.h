#pragma once
// The game fixture for the screen-relative layout components: a main camera
// that maps world x and y one to one onto screen pixels (orthographic, half
// the screen high, centred on the screen, 10 units in front of z = 0), sprite
// renderers drawing sprites of a given size, and the screen's size set in
// pixels. Main thread.

#include <vector>

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Math/Bounds.h"
#include "EngineScriptingAPI/Math/Rect.h"
#include "EngineScriptingAPI/Rendering/Renderer.h"
#include "Game/GameTestSupport.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Graphics/Mesh/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Modules/WorldPlaying.h"

namespace GameTests
{
    // The layout tests' names for the script types.
    namespace ZE = ZuvevEngine;
    using ZE::Bounds;
    using ZE::Component;
    using ZE::GameObject;
    using ZE::HideFlags;
    using ZE::Rect;
    using ZE::RectTransform;
    using ZE::Renderer;
    using ZE::Vector2;
    using ZE::Vector3;

    class LayoutTest : public GameTest
    {
    protected:
        void TearDown() override
        {
            SetWorldPlayingForTests(true);
            GameTest::TearDown();
            for (int id : m_SpriteAssets)
                if (Object* asset = Object::IDToPointer(id))
                    DestroySingleObject(asset);
            m_SpriteAssets.clear();
        }

        // The screen's size in pixels; the camera, when made, follows it.
        void SetScreen(int width, int height)
        {
            ViewInfo_OnViewResized(width, height, 1);
            if (m_Camera != nullptr)
                FitCamera();
        }

        // The main camera of the pixel mapping above.
        ZuvevEngine::Camera* MakePixelCamera()
        {
            m_Camera = MakeWith<ZuvevEngine::Camera>("Main Camera");
            m_Camera->get_gameObject()->set_tag(Vu2Rid::NewString("MainCamera"));
            NativeOf<::Camera>(m_Camera).SetOrthographic(true);
            FitCamera();
            return m_Camera;
        }

        // A game object at (x, y, z) with a sprite renderer whose sprite's
        // local box has these half extents on x and y (whole units or
        // quarters; a sprite's z extent is always 0.1), centred on the
        // object; inactive, so that scripts added next wake only when the
        // test activates it.
        ZuvevEngine::GameObject* MakeSprite(const char* name, ZuvevEngine::Vector3 halfExtents, ZuvevEngine::Vector3 position = {},
                                            ZuvevEngine::GameObject* parent = nullptr)
        {
            ZuvevEngine::GameObject* sprite = MakeInactive(name, parent);
            sprite->get_transform()->set_position(position);
            ZuvevEngine::SpriteRenderer* renderer = sprite->AddComponent<ZuvevEngine::SpriteRenderer>();
            // Four pixels a unit.
            const int width = (int)(halfExtents.x * 8.0F);
            const int height = (int)(halfExtents.y * 8.0F);
            ::Texture2D* texture = CreateObjectFromCode<::Texture2D>();
            EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, 0));
            ::Sprite* asset = CreateObjectFromCode<::Sprite>();
            asset->Initialize(texture, Rectf(0.0F, 0.0F, (float)width, (float)height), Vector2f(0.5F, 0.5F), 4.0F, 0, kSpriteMeshTypeFullRect,
                              Vector4f(), false, nullptr);
            m_SpriteAssets.push_back(asset->GetInstanceID());
            m_SpriteAssets.push_back(texture->GetInstanceID());
            NativeOf<::SpriteRenderer>(renderer).SetSprite(asset);
            return sprite;
        }
        ZuvevEngine::GameObject* MakeInactive(const char* name, ZuvevEngine::GameObject* parent = nullptr)
        {
            ZuvevEngine::GameObject* made = Make(name, parent);
            made->SetActive(false);
            return made;
        }

        ZuvevEngine::Camera* m_Camera = nullptr;

    private:
        std::vector<int> m_SpriteAssets;

        void FitCamera()
        {
            const float width = float(GetScreenManager().GetWidth());
            const float height = float(GetScreenManager().GetHeight());
            NativeOf<::Camera>(m_Camera).SetOrthographicSize(height / 2.0F);
            m_Camera->get_transform()->set_position(ZuvevEngine::Vector3(width / 2.0F, height / 2.0F, -10.0F));
        }
    };

    inline void ExpectVector(ZuvevEngine::Vector3 expected, ZuvevEngine::Vector3 actual, float tolerance = 1e-3F)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance);
        EXPECT_NEAR(expected.y, actual.y, tolerance);
        EXPECT_NEAR(expected.z, actual.z, tolerance);
    }
}
