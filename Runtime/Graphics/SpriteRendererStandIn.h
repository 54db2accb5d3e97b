#pragma once
// Stand-in for the sprite renderer (class 212) until the sprite subsystem
// exists: a renderer that holds the sprite it draws (null when none is
// assigned) and draws nothing. RegisterSpriteRendererStandIn gives the
// class-table row this implementation and lets a rect transform's reset read
// the sprite; call it before RegisterAllClasses.
//
// Threads: main thread.

#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Renderer.h"

class SpriteRenderer : public Renderer
{
public:
    SpriteRenderer(MemLabelIdentifier label, ObjectCreationMode mode) : Renderer(kRendererSprite, label, mode), m_Sprite(nullptr) {}
    void Render(int, const ChannelAssigns&) override {}

    int GetClassIDVirtualInternal() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 212; }

    // Not owned.
    void SetSprite(const Sprite* sprite) { m_Sprite = sprite; }
    const Sprite* GetSprite() const { return m_Sprite; }

private:
    const Sprite* m_Sprite;
};

void RegisterSpriteRendererStandIn();
