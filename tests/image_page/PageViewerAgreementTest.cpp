// One stored record, odd or out of range, read by the real image page and by the demo host's
// viewer settings from the same store file: both show the same values, field by field.
#include "ImagePageFixture.h"
#include "CViewerSettings.h"
#include <string>

namespace {
using PageAndViewer = ImagePageFixture;
using Rules = CImageSettingRules;

// The brace lists of kCases fill these in the order point, line, arrow, so {31, 11, 51} is a point
// of 31, a line of 11 and an arrow of 51.
struct Sizes
{
    int32_t point, line, arrow;
};
struct Styles
{
    int16_t point, line, arrow;
};
// One record to store. It holds only input and no expected results: the page is compared with the
// viewer, so a case pins their agreement and not the value an odd number turns into.
struct AgreementCase
{
    const char* why;
    int32_t overlayHeight;
    int32_t toggle;  // every display option
    const wchar_t* corner;  // the top-left corner's text
    // The edit's ranges are 3 to 30, 1 to 10 and 5 to 50, so the second case is one past each
    // maximum and the last case sits on each.
    Sizes sizes;
    Styles styles;
    int32_t unit, precision, labelFontHeight;
};
const AgreementCase kCases[] = {
    {"height 0, sizes 0, unit 7, precision 9, line style 9", 0, 2, L"%00100010\n%12345678\n%00100020",
     {0, 0, 0}, {0, 9, 2}, 7, 9, 0},
    {"height 5, sizes past their maximum, unknown point style", 5, 1, L"%0008103E\n%00000000\n%00000000",
     {31, 11, 51}, {3, 1, 4}, -1, -1, -20},
    {"height 200, sizes below their minimum, unknown arrow style", 200, -1, L"%ffffffff", {2, -4, 4},
     {1, 7, 5}, 1, 4, 12},
    {"everything in range", 24, 1, L"%00080020\n%00080030", {30, 10, 50}, {2, 6, 3}, 0, 0, 16},
};

// Copies the tags into a vector so that EXPECT_EQ can compare and print them; an empty array gives
// an empty vector.
std::vector<UINT> Tags(const CTagArray& arr) { return std::vector<UINT>(arr.GetData(), arr.GetData() + arr.GetSize()); }

// The height of the font the control really draws with, sign included. The control keeps the font,
// so it is not deleted here; with no font set, the zeroed structure gives 0.
LONG FontHeightOf(HWND hSample)
{
    LOGFONTW lf = {};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(hSample, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf.lfHeight;
}
}  // namespace

TEST_F(PageAndViewer, ShowTheSameValuesOfOneStoredRecord)
{
    for (const AgreementCase& c : kCases) {
        SCOPED_TRACE(c.why);
        ModalityPatientInfo patient;
        patient.topLeftText = c.corner;
        patient.topRightText = L"%00100020\n%87654321\n%00080060";
        // All five options get the same number, so 2 and -1 test each of them with a value that is
        // neither on nor off.
        patient.showZoom = patient.showImageSeriesNumber = patient.showImageSize = patient.showWindowLevel =
            patient.showOrientation = c.toggle;
        patient.overlayFontHeight = c.overlayHeight;
        StorePatient(L"General", patient);
        DicomLabelInfo label;
        label.pointSize = c.sizes.point;
        label.lineSize = c.sizes.line;
        label.arrowSize = c.sizes.arrow;
        label.pointStyle = c.styles.point;
        label.lineStyle = c.styles.line;
        label.arrowStyle = c.styles.arrow;
        label.unit = c.unit;
        label.precision = c.precision;
        label.labelFont.lfHeight = c.labelFontHeight;
        StoreLabel(L"General", label);

        // A CT image with no CT record is shown with the general device's.
        const CViewerSettings viewer = CViewerSettings::Read(L"CT");
        // Without this the viewer could have read another record than the one just stored, and the
        // comparisons below would mean nothing.
        ASSERT_STREQ(L"General", viewer.m_strKey.GetString());
        Open();

        EXPECT_EQ(std::to_wstring(viewer.m_patient.overlayFontHeight), PageText(IDC_EDIT_FONT_HEIGHT));
        EXPECT_EQ(viewer.m_patient.overlayFontHeight, FontHeightOf(PageItem(IDC_STATIC_OVERLAY_SAMPLE)));
        // Order counts as well as content, since the lists are compared element by element.
        EXPECT_EQ(ListData(IDC_LIST_OVERLAY_TOP_LEFT), Tags(viewer.m_arrCorner[CViewerSettings::TopLeft]));
        EXPECT_EQ(ListData(IDC_LIST_OVERLAY_TOP_RIGHT), Tags(viewer.m_arrCorner[CViewerSettings::TopRight]));
        EXPECT_TRUE(viewer.m_arrCorner[CViewerSettings::BottomLeft].IsEmpty());
        const struct
        {
            int id;
            int32_t shown;
        } options[] = {{IDC_CHECK_ZOOM, viewer.m_patient.showZoom},
                       {IDC_CHECK_IMAGE_SERIES_NO, viewer.m_patient.showImageSeriesNumber},
                       {IDC_CHECK_IMAGE_SIZE, viewer.m_patient.showImageSize},
                       {IDC_CHECK_WINDOW_LEVEL, viewer.m_patient.showWindowLevel},
                       {IDC_CHECK_ORIENTATION, viewer.m_patient.showOrientation}};
        // Only a viewer value of exactly 1 may go with a ticked box.
        for (const auto& o : options)
            EXPECT_EQ(o.shown == 1, ::SendMessageW(PageItem(o.id), BM_GETCHECK, 0, 0) == BST_CHECKED) << o.id;

        // The unit indexes kUnits below, and the cases store 7 and -1, so the test must stop here
        // if one comes through out of range.
        ASSERT_GE(viewer.m_label.unit, 0);
        ASSERT_LT(viewer.m_label.unit, Rules::UNIT_COUNT);
        EXPECT_EQ(Rules::kUnits[viewer.m_label.unit], ComboSelText(IDC_COMBO_LABEL_UNIT));
        EXPECT_EQ(std::to_wstring(viewer.m_label.precision), ComboSelText(IDC_COMBO_LABEL_PRECISION));
        EXPECT_EQ(viewer.m_label.labelFont.lfHeight, FontHeightOf(PageItem(IDC_STATIC_LABEL_SAMPLE)));

        // Each type's size and style as the page shows it on choosing the type; a style the list
        // does not hold selects nothing, and both keep it as stored.
        const struct
        {
            int type;
            int32_t size;
            int16_t style;
        } types[] = {{Rules::LABEL_POINT, viewer.m_label.pointSize, viewer.m_label.pointStyle},
                     {Rules::LABEL_ARROW, viewer.m_label.arrowSize, viewer.m_label.arrowStyle},
                     {Rules::LABEL_LINE, viewer.m_label.lineSize, viewer.m_label.lineStyle}};
        // The line comes last because the page opens on it: each choice is then a real switch that
        // rewrites the fields.
        for (const auto& t : types) {
            ChooseType(t.type);
            EXPECT_EQ(std::to_wstring(t.size), PageText(IDC_EDIT_LABEL_SIZE)) << "type " << t.type;
            EXPECT_EQ(Rules::ShownStyle(t.type, t.style), ComboSel(IDC_COMBO_LABEL_STYLE)) << "type " << t.type;
        }
        // Checked against the case itself, not the page: a stored line style of 9 must still be 9,
        // though the combo cannot show it.
        EXPECT_EQ(c.styles.point, viewer.m_label.pointStyle);
        EXPECT_EQ(c.styles.line, viewer.m_label.lineStyle);
        EXPECT_EQ(c.styles.arrow, viewer.m_label.arrowStyle);
        // The next case stores over the same record, so this dialog goes first and Open() builds a
        // page that reads the new values.
        dlg.reset();
        PumpPending();
    }
}
