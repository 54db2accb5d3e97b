#pragma once
// Player start-up's loading of the global managers from "globalgamemanagers"
// (slot n of the manager context is the object of local ID n + 1) and of the
// rest of "globalgamemanagers.assets". Each returns the empty text on
// success, else the failure text the caller prints before start-up fails.
//
// A loaded object is placed in its slot only when its class derives from the
// slot's class, so the typed accessors never see an object of another class;
// a slot whose object is missing or of another class stays empty.
//
// Threads: main thread.

#include <string>

// The managers start-up needs before graphics exist: player settings, input,
// build, graphics and quality settings and the run-on-load manager. The first
// one missing or of another class fails with "Failed to load <class>
// (internal index #<slot>)." and two more lines.
std::string PlayerLoadSettingsAndInput(const std::string& managersPath);

// Every global slot whose bit (1 << slot) is set in the mask and whose class
// is registered; the tag manager must be among them, the others may be
// missing. Then the preload table (local ID 1 of the asset file) and the
// whole asset file are loaded, and the run-time instance IDs are moved below
// -10000 (persistent ones continue from 10000).
std::string PlayerLoadGlobalManagers(const std::string& managersPath, const std::string& assetsPath, unsigned mask);
