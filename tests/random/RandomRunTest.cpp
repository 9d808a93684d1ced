// The random-event run in the suite: a fixed seed and a few hundred steps. The long run is the
// same test with DOVAROZ_RANDOM_SEED and DOVAROZ_RANDOM_STEPS set (see the README).
#include "CRandomRun.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>

namespace {
uint32_t FromEnvironment(const char* name, uint32_t fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : fallback;
}

TEST(RandomRun, EveryStepKeepsWhatMustAlwaysHold)
{
    AfxEnableControlContainer();
    const uint32_t seed = FromEnvironment("DOVAROZ_RANDOM_SEED", 20261223);
    const uint32_t steps = FromEnvironment("DOVAROZ_RANDOM_STEPS", 300);
    const std::vector<CRandomRun::Action> actions = CRandomRun::Generate(seed, steps);
    std::printf("random run: seed %u, %u steps\n", seed, steps);
    std::fflush(stdout);
    CRandomRun run;
    const DWORD start = GetTickCount();
    const int failedAt = run.Run(actions);
    std::printf("random run: seed %u, %u steps done in %.1f s, %zu saves, %zu boxes and popups answered\n", seed, steps,
                (GetTickCount() - start) / 1000.0, run.saves(), run.boxes());
    if (failedAt >= 0) {
        std::printf("failed %s\n", run.failure().c_str());
        // Shrinking reruns the dialog many times: say what failed before it starts.
        std::fflush(stdout);
        // Bounded so that a long run still reports within the test's time limit.
        const double shrinkSeconds = FromEnvironment("DOVAROZ_RANDOM_SHRINK_SECONDS", 900);
        const std::vector<CRandomRun::Action> shortest = CRandomRun::Shrink(actions, failedAt, 40, shrinkSeconds);
        std::printf("shortest failing sequence found (%zu steps):\n", shortest.size());
        for (const CRandomRun::Action& a : shortest)
            std::printf("  %ls\n", a.describe().c_str());
    }
    EXPECT_EQ(-1, failedAt) << "seed " << seed << ": " << run.failure();
}
}
