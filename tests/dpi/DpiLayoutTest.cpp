// The settings dialog laid out at the screen's DPI, run once in a prefix of each DPI by
// run_dpi_tests.sh, which names the DPI it made (DOVAROZ_DPI) and, at 96 DPI, the file of the
// positions every control had before the layouts followed the DPI (DOVAROZ_POSITIONS).
#include "CDarkPalette.h"
#include "CDpiScale.h"
#include "Image.h"
#include "SettingDialogFixture.h"
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {
int ExpectedDpi()
{
    const char* psz = std::getenv("DOVAROZ_DPI");
    return psz ? std::atoi(psz) : 96;
}

std::wstring ClassOf(HWND hWnd)
{
    wchar_t sz[64] = {};
    ::GetClassNameW(hWnd, sz, 64);
    return sz;
}

LONG StyleOf(HWND hWnd) { return ::GetWindowLongW(hWnd, GWL_STYLE); }

bool IsGroupBox(HWND hWnd)
{
    return ClassOf(hWnd) == L"Button" && (StyleOf(hWnd) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Rectangle of a control in its parent's client coordinates.
RECT PlaceOf(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

std::vector<HWND> VisibleChildren(HWND hParent)
{
    std::vector<HWND> children;
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE)
            children.push_back(h);
    return children;
}

std::string Describe(HWND hWnd)
{
    std::ostringstream s;
    const RECT rc = PlaceOf(hWnd);
    s << "control " << ::GetDlgCtrlID(hWnd) << " at (" << rc.left << "," << rc.top << ")-(" << rc.right << ","
      << rc.bottom << ")";
    return s.str();
}

// How much of the control's client area its text needs, in the control's own font: the extent of
// the text as GetTextExtentPoint32 measures it, plus what the control draws beside the text.
struct TextNeed
{
    SIZE text;
    int nBeside;  // the check box and its gap, or a button's frame
    int nLineHeight;
};

TextNeed MeasureText(HWND hWnd, const std::wstring& text)
{
    TextNeed need = {{0, 0}, 0, 0};
    HDC hdc = ::GetDC(hWnd);
    HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0)));
    ::GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &need.text);
    TEXTMETRICW tm;
    ::GetTextMetricsW(hdc, &tm);
    need.nLineHeight = tm.tmHeight;
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(hWnd, hdc);
    if (ClassOf(hWnd) == L"Button") {
        const LONG type = StyleOf(hWnd) & BS_TYPEMASK;
        const bool bCheck = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
        // A check box: a square about as tall as the text and a gap; a push button: its frame.
        need.nBeside = bCheck ? tm.tmHeight + 4 : 6;
    }
    return need;
}

// The text as the control draws it: a mnemonic's "&" is not drawn ("&&" draws one), unless the
// static shows its text as written.
std::wstring AsDrawn(HWND hWnd, const std::wstring& text)
{
    if (ClassOf(hWnd) == L"Static" && (StyleOf(hWnd) & SS_NOPREFIX))
        return text;
    std::wstring drawn;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        drawn += text[i];
    }
    return drawn;
}

// The labels, buttons and check boxes whose text must show whole. The font samples show a
// user-chosen font at a user-chosen size and are left out.
bool CarriesText(HWND hWnd)
{
    const int id = ::GetDlgCtrlID(hWnd);
    if (id == IDC_STATIC_OVERLAY_SAMPLE || id == IDC_STATIC_LABEL_SAMPLE)
        return false;
    const std::wstring cls = ClassOf(hWnd);
    return (cls == L"Static" || (cls == L"Button" && !IsGroupBox(hWnd))) && !CSettingDialogBench::TextOf(hWnd).empty();
}

