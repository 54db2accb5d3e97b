#pragma once
// The per-application folders named for the disk cache and for scripts. Any thread.

#include <string>

// "Shared": the disk cache folder used by default.
std::string GetDefaultApplicationIdentifierForCache();

// The application's persistent data folder (the documents folder), created
// with its parents when missing; empty when the platform reports none or it
// cannot be created.
std::string GetPersistentDataPathApplicationSpecific();
