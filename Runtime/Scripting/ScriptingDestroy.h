#pragma once
// Destroying objects on behalf of script code. A destruction from a script
// is queued (it happens in a later delayed-call pass); with no delay the
// object's behaviours, and those of its direct children, are disabled at
// once so that its scripts get no further calls this frame.
//
// Threads: main thread only.

class Object;

namespace Zuvev
{
    class GameObject;
}

namespace Scripting
{
    // While the world is not playing: only the edit-mode error. A null
    // object does nothing.
    void DestroyObjectFromScripting(Object* object, float delay);
    // At once, through the checks of the object's kind; assets are not
    // treated apart (the flag is not used).
    void DestroyObjectFromScriptingImmediate(Object* object, bool allowDestroyingAssets);
    // Disables every behaviour of the game object in component order.
    void DisableBehaviours(Zuvev::GameObject& gameObject);
}
