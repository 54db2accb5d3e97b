#pragma once
// Failure injection into the kit's calls, for the tests of the engine's error
// paths: the next count calls of that name ("substanceLinkerHandleLink",
// "substanceHandleInit", ...) answer the code and do nothing; later ones run
// as usual. Off (one atomic read a call) unless a test injects.
//
// Threads: any; the table is guarded by its own lock.

namespace SubstanceTesting
{
    void FailNext(const char* call, unsigned int code, int count = 1);
    // Drops every injected failure.
    void Reset();
}
