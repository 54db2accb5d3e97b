#include "Classes/ShellGlobals.h"

bool _supportsMSAA = false;
bool _renderingInited = false;

