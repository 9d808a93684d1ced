// The viewer on the real host, against what pydicom and numpy make of the same files at build
// time: the grey values with the rescale and the window, the corners' values in stored order, the
// display toggles, the measured length of a line drawn with the mouse, and files it must refuse.
#include "CViewerFixture.h"
#include "Image.h"
#include "UserInput.h"
#include "UserInput.h"
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {
// A test name from a case's text: letters and digits kept, everything else an underscore.
std::string CaseName(const wchar_t* text)
{
    std::string name;
    for (const wchar_t* p = text; *p; ++p)
        name += (*p < 128 && isalnum(*p)) ? static_cast<char>(*p) : '_';
    return name;
}

struct Reference
{
    int nWidth = 0, nHeight = 0;
    double dCenter = 0, dWidth = 0;
    std::vector<unsigned char> grey, limits;  // limits: 0 at or below the window, 1 inside, 2 above
};

Reference ReadReference(const std::wstring& path)
{
    Reference r;
    std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
    std::string header;
    std::getline(in, header);
    std::istringstream(header) >> r.nWidth >> r.nHeight >> r.dCenter >> r.dWidth;
    size_t n = static_cast<size_t>(r.nWidth) * r.nHeight;
    r.grey.resize(n);
    r.limits.resize(n);
    in.read(reinterpret_cast<char*>(r.grey.data()), static_cast<std::streamsize>(n));
    in.read(reinterpret_cast<char*>(r.limits.data()), static_cast<std::streamsize>(n));
    return r;
}

struct GreyCase
{
    const wchar_t* file;
    const wchar_t* reference;
    bool bFileWindow;  // the window the file gives (or its value range) rather than one set
};
const GreyCase kGreyCases[] = {
    {L"CT_small.dcm", L"CT_small.ref", true},          // no window stored: smallest to largest HU
    {L"CT_small.dcm", L"CT_small-40-400.ref", false},  // a soft-tissue window, most pixels clipped
    {L"MR_small.dcm", L"MR_small.ref", true},          // the file's window 600 / 1600
    {L"MR_small.dcm", L"MR_small-900-500.ref", false},
};
}

class ViewerGreyTest : public CViewerFixture, public testing::WithParamInterface<GreyCase>
{
};

TEST_P(ViewerGreyTest, RenderedGreyValuesMatchThePydicomReference)
{
    const GreyCase& c = GetParam();
    Reference ref = ReadReference(DataFile(c.reference));
    ASSERT_GT(ref.nWidth, 0);
    ASSERT_NE(nullptr, Open(c.file));
    ASSERT_NE(nullptr, m_pViewer->Image()) << m_pViewer->Message().GetString();
    ASSERT_EQ(ref.nWidth, m_pViewer->Image()->Width());
    ASSERT_EQ(ref.nHeight, m_pViewer->Image()->Height());
    if (c.bFileWindow) {
        double dCenter = 0, dWidth = 0;
        m_pViewer->GetWindowLevel(&dCenter, &dWidth);
        EXPECT_NEAR(ref.dCenter, dCenter, 1e-6);
        EXPECT_NEAR(ref.dWidth, dWidth, 1e-6);
    } else {
        m_pViewer->SetWindowLevel(ref.dCenter, ref.dWidth);
    }
    m_pViewer->ZoomActualSize();
    Repaint();
    Image shot = Image::captureClient(m_pViewer->m_hWnd);
    POINT origin = m_pViewer->ImageToClient(0, 0);
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    int nBlackWrong = 0, nWhiteWrong = 0, nBlack = 0, nWhite = 0, nMaxDiff = 0;
    const size_t n = ref.grey.size();
    for (int y = 0; y < ref.nHeight; ++y) {
        for (int x = 0; x < ref.nWidth; ++x) {
            COLORREF clr = shot.pixel(origin.x + x, origin.y + y);
            ASSERT_TRUE(GetRValue(clr) == GetGValue(clr) && GetGValue(clr) == GetBValue(clr)) << x << "," << y;
            double v = GetRValue(clr), r = ref.grey[static_cast<size_t>(y) * ref.nWidth + x];
            sx += v; sy += r; sxx += v * v; syy += r * r; sxy += v * r;
            nMaxDiff = std::max(nMaxDiff, static_cast<int>(std::fabs(v - r)));
            unsigned char limit = ref.limits[static_cast<size_t>(y) * ref.nWidth + x];
            if (limit == 0) {
                ++nBlack;
                nBlackWrong += v != 0;
            } else if (limit == 2) {
                ++nWhite;
                nWhiteWrong += v != 255;
            }
        }
    }
    double cov = sxy - sx * sy / n, var = (sxx - sx * sx / n) * (syy - sy * sy / n);
    double corr = var > 0 ? cov / std::sqrt(var) : 0;
    EXPECT_GE(corr, 0.99) << "largest difference " << nMaxDiff;
    EXPECT_LE(nMaxDiff, 1);
    EXPECT_GT(nBlack + nWhite, 0) << "the case must reach a limit of the window";
    EXPECT_EQ(0, nBlackWrong) << "of " << nBlack << " pixels at or below the window";
    EXPECT_EQ(0, nWhiteWrong) << "of " << nWhite << " pixels above the window";
}

