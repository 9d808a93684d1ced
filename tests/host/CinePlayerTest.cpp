// The cine schedule against a clock the test sets: ticks on time present each frame when it is
// due, late ticks present the frames they missed one a tick rather than skipping them, and a run
// that falls more than a second behind starts its schedule again without skipping either.
#include <gtest/gtest.h>
#include "CCinePlayer.h"
#include <vector>

namespace {
// The frames presented by ticks at these times (ms), -1 for a tick that presents none.
std::vector<int> FramesPresented(double dRate, int nFrames, int nFrom, const std::vector<double>& ticks)
{
    CCinePlayer cine;
    cine.Start(dRate, nFrames, nFrom, 0);
    std::vector<int> shown;
    for (double t : ticks)
        shown.push_back(cine.Tick(t));
    return shown;
}
}

TEST(CinePlayer, EachFrameIsPresentedOnceWhenDueInTurnNoneSkipped)
{
    const struct { const char* name; double rate; int frames, from; std::vector<double> ticks; std::vector<int> shown; } cases[] = {
        // 25 a second: a frame each 40 ms; ticks every 10 ms present one at 40, 80, 120.
        {"on time", 25, 5, 0, {10, 20, 39, 40, 50, 79, 80, 120}, {-1, -1, -1, 1, -1, -1, 2, 3}},
        // Round the file from the frame it started on.
        {"round", 25, 3, 1, {40, 80, 120, 160}, {2, 0, 1, 2}},
        // A tick 150 ms late: the three frames it missed come one a tick, none skipped.
        {"late", 25, 10, 0, {40, 200, 201, 202, 203, 240}, {1, 2, 3, 4, 5, 6}},
        // 30 a second with a 15.6 ms tick, as a window timer often ticks: a frame every second or third tick.
        {"30 a second", 30, 100, 0, {15.6, 31.2, 46.8, 62.4, 78.0, 93.6, 109.2}, {-1, -1, 1, -1, 2, -1, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, FramesPresented(c.rate, c.frames, c.from, c.ticks)) << c.name;
}

TEST(CinePlayer, ARunFarBehindStartsItsScheduleAgainFromWhereItIs)
{
    CCinePlayer cine;
    cine.Start(25, 100, 0, 0);
    EXPECT_EQ(1, cine.Tick(40));
    // Stalled for three seconds: the next frame, then the schedule runs from now, not all at once.
    EXPECT_EQ(2, cine.Tick(3000));
    EXPECT_EQ(1, cine.Resyncs());
    EXPECT_EQ(-1, cine.Tick(3001));
    EXPECT_EQ(3, cine.Tick(3040));
    EXPECT_EQ(3, cine.Presented());
    cine.Stop();
    EXPECT_EQ(-1, cine.Tick(4000));
}
