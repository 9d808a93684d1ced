// The patient-information overlay of the viewer: the four corners' attributes in stored order,
// each formatted by its VR, the display items the toggles switch on, the frame of a multi-frame
// image ("帧 3/15"), and the orientation letters at the four edges, in the stored overlay font
// height and colour.
#pragma once
#include "Afx.h"
#include <vector>

class CDicomAttributes;
class CDicomImage;
class CViewerSettings;

// One text the viewer drew, kept for its log: where it belongs ("TL", "zoom", "orient-left",
// "label", ...), the text and where it was drawn, in client coordinates.
struct DrawnText
{
    CString strWhat;
    CString strText;
    RECT rc;
};

class COverlayPainter
{
public:
    struct ViewState
    {
        double dZoom;            // screen pixels per image pixel
        double dCenter, dWidth;  // the window shown
        int nFrame, nFrames;     // the frame shown, from 0, of how many
    };
    static void Paint(HDC hdc, const RECT& rcClient, const CDicomImage& image, const CDicomAttributes& attributes,
                      const CViewerSettings& settings, const ViewState& view, std::vector<DrawnText>& drawn);
    // Patient-direction letters (L/R, P/A, H/F) of a direction, strongest component first;
    // empty for an oblique direction with no component above a quarter.
    static CString DirectionLetters(double x, double y, double z);
};