INSTANTIATE_TEST_SUITE_P(Files, ViewerGreyTest, testing::ValuesIn(kGreyCases),
                         [](const testing::TestParamInfo<GreyCase>& info) { return CaseName(info.param.reference); });

// Every attribute a corner can hold, spread over the four corners with blank lines between, in
// an order unlike the file's: each corner must show the file's values in exactly that order.
TEST_F(CViewerFixture, CornersShowTheFilesValuesInStoredOrder)
{
    const struct { const wchar_t* file; const wchar_t* tags; } cases[] = {
        {L"CT_small.dcm", L"CT_small.tags"},
        {L"MR_small.dcm", L"MR_small.tags"},
        {L"markup-chinese.dcm", L"markup-chinese.tags"},  // UTF-8 Chinese and markup, shown as text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << CString(c.file).GetString());
        std::vector<ReferenceElement> ref = ReadReferenceElements(DataFile(c.tags));
        ASSERT_FALSE(ref.empty());
        std::vector<UINT> corners[4];
        std::vector<CString> expected[4];
        for (size_t i = 0; i < ref.size(); ++i) {
            size_t k = (ref.size() - 1 - i) % 4;  // backwards, round the corners
            corners[k].push_back(ref[i].nTag);
            expected[k].push_back(ref[i].bPresent ? ref[i].strText : CString());
            if (i % 5 == 2) {
                corners[k].push_back(0);  // "空行"
                expected[k].push_back(CString());
            }
        }
        ModalityPatientInfo info;
        info.topLeftText = CornerText(corners[0]);
        info.topRightText = CornerText(corners[1]);
        info.bottomLeftText = CornerText(corners[2]);
        info.bottomRightText = CornerText(corners[3]);
        StoreOverlay(L"General", info);
        ASSERT_NE(nullptr, Open(c.file));
        ASSERT_TRUE(m_pViewer->Message().IsEmpty()) << m_pViewer->Message().GetString();
        const wchar_t* names[4] = {L"TL", L"TR", L"BL", L"BR"};
        for (int k = 0; k < 4; ++k) {
            std::vector<CString> drawn = Drawn(names[k]);
            ASSERT_EQ(expected[k].size(), drawn.size()) << CString(names[k]).GetString();
            for (size_t i = 0; i < drawn.size(); ++i)
                EXPECT_STREQ(expected[k][i].GetString(), drawn[i].GetString())
                    << CString(names[k]).GetString() << " line " << i;
        }
    }
}

