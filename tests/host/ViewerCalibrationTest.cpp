// Lengths say what they were measured on: one row per way a file calibrates its pixels, a line of
// known pixels on each, and the label the viewer draws for it (precision 2, millimetres unless
// the row says centimetres).
#include "CViewerFixture.h"

namespace {
struct CalibrationCase
{
    const wchar_t* file;
    int32_t unit;
    double x0, y0, x1, y1;  // image pixels
    const wchar_t* label;
};
const CalibrationCase kCases[] = {
    {L"cal-pixel.dcm", 0, 10, 20, 50, 20, L"20.00 mm"},                 // Pixel Spacing 0.5: at the patient
    {L"cal-pixel.dcm", 1, 10, 20, 50, 20, L"2.00 cm"},
    {L"cal-detector.dcm", 0, 10, 20, 50, 20, L"8.00 mm (探测器)"},       // Imager Pixel Spacing 0.2 only
    {L"cal-detector.dcm", 1, 10, 20, 50, 20, L"0.80 cm (探测器)"},
    {L"cal-detector-same.dcm", 0, 10, 20, 50, 20, L"8.00 mm (探测器)"},  // Pixel Spacing equal to it: still the detector's
    {L"cal-magnified.dcm", 0, 10, 20, 50, 20, L"6.40 mm (放大校正)"},    // 0.2 / 1.25
    {L"cal-calibrated.dcm", 0, 10, 20, 50, 20, L"6.40 mm"},             // Pixel Spacing 0.16 calibrated at the patient
    {L"cal-none.dcm", 0, 10, 20, 50, 20, L"40.00 px"},
    // Ultrasound: the left region 0.1 mm across and 0.2 mm down, the right one time across.
    {L"cal-us.dcm", 0, 2, 10, 26, 42, L"6.84 mm (超声区域)"},            // sqrt(2.4^2 + 6.4^2)
    {L"cal-us.dcm", 0, 2, 10, 2, 60, L"10.00 mm (超声区域)"},
    {L"cal-us.dcm", 0, 40, 10, 60, 10, L"20.00 px"},                    // inside the region of time
    {L"cal-us.dcm", 0, 10, 10, 50, 10, L"40.00 px"},                    // across two regions
};
}

class ViewerCalibrationTest : public CViewerFixture, public testing::WithParamInterface<CalibrationCase>
{
};

TEST_P(ViewerCalibrationTest, EachCalibrationBasisIsLabelled)
{
    const CalibrationCase& c = GetParam();
    DicomLabelInfo label;
    label.unit = c.unit;
    label.precision = 2;
    StoreLabel(L"General", label);
    ASSERT_NE(nullptr, Open(c.file));
    ASSERT_TRUE(m_pViewer->Message().IsEmpty()) << m_pViewer->Message().GetString();
    m_pViewer->Tool().Add({CAnnotationTool::Line, c.x0, c.y0, c.x1, c.y1});
    Repaint();
    std::vector<CString> labels = Drawn(L"label");
    ASSERT_EQ(1u, labels.size());
    EXPECT_STREQ(c.label, labels[0].GetString());
}

INSTANTIATE_TEST_SUITE_P(Files, ViewerCalibrationTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CalibrationCase>& info) {
                             return "case" + std::to_string(info.index);
                         });
