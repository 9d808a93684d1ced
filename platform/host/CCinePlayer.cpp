/*
 * Picks a playback rate from the file's attributes and turns clock readings into frame numbers.
 * Start must come before Tick, and both must take milliseconds from the same clock.
 */
#include "CCinePlayer.h"
#include "CDicomAttributes.h"
#include <vector>

namespace {
const double kMinRate = 1, kMaxRate = 120, kDefaultRate = 25;
const double kResyncMs = 1000;
}

double CCinePlayer::FileRate(const CDicomAttributes& a)
{
    std::vector<double> v;
    if (a.Numbers(0x00181063, v) && v[0] > 0) {  // milliseconds a frame
        // A frame time of 40 ms gives 25; one of 5 ms gives 200, out of range, so the next tags
        // are tried.
        double r = 1000 / v[0];
        if (r >= kMinRate && r <= kMaxRate)
            return r;
    }
    for (UINT nTag : {0x00180040u, 0x00082144u})
        if (a.Numbers(nTag, v) && v[0] >= kMinRate && v[0] <= kMaxRate)
            return v[0];
    return kDefaultRate;
}

void CCinePlayer::Start(double dRate, int nFrames, int nFromFrame, double dNowMs)
{
    m_bPlaying = nFrames > 1;
    m_dRate = dRate >= kMinRate && dRate <= kMaxRate ? dRate : kDefaultRate;
    m_nFrames = nFrames > 0 ? nFrames : 1;
    m_nFrom = nFromFrame;
    m_dStartMs = dNowMs;
    m_nStep = 0;
    m_nPresented = m_nResyncs = 0;
}

int CCinePlayer::Tick(double dNowMs)
{
    if (!m_bPlaying)
        return -1;
    const double dPeriod = 1000 / m_dRate;
    double dDue = m_dStartMs + (m_nStep + 1) * dPeriod;  // the frame after the one shown
    if (dNowMs < dDue)
        return -1;
    ++m_nStep;
    ++m_nPresented;
    if (dNowMs - dDue > kResyncMs) {
        // Makes the next frame due one period from now: at 25 a second, step 1 presented at 1100
        // ms moves the start to 1060, so step 2 is due at 1140.
        m_dStartMs = dNowMs - m_nStep * dPeriod;
        ++m_nResyncs;
    }
    return static_cast<int>((m_nFrom + m_nStep) % m_nFrames);
}
