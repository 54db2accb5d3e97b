#pragma once
// What the renderer scene asks of the occlusion-culling module: no
// implementation is registered in this player (GetIUmbra answers null unless
// a test installs one), so the scene never has a static part.
//
// Threads: main thread.

namespace Umbra
{
    class Tome;
    class Visibility;
}

class IUmbra
{
public:
    virtual ~IUmbra() {}
    // The number of objects baked into the occlusion data.
    virtual int GetObjectCount(const Umbra::Tome& tome) = 0;
    // The user index of object i (an index into the scene settings' renderer list).
    virtual int GetUserIndex(const Umbra::Tome& tome, int objectIndex) = 0;
    // The scene-level visibility data for the occlusion data; released through
    // ReleaseSceneVisibility.
    virtual Umbra::Visibility* CreateSceneVisibility(const Umbra::Tome& tome) = 0;
    virtual void ReleaseSceneVisibility(Umbra::Visibility* visibility) = 0;
};

// Tests install a fake; null restores the player's state.
void SetIUmbraForTests(IUmbra* value);
