// What a length drawn on an image measures, from what the file says of its pixels: Pixel Spacing
// (0028,0030) at the patient; Imager Pixel Spacing (0018,1164) at the detector, corrected to the
// patient by the Estimated Radiographic Magnification Factor (0018,1114) where the file gives
// one; the calibrated regions of the Sequence of Ultrasound Regions (0018,6011) for an
// ultrasound image, for a line inside one region whose both axes are in centimetres; pixels
// otherwise. The label names the basis, so that a length measured at the detector never passes
// for one at the patient.
#pragma once
#include "Afx.h"
#include <vector>

class CDicomAttributes;

class CMeasureCalibration
{
public:
    enum Basis { Pixels, PatientSpacing, DetectorSpacing, MagnificationCorrected, UltrasoundRegion };
    struct Length
    {
        Basis nBasis;
        double dValue;  // millimetres, or pixels for Pixels
    };

    static CMeasureCalibration FromAttributes(const CDicomAttributes& attributes);
    Length Measure(double x0, double y0, double x1, double y1) const;
    // "66.15 mm", "6.62 cm (探测器)", "100.00 px": nUnit 0 millimetres, 1 centimetres.
    CString LengthText(double x0, double y0, double x1, double y1, int nUnit, int nPrecision) const;
    static const wchar_t* BasisSuffix(Basis nBasis);

private:
    struct Region
    {
        double x0, y0, x1, y1;      // pixel bounds, inclusive
        double dDeltaX, dDeltaY;    // millimetres per pixel, 0 when that axis is not a length
    };
    Basis m_nBasis = Pixels;
    double m_dRowMm = 0, m_dColumnMm = 0;  // between rows (down) and between columns (across)
    std::vector<Region> m_regions;         // an ultrasound image measures only inside these
    bool m_bUltrasound = false;
};
