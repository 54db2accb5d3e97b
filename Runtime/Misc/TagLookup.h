#pragma once
// The tag manager's name lookup behind a header that pulls in neither the
// object model nor the scripting backend, whose handle types still clash
// while the object model keeps its own stand-in for them.
//
// Threads: main thread.

#include <cstdint>

constexpr uint32_t kTagLookupUndefined = 0xFFFFFFFF;

// The tag number of a name in the tag manager of the current context;
// kTagLookupUndefined when the name is not registered.
uint32_t LookUpTagByName(const char* name);