void ExpectTextsWhole(HWND hParent)
{
    for (HWND h : VisibleChildren(hParent)) {
        if (!CarriesText(h))
            continue;
        const std::wstring text = CSettingDialogBench::TextOf(h);
        RECT rc;
        ::GetClientRect(h, &rc);
        const TextNeed need = MeasureText(h, AsDrawn(h, text));
        const int nWidth = rc.right - need.nBeside, nHeight = rc.bottom;
        // A label that wraps may use as many lines as its height holds.
        const bool bWraps = ClassOf(h) == L"Static" && (StyleOf(h) & SS_TYPEMASK) <= SS_RIGHT &&
                            !(StyleOf(h) & SS_CENTERIMAGE);
        const int nLines = bWraps && need.nLineHeight > 0 ? std::max(1, nHeight / need.nLineHeight) : 1;
        EXPECT_LE(need.text.cx, nWidth * nLines)
            << Describe(h) << " cuts its text (" << need.text.cx << " px wide in " << nWidth << " px, " << nLines
            << " line(s))";
        EXPECT_LE(need.text.cy, nHeight) << Describe(h) << " cuts its text's height";
    }
}

bool Intersect(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void ExpectNoOverlapInside(HWND hPage)
{
    RECT rcPage;
    ::GetClientRect(hPage, &rcPage);
    std::vector<HWND> controls;
    for (HWND h : VisibleChildren(hPage))
        if (!IsGroupBox(h) && ::GetDlgCtrlID(h) != 0)
            controls.push_back(h);
    for (size_t i = 0; i < controls.size(); ++i) {
        const RECT a = PlaceOf(controls[i]);
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= rcPage.right && a.bottom <= rcPage.bottom)
            << Describe(controls[i]) << " is not inside the page of " << rcPage.right << "x" << rcPage.bottom;
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(Intersect(a, PlaceOf(controls[j])))
                << Describe(controls[i]) << " overlaps " << Describe(controls[j]);
    }
}

