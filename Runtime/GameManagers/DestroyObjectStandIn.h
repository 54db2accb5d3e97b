#pragma once
// Stand-in for the high-level destroy of the object life cycle until that
// exists: destroys the object at once (DestroySingleObject). Null does nothing.

class Object;

void DestroyObjectHighLevel(Object* object, bool forceDestroy = false);
