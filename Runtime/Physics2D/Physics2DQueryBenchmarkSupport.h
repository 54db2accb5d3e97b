#pragma once
// Shared by the query benchmarks: a 100 x 100 grid of static 0.5-unit box
// colliders one unit apart, row r at y = r, column c at x = c, so a ray
// along a row crosses 100 boxes. Needs the object life cycle and a 2D world.

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/AddComponent.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Physics2D/BoxCollider2D.h"

struct BoxGrid2D
{
    enum { kSide = 100 };

    BoxGrid2D()
    {
        gameObjects.reserve(kSide * kSide);
        for (int row = 0; row < kSide; ++row)
            for (int column = 0; column < kSide; ++column)
            {
                Zuvev::GameObject& gameObject = CreateGameObject("Box", "Transform", "BoxCollider2D", nullptr);
                gameObject.GetComponentTransform().SetPosition(Vector3f((float)column, (float)row, 0.0F));
                BoxCollider2D* box = gameObject.QueryComponent<BoxCollider2D>();
                box->m_Size = Vector2f(0.5F, 0.5F);
                box->RecreateCollider(false, nullptr);
                gameObjects.push_back(&gameObject);
            }
    }
    ~BoxGrid2D()
    {
        for (Zuvev::GameObject* gameObject : gameObjects)
            DestroyObjectHighLevel(gameObject);
    }
    BoxGrid2D(const BoxGrid2D&) = delete;
    BoxGrid2D& operator=(const BoxGrid2D&) = delete;

    std::vector<Zuvev::GameObject*> gameObjects;
};
