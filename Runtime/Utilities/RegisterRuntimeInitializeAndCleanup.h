#pragma once
// The ordered table of global initialise/cleanup pairs. Source files register
// pairs during static construction (through a static registrar object); the
// runtime start-up runs the initialisers in ascending order number and the
// runtime cleanup runs the cleanups in reverse. Equal order numbers have no
// defined relative order.
//
// Threads: registration on the static-construction thread; execution on the main thread.

#include <cstdint>

class RegisterRuntimeInitializeAndCleanup
{
public:
    typedef void (*CallbackFunction)(void* userData);

    enum { kMaxCallbacks = 350 };

    // Registers a pair; either function may be null.
    RegisterRuntimeInitializeAndCleanup(CallbackFunction initialize, CallbackFunction cleanup, int order = 0, void* userData = nullptr);

    // Appends a pair. More than kMaxCallbacks pairs is a build-time fault: the process stops.
    static void Register(CallbackFunction initialize, CallbackFunction cleanup, int order, void* userData);

    // Sorts by order number and runs every initialiser not run yet; pairs
    // registered by an initialiser run in the same pass, after the others.
    static void ExecuteInitializations();

    // Runs every cleanup, last entry first, whether or not it was initialised.
    static void ExecuteCleanup();
};
