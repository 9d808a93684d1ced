// Cine playback of a multi-frame image, scheduled by the clock: frame k of a run is due k frame
// times after the run began, and each tick of a timer presents the next frame once it is due, one
// at a time, so that a late tick delays frames but never skips one. A run that falls more than a
// second behind starts its schedule again from the frame it has reached (counted as a resync).
#pragma once
#include "Afx.h"

class CDicomAttributes;

class CCinePlayer
{
public:
    // Frames per second the file asks for: Frame Time (0018,1063), Cine Rate (0018,0040) or
    // Recommended Display Frame Rate (0008,2144), the first that holds a rate from 1 to 120;
    // else 25.
    static double FileRate(const CDicomAttributes& attributes);

    void Start(double dRate, int nFrames, int nFromFrame, double dNowMs);
    void Stop() { m_bPlaying = false; }
    bool IsPlaying() const { return m_bPlaying; }
    double Rate() const { return m_dRate; }
    // The frame to present now, or -1 while the one presented last is still the one due.
    int Tick(double dNowMs);
    int Presented() const { return m_nPresented; }
    int Resyncs() const { return m_nResyncs; }

private:
    bool m_bPlaying = false;
    double m_dRate = 25, m_dStartMs = 0;
    int m_nFrames = 1, m_nFrom = 0;
    long long m_nStep = 0;  // frames presented in this schedule
    int m_nPresented = 0, m_nResyncs = 0;
};
