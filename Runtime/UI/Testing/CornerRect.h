#pragma once
// For tests and benchmarks: a new game object with a rect transform under
// parent (null: at the root) whose rect is (x, y, w, h) measured from the
// parent's lower-left corner: anchors and pivot at that corner.
class Transform;
namespace Zuvev
{
    class GameObject;
}

Zuvev::GameObject& MakeCornerRect(const char* name, Transform* parent, float x, float y, float w, float h);
