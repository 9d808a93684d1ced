// Everything the ECG viewer control draws from: what the dispatch methods set.
#pragma once
#include <windows.h>

enum EcgColorItem { ECGITEM_WAVE = 0, ECGITEM_GRID = 1, ECGITEM_BACKGROUND = 2, ECGITEM_LEADTEXT = 3, ECGITEM_SCALE = 4,
                    ECGITEM_COUNT = 5 };

// Default look: a dark monitor-style picture that fits the workstation's dark theme.
constexpr COLORREF kEcgDefaultColors[ECGITEM_COUNT] = {
    RGB(0, 255, 0),      // waveform: bright green
    RGB(128, 0, 0),      // grid: dark red paper lines
    RGB(0, 0, 0),        // background: black
    RGB(255, 255, 255),  // lead labels: white
    RGB(255, 255, 0),    // calibration pulse and scale marks: yellow
};

struct EcgViewerState
{
    short nPreview = 0;    // 0 full viewer, 1 preview look
    short nFormat = 8;     // 2, 8, 14, 20, 26, 32
    short nGridType = 0;   // 0 dotted, 1 lines
    COLORREF colors[ECGITEM_COUNT] = {kEcgDefaultColors[0], kEcgDefaultColors[1], kEcgDefaultColors[2],
                                      kEcgDefaultColors[3], kEcgDefaultColors[4]};
    bool colorSet[ECGITEM_COUNT] = {};  // set by the container (SetItemColor): drawn as set in every mode
    short nFilterType = 0;  // 0 none, 1..3 Smooth Filter I..III (what each does: CEcgSignal.h)
    // None and Smooth Filter I: gain of the baseline wander kept in the trace (0 removes it, 1 as recorded).
    short nBaselineAmplitude = 1;
    short nSmoothness = 1;     // Smooth Filter I: 0 off, 1 low-pass 40 Hz, 2 low-pass 20 Hz
    short nColorLevel1 = 4;    // Smooth Filter I: tone steps of the trace edges (2, 4, 8)
    short nColorLevel2 = 64;   // Smooth Filter II: tone steps of the trace edges (32, 64, 256)
    float fQrsAmplitude = 1.0f;  // Smooth Filter III: gain of the QRS band (above 10 Hz)
    float fBaseline3 = 1.0f;     // Smooth Filter III: gain of the baseline wander
    short nColorLevel3 = 1;      // Smooth Filter III: tone steps 1..8 (1 = hard edges)
    float fGamma = 4.0f;         // Smooth Filter III: tone curve of the trace edges
};
