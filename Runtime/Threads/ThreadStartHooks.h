#pragma once
// What every engine thread (Thread::Run) does first and last on itself, above
// this library: the memory manager installs its per-thread allocator set-up
// and clean-up here at static initialisation, so threads need no link to the
// allocators that build on them. Without hooks a thread runs its entry alone.
//
// Threads: install before the first Thread::Run (static initialisation).

typedef void ThreadStartHook();

void SetThreadStartHooks(ThreadStartHook* enter, ThreadStartHook* exit);
