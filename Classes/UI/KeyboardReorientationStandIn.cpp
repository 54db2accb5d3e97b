#include "Classes/UI/KeyboardReorientationStandIn.h"

void KeyboardStartReorientation() {}
void KeyboardFinishReorientation() {}
