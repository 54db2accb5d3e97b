#pragma once
// The shop's panel for the shop manager of the game's test scene: its root,
// the theme objects, the preview camera, the video button, and a grid over a
// cell prefab with every image. Built once the shop has woken.

#include <functional>

#include "EngineScriptingAPI/Camera/Camera.h"
#include "EngineScriptingAPI/Objects/GameObject.h"
#include "EngineScriptingAPI/Objects/RectTransform.h"
#include "Game/Shop/ShopManager.h"
#include "UIFramework/Graphics/Image.h"
#include "UIFramework/Text/Text.h"

namespace GameTests
{
    // Makes a test object under the parent (none: a root), destroyed with the test's objects.
    using MakeTestObject = std::function<ZuvevEngine::GameObject*(const char* name, ZuvevEngine::GameObject* parent)>;

    inline void BuildShopPanel(Game::ShopManager& shop, const MakeTestObject& make)
    {
        namespace ZE = ZuvevEngine;
        shop.shopRoot = make("ShopRoot", nullptr);
        shop.theme0Object = make("ShopTheme0", nullptr);
        shop.theme1Object = make("ShopTheme1", nullptr);
        shop.previewCamera = make("PreviewCamera", nullptr)->AddComponent<ZE::Camera>();
        shop.shopVideoButton = make("VideoButton", nullptr);
        shop.gridContent = make("Grid", nullptr)->AddComponent<ZE::RectTransform>();
        ZE::GameObject* prefab = make("CellPrefab", nullptr);
        prefab->AddComponent<ZE::RectTransform>();
        Game::ShopItem* item = prefab->AddComponent<Game::ShopItem>();
        item->selectionFrame = make("Frame", prefab);
        item->priceGroup = make("PriceGroup", prefab);
        ZE::GameObject* label = make("Price", prefab);
        label->AddComponent<ZE::RectTransform>();
        item->priceLabel = label->AddComponent<ZE::UI::Text>();
        const struct
        {
            ZE::ObjectRef<ZE::UI::Graphic> Game::ShopItem::*image;
            ZE::ObjectRef<ZE::GameObject> Game::ShopItem::*object;
        } images[] = {{&Game::ShopItem::eggImage, &Game::ShopItem::eggImageObject},
                      {&Game::ShopItem::egg1Image, &Game::ShopItem::egg1ImageObject},
                      {&Game::ShopItem::carImage, &Game::ShopItem::carImageObject},
                      {&Game::ShopItem::car2Image, &Game::ShopItem::car2ImageObject}};
        for (const auto& image : images)
        {
            ZE::GameObject* made = make("Image", prefab);
            made->AddComponent<ZE::RectTransform>();
            item->*image.image = made->AddComponent<ZE::UI::Image>();
            item->*image.object = made;
        }
        shop.cellPrefab = item;
    }
}
