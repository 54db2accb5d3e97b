#pragma once
// Helpers that the game-object internal calls share: they read a script
// argument and, when it is unusable, raise an exception to the calling
// script instead of returning.
//
// Threads: the main thread, inside an internal call.

#include <cstdint>

#include "Runtime/Scripting/Backend/ICallString.h"

// The tag number named by a script's tag argument. A null string raises
// System.NullReferenceException; a name the tag manager does not know raises
// ZuvevEngine.ZuvevException. Neither returns.
uint32_t ExtractTagThrowing(ICallString name);
