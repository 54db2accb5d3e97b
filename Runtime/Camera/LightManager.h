#pragma once
// The lights that are enabled in active game objects, in order of addition:
// light culling walks this list each frame.
//
// Threads: main thread.

#include "Runtime/Containers/LinkedList.h"

class Light;

class LightManager
{
public:
    typedef List<ListNode<Light>> Lights;

    // Create and destroy the one manager (with the light class).
    static void InitializeClass();
    static void CleanupClass();

    // Appends the light, unlinking it first if it is listed.
    void AddLight(Light& light);
    void RemoveLight(Light& light);

    const Lights& GetAllLights() const { return m_Lights; }
    Lights& GetAllLights() { return m_Lights; }

private:
    Lights m_Lights;
};

LightManager& GetLightManager();