// "window id left top right bottom" for every control of the dialog and its pages, visible or not;
// windows without an id (the kit's scroll bars) are not the template's controls. The walk stays on
// the pages' own children: an overlay list is found as the viewport holding it.
std::map<std::string, std::string> Positions(HWND hDialog, HWND hImage, HWND hEcg)
{
    std::map<std::string, std::string> places;
    const std::pair<const char*, HWND> windows[] = {{"dialog", hDialog}, {"image", hImage}, {"ecg", hEcg}};
    for (const auto& w : windows)
        for (HWND h = ::GetWindow(w.second, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            if (::GetDlgCtrlID(h) == 0)
                continue;
            const RECT rc = PlaceOf(h);
            std::ostringstream key, place;
            key << w.first << " " << ::GetDlgCtrlID(h);
            place << rc.left << " " << rc.top << " " << rc.right << " " << rc.bottom;
            places[key.str()] = place.str();
        }
    return places;
}

class DpiLayoutTest : public SettingDialogFixture {};

TEST_F(DpiLayoutTest, TheScreenHasThePrefixDpiAndTheDialogTakesIt)
{
    Open();
    EXPECT_EQ(ExpectedDpi(), CDpiScale::ForScreen().Dpi());
    EXPECT_EQ(ExpectedDpi(), CDpiScale::ForWindow(dlg->m_hWnd).Dpi());
}

TEST_F(DpiLayoutTest, TheLocalBandAndTheButtonsShowTheirWholeTexts)
{
    Open();
    ExpectTextsWhole(dlg->m_hWnd);
}

// The available list holds more rows than it shows: its viewport's skinned bar is as wide as the
// system's own bars at this DPI, its arrows square.
TEST_F(DpiLayoutTest, TheOverlayListsBarIsAsWideAsTheSystemsAtThisDpi)
{
    Open();
    CSkinScrollWnd& bar = ImagePage().m_skinAvailable;
    const CRect up = bar.GetPartRect(SB_VERT, CSkinScrollWnd::PartLineUp);
    ASSERT_FALSE(up.IsRectEmpty()) << "the available list shows its bar";
    EXPECT_EQ(::GetSystemMetrics(SM_CXVSCROLL), up.Width());
    EXPECT_EQ(CDpiScale(ExpectedDpi()).Scale(17), up.Width());
    EXPECT_EQ(up.Width(), up.Height());
}

// The last row of check boxes of "信息显示" lies over the group's bottom line. Asked to draw (the
// WM_DRAWITEM the page reflects to each) into a picture left black, in every state, a check box
// paints its box and text but not the row of that line, at every DPI.
TEST_F(DpiLayoutTest, TheInfoGroupsLastCheckBoxesLeaveTheRowOfItsBottomLineUnpainted)
{
    Open();
    HWND hPage = ImagePage().m_hWnd;
    const RECT rcGroup = PlaceOf(::GetDlgItem(hPage, IDC_GROUP_INFO_DISPLAY));
    for (int nId : {IDC_CHECK_IMAGE_SIZE, IDC_CHECK_WINDOW_LEVEL, IDC_CHECK_ORIENTATION}) {
        HWND hCheck = ::GetDlgItem(hPage, nId);
        ASSERT_NE(nullptr, hCheck);
        const RECT rcCheck = PlaceOf(hCheck);
        const int y = rcGroup.bottom - 1 - rcCheck.top;  // the line, in the check box's pixels
        ASSERT_TRUE(y >= 0 && y < rcCheck.bottom - rcCheck.top)
            << "check box " << nId << " lies over the line at this DPI, as in the dialog shown";
        const int nStates[] = {0, ODS_FOCUS, ODS_SELECTED | ODS_FOCUS, ODS_DISABLED};
        for (int nTick = 0; nTick < 2; ++nTick) {
            ::SendMessageW(hCheck, BM_SETCHECK, nTick ? BST_CHECKED : BST_UNCHECKED, 0);
            for (int nState : nStates) {
                SCOPED_TRACE(::testing::Message() << "check box " << nId << ", ticked " << nTick << ", state 0x"
                                                  << std::hex << nState);
                RECT rc;
                ::GetClientRect(hCheck, &rc);
                const Image drawn = Image::drawn(rc.right, rc.bottom, nullptr, [&](HDC hdc) {
                    DRAWITEMSTRUCT dis = {ODT_BUTTON, static_cast<UINT>(nId), 0, ODA_DRAWENTIRE,
                                          static_cast<UINT>(nState), hCheck, hdc, rc, 0};
                    return ::SendMessageW(hPage, WM_DRAWITEM, static_cast<WPARAM>(nId),
                                          reinterpret_cast<LPARAM>(&dis)) != 0;
                });
                ASSERT_EQ(rc.right, drawn.width()) << "the page reflected the drawing to the check box";
                int nPainted = 0, nInk = 0;
                for (int x = 0; x < drawn.width(); ++x)
                    nPainted += drawn.pixel(x, y) != 0;
                for (int yy = 0; yy < drawn.height(); ++yy)
                    for (int x = 0; x < drawn.width(); ++x)
                        nInk += drawn.pixel(x, yy) != 0;
                EXPECT_EQ(0, nPainted) << nPainted << " pixels painted on row " << y << " of " << drawn.height();
                EXPECT_GT(nInk, 0) << "the box and the text are drawn";
            }
        }
    }
}

// The bottom line of the group box "信息显示" runs under its last row of check boxes: each check
// box paints its box and its text only, whether the page is painted whole, a box is ticked or
// cleared with the mouse's message (which also gives it the focus), or it repaints alone.
TEST_F(DpiLayoutTest, TheInfoGroupsBottomLineRunsUnbrokenUnderItsCheckBoxes)
{
    Open();
    HWND hPage = ImagePage().m_hWnd;
    HWND hGroup = ::GetDlgItem(hPage, IDC_GROUP_INFO_DISPLAY);
    ASSERT_NE(nullptr, hGroup);
    // Only what is on the screen can be read back: at a high DPI the group lies below the null
    // driver's screen, and a window moved up is not given the surface of its new part.
    RECT rcGroup;
    ::GetWindowRect(hGroup, &rcGroup);
    if (rcGroup.bottom > ::GetSystemMetrics(SM_CYSCREEN) || rcGroup.right > ::GetSystemMetrics(SM_CXSCREEN))
        GTEST_SKIP() << "the group lies off the " << ::GetSystemMetrics(SM_CXSCREEN) << "x"
                     << ::GetSystemMetrics(SM_CYSCREEN) << " screen at this DPI";
    auto expectUnbroken = [&](const char* pszAfter) {
        PumpPending();
        // Read as the screen shows it, without painting anything again.
        const RECT rc = PlaceOf(hGroup);
        HDC hdc = ::GetDC(hPage);
        const Image group = Image::captureDC(hdc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        ::ReleaseDC(hPage, hdc);
        ASSERT_GT(group.width(), 0);
        const int y = group.height() - 1;
        int nBroken = 0, nFirst = -1;
        for (int x = 0; x < group.width(); ++x)
            if (group.pixel(x, y) != CDarkPalette::Border && ++nBroken == 1)
                nFirst = x;
        EXPECT_EQ(0, nBroken) << "after " << pszAfter << ": " << nBroken << " of " << group.width()
                              << " pixels of the bottom line are not the frame's colour, the first at x " << nFirst
                              << " (0x" << std::hex << (nFirst >= 0 ? group.pixel(nFirst, y) : 0) << std::dec << ")";
    };
    ::RedrawWindow(dlg->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    expectUnbroken("the dialog painted whole");
    for (int nId : {IDC_CHECK_IMAGE_SIZE, IDC_CHECK_WINDOW_LEVEL, IDC_CHECK_ORIENTATION}) {
        HWND hCheck = ::GetDlgItem(hPage, nId);
        ASSERT_NE(nullptr, hCheck);
        for (int nClick = 0; nClick < 2; ++nClick) {
            ::SendMessageW(hCheck, BM_CLICK, 0, 0);
            ::UpdateWindow(hCheck);
            expectUnbroken(("a click on check box " + std::to_string(nId)).c_str());
        }
        ::RedrawWindow(hCheck, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        expectUnbroken(("check box " + std::to_string(nId) + " repainted alone").c_str());
    }
}

class DpiPageTest : public SettingDialogFixture, public ::testing::WithParamInterface<CSettingDialogBench::Tab> {};

TEST_P(DpiPageTest, EveryTextShowsWholeAndNoControlsOverlapOrLeaveThePage)
{
    Open(GetParam());
    HWND hPage = GetParam() == ImageTab ? ImagePage().m_hWnd : EcgPage().m_hWnd;
    ASSERT_TRUE(::IsWindowVisible(hPage));
    ExpectTextsWhole(hPage);
    ExpectNoOverlapInside(hPage);
}

INSTANTIATE_TEST_SUITE_P(Tabs, DpiPageTest, ::testing::Values(CSettingDialogBench::ImageTab, CSettingDialogBench::EcgTab),
                         [](const ::testing::TestParamInfo<CSettingDialogBench::Tab>& info) {
                             return info.param == CSettingDialogBench::ImageTab ? std::string("ImageTab") : std::string("EcgTab");
                         });

// At 96 DPI every control stays where it was; DOVAROZ_WRITE_POSITIONS records them instead.
TEST_F(DpiLayoutTest, At96DpiEveryControlIsWhereItWas)
{
    if (ExpectedDpi() != 96)
        GTEST_SKIP() << "positions are kept at 96 DPI only";
    const char* pszFile = std::getenv("DOVAROZ_POSITIONS");
    ASSERT_NE(nullptr, pszFile) << "no file of positions given";
    Open(EcgTab);
    ShowTab(ImageTab);
    const std::map<std::string, std::string> now = Positions(dlg->m_hWnd, ImagePage().m_hWnd, EcgPage().m_hWnd);
    if (std::getenv("DOVAROZ_WRITE_POSITIONS")) {
        std::ofstream out(pszFile, std::ios::binary);
        for (const auto& place : now)
            out << place.first << " " << place.second << "\n";
        return;
    }
    std::ifstream in(pszFile, std::ios::binary);
    ASSERT_TRUE(in.good()) << "cannot read " << pszFile;
    std::string window, id, left, top, right, bottom;
    while (in >> window >> id >> left >> top >> right >> bottom) {
        const auto found = now.find(window + " " + id);
        // An overlay list sits in a viewport that has its id and its place; the list inside, as
        // tall as its rows, is not what the user sees of it.
        EXPECT_NE(now.end(), found) << window << " control " << id << " is gone";
        if (found == now.end())
            continue;
        EXPECT_EQ(left + " " + top + " " + right + " " + bottom, found->second) << window << " control " << id;
    }
}
}  // namespace
