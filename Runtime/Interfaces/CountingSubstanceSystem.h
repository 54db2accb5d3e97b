#pragma once
// For tests of the procedural-texture system's callers: an ISubstanceSystem
// that counts the calls of each slot and reports busy while a test says so.

#include <atomic>

#include "Runtime/Interfaces/ModuleInterfaces.h"

class CountingSubstanceSystem : public ISubstanceSystem
{
public:
    bool IsProcessing() const override { return m_Processing.load(); }
    void Update(bool skipAnimation) override
    {
        ++m_UpdateCount;
        m_LastUpdateSkippedAnimation = skipAnimation;
    }
    void WaitFinished(LoadProgress*) override { ++m_WaitFinishedCount; }
    void IncrementLoadCounter() override { m_LoadCounter.fetch_add(1); }

    std::atomic<bool> m_Processing{ false };
    std::atomic<int> m_LoadCounter{ 0 };
    int m_UpdateCount = 0;
    int m_WaitFinishedCount = 0;
    bool m_LastUpdateSkippedAnimation = false;
};
