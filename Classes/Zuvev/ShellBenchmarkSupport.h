#pragma once
// The one headless shell of a benchmark program (HeadlessShellForTests.h):
// made at the first benchmark that asks and kept for the process, so every
// benchmark file of the program shares it.

#include "Classes/Zuvev/HeadlessShellForTests.h"

inline HeadlessShellForTests& BenchmarkShell()
{
    static HeadlessShellForTests* shell = [] {
        auto* made = new HeadlessShellForTests();
        if (!made->Start(apiOpenGLES3))
            return (HeadlessShellForTests*)nullptr;
        return made;
    }();
    return *shell;
}
