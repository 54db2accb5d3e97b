#pragma once
// Shared by the wind tests: wind zones on game objects of a scene, listed
// with the wind manager and destroyed after the test (nothing in the player
// makes zones, so the tests add them directly).

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/InstanceID.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Terrain/WindManager.h"

class WindZoneTest : public SceneTest::SceneFixture
{
protected:
    void TearDown() override
    {
        for (WindZone* zone : m_Zones)
        {
            zone->SetGameObjectInternal(nullptr);
            DestroySingleObject(zone);
        }
        SceneFixture::TearDown();
    }

    // A listed zone at the position (looking along +z).
    WindZone& AddZone(WindZone::WindZoneMode mode, const Vector3f& position, float strength, float radius = 20.0F)
    {
        Zuvev::GameObject& go = NewGameObject("Wind");
        go.GetComponentTransform().SetPosition(position);
        WindZone* zone = CreateObjectFromCode<WindZone>();
        zone->SetGameObjectInternal(&go);
        zone->mode = mode;
        zone->radius = radius;
        zone->mainStrength = strength;
        zone->pulseMagnitude = 0.0F;
        WindManager::GetInstance().GetList().push_back(zone->GetNode());
        m_Zones.push_back(zone);
        return *zone;
    }

    std::vector<WindZone*> m_Zones;
};
