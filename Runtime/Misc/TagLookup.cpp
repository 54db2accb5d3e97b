#include "Runtime/Misc/TagLookup.h"

#include "Runtime/GameManagers/TagManager.h"

static_assert(kTagLookupUndefined == TagManager::kUndefinedTag, "the lookup's undefined value is the manager's");

uint32_t LookUpTagByName(const char* name) { return GetTagManager().StringToTag(name); }