// The image's Modality picks the record; a modality the store has none for shows the general
// device's. Told apart by the one corner line each record holds.
TEST_F(CViewerFixture, TheModalitysRecordOrTheGeneralDevicesIsShown)
{
    ModalityPatientInfo general, ct;
    general.topLeftText = CornerText({0x00100020});  // Patient ID
    ct.topLeftText = CornerText({0x00080080});       // Institution Name
    StoreOverlay(L"General", general);
    StoreOverlay(L"CT", ct);
    const struct { const wchar_t* file; const wchar_t* key; const wchar_t* line; } cases[] = {
        {L"CT_small.dcm", L"CT", L"JFK IMAGING CENTER"},
        {L"MR_small.dcm", L"General", L"4MR1"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(nullptr, Open(c.file));
        EXPECT_STREQ(c.key, m_pViewer->Settings().m_strKey.GetString());
        std::vector<CString> drawn = Drawn(L"TL");
        ASSERT_EQ(1u, drawn.size());
        EXPECT_STREQ(c.line, drawn[0].GetString());
    }
}

// The overlay is drawn at the height the settings page shows: a stored height outside 8 to 80, 0
// ("not set") included, draws as 10; one inside the range as it is stored.
TEST_F(CViewerFixture, AnOverlayHeightOutsideItsRangeDrawsAsTen)
{
    auto lineHeight = [&](int32_t stored) {
        ModalityPatientInfo info;
        info.topLeftText = CornerText({0x00100020});  // Patient ID
        info.overlayFontHeight = stored;
        StoreOverlay(L"General", info);
        if (!Open(L"MR_small.dcm"))
            return LONG(-1);
        for (const DrawnText& d : m_pViewer->LastDrawn())
            if (d.strWhat == L"TL")
                return d.rc.bottom - d.rc.top;
        return LONG(-1);
    };
    const LONG nTen = lineHeight(10);
    ASSERT_GT(nTen, 0);
    for (int32_t stored : {0, 5, 7, 81, 200, -20}) {
        EXPECT_EQ(nTen, lineHeight(stored)) << "stored " << stored;
    }
    const LONG n24 = lineHeight(24), n80 = lineHeight(80);
    EXPECT_GT(n24, nTen);
    EXPECT_GT(n80, n24);
}

// Each toggle shows its item when stored as 1 and hides it when 0 or any other value, leaving
// the others alone.
TEST_F(CViewerFixture, EachDisplayToggleShowsAndHidesItsItem)
{
    struct Toggle { int32_t ModalityPatientInfo::*field; std::vector<const wchar_t*> what; std::vector<const wchar_t*> text; };
    const Toggle toggles[] = {
        {&ModalityPatientInfo::showZoom, {L"zoom"}, {L"缩放: 1.00"}},
        {&ModalityPatientInfo::showImageSeriesNumber, {L"numbers"}, {L"图像号: 1  序列号: 1"}},
        {&ModalityPatientInfo::showImageSize, {L"size"}, {L"图像尺寸: 128 × 128"}},
        {&ModalityPatientInfo::showWindowLevel, {L"window"}, {L"窗宽: 400  窗位: 40"}},
        // An axial image: rows run from the patient's right to left, columns front to back.
        {&ModalityPatientInfo::showOrientation, {L"orient-left", L"orient-right", L"orient-top", L"orient-bottom"},
         {L"R", L"L", L"A", L"P"}},
    };
    const wchar_t* all[] = {L"zoom", L"numbers", L"size", L"window", L"orient-left", L"orient-right", L"orient-top",
                            L"orient-bottom"};
    for (const Toggle& t : toggles) {
        for (int32_t value : {1, 0, 2}) {
            SCOPED_TRACE(testing::Message() << CString(t.what[0]).GetString() << " stored as " << value);
            ModalityPatientInfo info;
            info.*t.field = value;
            StoreOverlay(L"General", info);
            ASSERT_NE(nullptr, Open(L"CT_small.dcm"));
            m_pViewer->SetWindowLevel(40, 400);
            m_pViewer->ZoomActualSize();
            Repaint();
            for (const wchar_t* what : all) {
                std::vector<CString> drawn = Drawn(what);
                size_t i = 0;
                while (i < t.what.size() && lstrcmpW(t.what[i], what) != 0)
                    ++i;
                if (i == t.what.size() || value != 1) {
                    EXPECT_TRUE(drawn.empty()) << CString(what).GetString();
                } else {
                    ASSERT_EQ(1u, drawn.size()) << CString(what).GetString();
                    EXPECT_STREQ(t.text[i], drawn[0].GetString());
                }
            }
        }
    }
}

namespace {
struct LengthCase
{
    const wchar_t* file;
    int32_t unit, precision;
    POINT from, to;  // image pixels
    const wchar_t* label;
};
const LengthCase kLengthCases[] = {
    {L"CT_small.dcm", 0, 2, {10, 64}, {110, 64}, L"66.15 mm"},  // 100 px of 0.661468 mm
    {L"CT_small.dcm", 1, 3, {10, 64}, {110, 64}, L"6.615 cm"},
    {L"CT_small.dcm", 0, 0, {64, 10}, {64, 110}, L"66 mm"},
    {L"CT_small.dcm", 0, 4, {10, 64}, {110, 64}, L"66.1468 mm"},
    {L"MR_small.dcm", 0, 3, {2, 2}, {42, 32}, L"15.625 mm"},   // 50 px of 0.3125 mm, a 3-4-5 triangle
    {L"no-spacing.dcm", 0, 2, {10, 64}, {110, 64}, L"100.00 px"},
};
}

class ViewerLengthTest : public CViewerFixture, public testing::WithParamInterface<LengthCase>
{
};

// A line drawn with the mouse (tool chosen by its key) is labelled with its length, in the stored
// annotation colour and line width.
TEST_P(ViewerLengthTest, MeasuredLineShowsItsLengthInTheStoredUnitAndPrecision)
{
    const LengthCase& c = GetParam();
    DicomLabelInfo label;
    label.unit = c.unit;
    label.precision = c.precision;
    label.lineSize = 3;
    label.labelColour = RGB(0, 255, 0);
    StoreLabel(L"General", label);
    ASSERT_NE(nullptr, Open(c.file));
    m_pViewer->ZoomActualSize();
    m_pViewer->SetForegroundWindow();
    m_pViewer->SetFocus();
    Pump(20);
    PressKey('L', m_pViewer->m_hWnd);
    ASSERT_EQ(CAnnotationTool::Line, m_pViewer->Tool().GetKind());
    POINT from = m_pViewer->ImageToClient(c.from.x, c.from.y), to = m_pViewer->ImageToClient(c.to.x, c.to.y);
    m_pViewer->ClientToScreen(&from);
    m_pViewer->ClientToScreen(&to);
    PointerDown(from);
    PointerMove(to, 6);
    PointerUp(to);
    Repaint();
    ASSERT_EQ(1u, m_pViewer->Tool().Marks().size());
    std::vector<CString> labels = Drawn(L"label");
    ASSERT_EQ(1u, labels.size());
    EXPECT_STREQ(c.label, labels[0].GetString());
    // The line itself: three pixels wide in the annotation colour at its middle.
    Image shot = Image::captureClient(m_pViewer->m_hWnd);
    POINT mid = m_pViewer->ImageToClient((c.from.x + c.to.x) / 2.0, (c.from.y + c.to.y) / 2.0);
    bool bVertical = c.from.x == c.to.x;
    int nCovered = 0;
    for (int d = -3; d <= 3; ++d)
        nCovered += shot.pixel(mid.x + (bVertical ? d : 0), mid.y + (bVertical ? 0 : d)) == RGB(0, 255, 0);
    if (c.from.x == c.to.x || c.from.y == c.to.y)
        EXPECT_EQ(3, nCovered);
    else
        EXPECT_GE(nCovered, 3);
}

INSTANTIATE_TEST_SUITE_P(Lines, ViewerLengthTest, testing::ValuesIn(kLengthCases),
                         [](const testing::TestParamInfo<LengthCase>& info) { return CaseName(info.param.label); });

// A file that cannot be shown says why, in the window, and leaves the image that was open; the
// viewer then opens the next good file.
TEST_F(CViewerFixture, BadFilesGiveTheirMessageAndKeepThePreviousImage)
{
    const struct { const wchar_t* file; const wchar_t* message; } cases[] = {
        {L"not-dicom.dcm", L"不是 DICOM 文件"},
        {L"MR_truncated.dcm", L"文件不完整"},
        {L"zero-size.dcm", L"影像尺寸为零"},
        {L"huge.dcm", L"影像太大"},
        {L"no-such-file.dcm", L"无法打开文件"},
    };
    ASSERT_NE(nullptr, Open(L"CT_small.dcm"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.file).GetString());
        const CDicomImage* pBefore = m_pViewer->Image();
        EXPECT_FALSE(m_pViewer->OpenFile(DataFile(c.file)));
        Repaint();
        EXPECT_NE(-1, m_pViewer->Message().Find(c.message)) << m_pViewer->Message().GetString();
        EXPECT_NE(-1, m_pViewer->Message().Find(c.file)) << "the message names the file";
        std::vector<CString> shown = Drawn(L"message");
        ASSERT_EQ(1u, shown.size());
        EXPECT_STREQ(m_pViewer->Message().GetString(), shown[0].GetString());
        EXPECT_EQ(pBefore, m_pViewer->Image());
        EXPECT_EQ(DataFile(L"CT_small.dcm"), m_pViewer->Image()->Path());
    }
    EXPECT_TRUE(m_pViewer->OpenFile(DataFile(L"MR_small.dcm")));
    Repaint();
    EXPECT_TRUE(m_pViewer->Message().IsEmpty());
    EXPECT_TRUE(Drawn(L"message").empty());
    EXPECT_EQ(64, m_pViewer->Image()->Width());
}
