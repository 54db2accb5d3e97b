// The release player started cold on the sample data for four frames, timed
// whole as a child process: wall_ms against cpu_ms, the child's own user and
// system time. A player that waits on timers while it loads spends wall time
// asleep; wall_over_cpu shows it (run pinned to one core, where a sleep
// cannot overlap another thread's work).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    // Runs the program with its output discarded; false when it could not
    // start or did not exit with status 0. `usage` receives its resource use.
    bool RunChild(const char* const* arguments, rusage& usage)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child;
        const int started = posix_spawn(&child, arguments[0], &actions, nullptr, const_cast<char* const*>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0)
            return false;
        int status = 0;
        if (wait4(child, &status, 0, &usage) != child)
            return false;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    double Milliseconds(const timeval& t)
    {
        return (double)t.tv_sec * 1e3 + (double)t.tv_usec * 1e-3;
    }
}

static void BM_PlayerColdStart(benchmark::State& state)
{
    // Written once per process, so the data always matches the writer just built.
    static const std::string data = PLAYER_COLD_START_DATA;
    static const bool written = [] {
        const char* write[] = { WRITE_SAMPLE_DATA, data.c_str(), nullptr };
        rusage ignored;
        return RunChild(write, ignored);
    }();
    if (!written)
    {
        state.SkipWithError("the sample data could not be written");
        return;
    }
    const char* run[] = { PLAYER_PROGRAM, "--frames", "4", data.c_str(), nullptr };
    double wallMs = 0;
    double cpuMs = 0;
    for (auto _ : state)
    {
        rusage usage;
        const auto start = std::chrono::steady_clock::now();
        const bool ran = RunChild(run, usage);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        if (!ran)
        {
            state.SkipWithError("the player failed");
            return;
        }
        state.SetIterationTime(wall.count());
        wallMs += wall.count() * 1e3;
        cpuMs += Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    }
    const double runs = (double)state.iterations();
    state.counters["wall_ms"] = benchmark::Counter(wallMs / runs);
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs / runs);
    state.counters["wall_over_cpu"] = benchmark::Counter(cpuMs > 0 ? wallMs / cpuMs : 0);
}
BENCHMARK(BM_PlayerColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
