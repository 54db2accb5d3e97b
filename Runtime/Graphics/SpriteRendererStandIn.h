#pragma once
// Stand-in for the sprite renderer (class 212) until the sprite subsystem
// exists: a component that holds the sprite it draws, null when none is
// assigned. RegisterSpriteRendererStandIn gives the class-table row this
// implementation; call it before RegisterAllClasses.
//
// Threads: main thread.

#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/RendererStandIn.h"

class SpriteRenderer : public Renderer
{
public:
    SpriteRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Renderer(label, mode), m_Sprite(nullptr) {}

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 212; }

    // Not owned.
    void SetSprite(const Sprite* sprite) { m_Sprite = sprite; }
    const Sprite* GetSprite() const { return m_Sprite; }

private:
    const Sprite* m_Sprite;
};

void RegisterSpriteRendererStandIn();
