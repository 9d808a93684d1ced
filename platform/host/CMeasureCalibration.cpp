/*
 * Turns the spacing attributes of a DICOM image into the length between two image points, together
 * with the basis that length rests on. FromAttributes settles the source once: ultrasound regions
 * if there are any, otherwise patient spacing, otherwise detector spacing. Measure applies that
 * choice to two points and falls back to pixels where no scale holds. LengthText formats the
 * result and names the basis when it is not the patient's own spacing.
 */
#include "CMeasureCalibration.h"
#include "CDicomAttributes.h"
#include <cmath>

namespace {
const UINT kPixelSpacing = 0x00280030, kImagerPixelSpacing = 0x00181164, kMagnification = 0x00181114;
const UINT kUltrasoundRegions = 0x00186011, kMinX0 = 0x00186018, kMinY0 = 0x0018601A, kMaxX1 = 0x0018601C,
           kMaxY1 = 0x0018601E, kUnitsX = 0x00186024, kUnitsY = 0x00186026, kDeltaX = 0x0018602C,
           kDeltaY = 0x0018602E;
const int kUnitCentimetre = 3;  // Physical Units X/Y Direction

bool Spacing(const CDicomAttributes& a, UINT nTag, double* pRow, double* pColumn)
{
    // Row spacing comes first: 0.5 and 0.25 mean 0.5 mm from row to row and 0.25 mm from column to
    // column. On failure the outputs stay untouched.
    std::vector<double> v;
    if (!a.Numbers(nTag, v) || v.size() != 2 || !(v[0] > 0) || !(v[1] > 0))
        return false;
    *pRow = v[0];
    *pColumn = v[1];
    return true;
}

double One(const CDicomAttributes& a, UINT nTag, UINT nSequence, int nItem, double dMissing)
{
    // Anything but exactly one value counts as missing, so the caller's default decides: -1 for a
    // region bound gets that region dropped.
    std::vector<double> v;
    return a.Numbers(nTag, v, nSequence, nItem) && v.size() == 1 ? v[0] : dMissing;
}
}

const wchar_t* CMeasureCalibration::BasisSuffix(Basis nBasis)
{
    switch (nBasis) {
    case DetectorSpacing: return L" (探测器)";
    case MagnificationCorrected: return L" (放大校正)";
    case UltrasoundRegion: return L" (超声区域)";
    default: return L"";
    }
}

CMeasureCalibration CMeasureCalibration::FromAttributes(const CDicomAttributes& a)
{
    CMeasureCalibration c;
    if (int nRegions = a.ItemCount(kUltrasoundRegions)) {
        // Set even if every region is dropped below, so an image with regions is not measured by
        // its pixel spacing.
        c.m_bUltrasound = true;
        for (int i = 0; i < nRegions; ++i) {
            Region r = {One(a, kMinX0, kUltrasoundRegions, i, -1), One(a, kMinY0, kUltrasoundRegions, i, -1),
                        One(a, kMaxX1, kUltrasoundRegions, i, -1), One(a, kMaxY1, kUltrasoundRegions, i, -1), 0, 0};
            if (r.x0 < 0 || r.y0 < 0 || r.x1 < r.x0 || r.y1 < r.y0)
                continue;
            // Physical Delta X/Y are in the region's units: centimetres for a length.
            double dx = One(a, kDeltaX, kUltrasoundRegions, i, 0), dy = One(a, kDeltaY, kUltrasoundRegions, i, 0);
            // An axis in another unit keeps delta 0, which Measure treats as no length. A length
            // needs no sign, and 0.05 cm a pixel becomes 0.5 mm.
            if (One(a, kUnitsX, kUltrasoundRegions, i, 0) == kUnitCentimetre && std::fabs(dx) > 0)
                r.dDeltaX = std::fabs(dx) * 10;
            if (One(a, kUnitsY, kUltrasoundRegions, i, 0) == kUnitCentimetre && std::fabs(dy) > 0)
                r.dDeltaY = std::fabs(dy) * 10;
            c.m_regions.push_back(r);
        }
        return c;
    }
    double dRow = 0, dColumn = 0, dDetectorRow = 0, dDetectorColumn = 0;
    bool bPatient = Spacing(a, kPixelSpacing, &dRow, &dColumn);
    bool bDetector = Spacing(a, kImagerPixelSpacing, &dDetectorRow, &dDetectorColumn);
    // Pixel Spacing equal to Imager Pixel Spacing is the detector's, not calibrated at the patient.
    if (bPatient && !(bDetector && dRow == dDetectorRow && dColumn == dDetectorColumn)) {
        c.m_nBasis = PatientSpacing;
        c.m_dRowMm = dRow;
        c.m_dColumnMm = dColumn;
    } else if (bDetector) {
        // The estimated magnification brings the detector's size back to the patient's, at the
        // depth it was estimated for; a factor below one is no magnification and is ignored.
        double m = One(a, kMagnification, 0, 0, 1);
        // Detector spacing 0.2 with factor 1.25 gives 0.16 mm. A factor above 10 is ignored too.
        c.m_nBasis = m > 1 && m <= 10 ? MagnificationCorrected : DetectorSpacing;
        if (c.m_nBasis == DetectorSpacing)
            m = 1;
        c.m_dRowMm = dDetectorRow / m;
        c.m_dColumnMm = dDetectorColumn / m;
    }
    return c;
}

CMeasureCalibration::Length CMeasureCalibration::Measure(double x0, double y0, double x1, double y1) const
{
    double dx = x1 - x0, dy = y1 - y0;
    double dPixels = std::sqrt(dx * dx + dy * dy);
    if (m_bUltrasound) {
        // The first region that holds both ends, if both its axes are lengths.
        for (const Region& r : m_regions) {
            // The maximum is the region's last pixel, whose far edge is one further: bounds 100 to
            // 199 hold positions 100 to 200.
            auto inside = [&r](double x, double y) { return x >= r.x0 && x <= r.x1 + 1 && y >= r.y0 && y <= r.y1 + 1; };
            if (!inside(x0, y0) || !inside(x1, y1))
                continue;
            // At 0.5 mm a pixel both ways, 30 across and 40 down make 15 and 20 mm, so 25 mm.
            if (r.dDeltaX > 0 && r.dDeltaY > 0)
                return {UltrasoundRegion, std::sqrt(dx * r.dDeltaX * dx * r.dDeltaX + dy * r.dDeltaY * dy * r.dDeltaY)};
            // Later regions that overlap this one are not tried; the result is in pixels.
            break;
        }
        return {Pixels, dPixels};
    }
    if (m_nBasis == Pixels)
        return {Pixels, dPixels};
    // Across columns the step is the column spacing, down rows the row spacing.
    return {m_nBasis, std::sqrt(dx * m_dColumnMm * dx * m_dColumnMm + dy * m_dRowMm * dy * m_dRowMm)};
}

CString CMeasureCalibration::LengthText(double x0, double y0, double x1, double y1, int nUnit, int nPrecision) const
{
    Length len = Measure(x0, y0, x1, y1);
    CString s;
    if (len.nBasis == Pixels)
        s.Format(L"%.*f px", nPrecision, len.dValue);
    else if (nUnit == 1)
        s.Format(L"%.*f cm%s", nPrecision, len.dValue / 10, BasisSuffix(len.nBasis));
    else
        s.Format(L"%.*f mm%s", nPrecision, len.dValue, BasisSuffix(len.nBasis));
    return s;
}
