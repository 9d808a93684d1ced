// The colour and font pickers, the two modality popups and the message box at the screen's DPI, run
// with the dialog's layout tests in a prefix of each DPI: opened from the pages as a user opens them, every visible text whole, no two controls
// overlapping, every control inside the picker, the samples grown with the DPI, and the font's size
// the same in points on every screen.
#include "CDpiScale.h"
#include "PrefixDpi.h"
#include "SettingDialogFixture.h"
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::wstring ClassName(HWND hWnd)
{
    wchar_t sz[64] = {};
    ::GetClassNameW(hWnd, sz, 64);
    return sz;
}

bool IsGroup(HWND hWnd)
{
    return ClassName(hWnd) == L"Button" && (::GetWindowLongW(hWnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// A control's rectangle in the picker's client coordinates.
RECT InPicker(HWND hControl, HWND hPicker)
{
    RECT rc;
    ::GetWindowRect(hControl, &rc);
    ::MapWindowPoints(nullptr, hPicker, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

std::string Name(HWND hControl, HWND hPicker)
{
    const RECT rc = InPicker(hControl, hPicker);
    std::ostringstream s;
    s << "control " << ::GetDlgCtrlID(hControl) << " at (" << rc.left << "," << rc.top << ")-(" << rc.right << ","
      << rc.bottom << ")";
    return s.str();
}

// What the control shows of its text: mnemonic marks are drawn as underlines, not characters.
std::wstring Shown(HWND hWnd)
{
    wchar_t sz[256] = {};
    ::GetWindowTextW(hWnd, sz, 256);
    std::wstring text;
    for (const wchar_t* p = sz; *p; ++p) {
        if (*p == L'&' && p[1] && p[1] != L'&')
            continue;
        text += *p;
    }
    return text;
}

// The texts a user reads and the places they take, checked in the control's own font.
void ExpectLaidOut(HWND hPicker, size_t nFewestControls = 6)
{
    RECT rcClient;
    ::GetClientRect(hPicker, &rcClient);
    // What the picker shows: its visible controls whose middle lies in it (the colour picker folds
    // its right half away by narrowing its window, the controls there staying visible beyond it).
    std::vector<HWND> controls;
    for (HWND h = ::GetWindow(hPicker, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        const RECT rc = InPicker(h, hPicker);
        const POINT middle = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        if ((::GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) && ::PtInRect(&rcClient, middle))
            controls.push_back(h);
    }
    ASSERT_GE(controls.size(), nFewestControls);
    for (HWND h : controls) {
        const RECT rc = InPicker(h, hPicker);
        EXPECT_TRUE(rc.left >= 0 && rc.top >= 0 && rc.right <= rcClient.right && rc.bottom <= rcClient.bottom)
            << Name(h, hPicker) << " leaves the picker of " << rcClient.right << "x" << rcClient.bottom;
        const std::wstring cls = ClassName(h), text = Shown(h);
        if (text.empty() || (cls != L"Static" && cls != L"Button") || IsGroup(h))
            continue;
        HDC hdc = ::GetDC(h);
        HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HFONT>(::SendMessageW(h, WM_GETFONT, 0, 0)));
        SIZE extent = {};
        ::GetTextExtentPoint32W(hdc, text.c_str(), int(text.size()), &extent);
        TEXTMETRICW tm = {};
        ::GetTextMetricsW(hdc, &tm);
        ::SelectObject(hdc, hOld);
        ::ReleaseDC(h, hdc);
        const LONG type = ::GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK;
        const bool bCheck = cls == L"Button" && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX);
        // Beside the text: a check box's square and gap, or a push button's frame.
        const int nBeside = cls == L"Static" ? 0 : bCheck ? tm.tmHeight + 4 : 6;
        RECT rcText;
        ::GetClientRect(h, &rcText);
        EXPECT_LE(extent.cx, rcText.right - nBeside) << Name(h, hPicker) << " cuts its text (" << extent.cx << " px)";
        EXPECT_LE(extent.cy, rcText.bottom) << Name(h, hPicker) << " cuts its text's height";
    }
    // The kit's scroll bar skins (no id) lie over their lists on purpose.
    auto laidOver = [](HWND h) { return IsGroup(h) || ::GetDlgCtrlID(h) == 0; };
    for (size_t i = 0; i < controls.size(); ++i) {
        if (laidOver(controls[i]))
            continue;
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (laidOver(controls[j]))
                continue;
            // The system lays its pickers out in dialog units: rounded at 120 and 144 DPI, a label's
            // rectangle reaches one pixel into the swatches below it, a row no text of it reaches.
            RECT a = InPicker(controls[i], hPicker), b = InPicker(controls[j], hPicker), both;
            const bool bOverlap = ::IntersectRect(&both, &a, &b) != FALSE;
            EXPECT_FALSE(bOverlap && (both.right - both.left > 1 && both.bottom - both.top > 1))
                << Name(controls[i], hPicker) << " overlaps " << Name(controls[j], hPicker);
        }
    }
}

// A sample box of the picker: its size on a 96 DPI screen, grown by at least nine tenths of the DPI's
// factor (the pickers are laid out in dialog units, which grow with the dialog's font: at 120 DPI by
// about 7/6 where the DPI grows by 5/4) and at 96 DPI exactly as it was.
struct Sample
{
    int id;
    const char* what;
    SIZE at96;
};

void ExpectSamplesGrown(HWND hPicker, const std::vector<Sample>& samples)
{
    const CDpiScale dpi(PrefixDpi());
    for (const Sample& s : samples) {
        HWND h = ::GetDlgItem(hPicker, s.id);
        ASSERT_NE(nullptr, h) << s.what;
        const RECT rc = InPicker(h, hPicker);
        const LONG cx = rc.right - rc.left, cy = rc.bottom - rc.top;
        std::printf("%s at %d DPI: %ldx%ld (%ldx%ld at 96 DPI)\n", s.what, dpi.Dpi(), cx, cy, s.at96.cx, s.at96.cy);
        if (dpi.IsIdentity()) {
            EXPECT_EQ(s.at96.cx, cx) << s.what;
            EXPECT_EQ(s.at96.cy, cy) << s.what;
        } else {
            EXPECT_GE(cx * 10, dpi.Scale(s.at96.cx) * 9) << s.what;
            EXPECT_GE(cy * 10, dpi.Scale(s.at96.cy) * 9) << s.what;
            EXPECT_LE(cx, dpi.Scale(s.at96.cx) + 2) << s.what;
            EXPECT_LE(cy, dpi.Scale(s.at96.cy) + 2) << s.what;
        }
    }
}

class DpiPickerTest : public SettingDialogFixture {};

TEST_F(DpiPickerTest, TheColourPickerOfTheEcgPageIsWholeAndItsSwatchesGrowWithTheDpi)
{
    Open(EcgTab);
    bool bSeen = false;
    driver.act([&](HWND hPicker) {
        bSeen = true;
        ExpectLaidOut(hPicker);
        ExpectSamplesGrown(hPicker, {{720, "basic colour swatches", {210, 140}}, {721, "custom colour swatches", {210, 46}}});
        ::PostMessageW(hPicker, WM_CLOSE, 0, 0);
    });
    ::SendMessageW(EcgItem(IDC_BTN_ITEM_COLOR), BM_CLICK, 0, 0);
    EXPECT_TRUE(bSeen) << "the colour picker did not open";
}

// The annotation font is kept in pixels of a 96 DPI screen: -16 px is 12 points there, and the picker
// shows and draws 12 points on any screen, the system's height for it being the DPI's.
TEST_F(DpiPickerTest, TheFontPickerOfTheImagePageIsWholeAndShowsTheFontAtTheScreensSize)
{
    Open(ImageTab);
    LOGFONTW& lf = ImagePage().m_lfLabel;
    lf = LOGFONTW();
    lf.lfHeight = -16;
    lstrcpyW(lf.lfFaceName, L"WenQuanYi Micro Hei");
    bool bSeen = false;
    LOGFONTW shown = {};
    std::wstring size;
    driver.act([&](HWND hPicker) {
        bSeen = true;
        ExpectLaidOut(hPicker);
        ExpectSamplesGrown(hPicker, {{1073, "sample box", {180, 59}}});
        ::SendMessageW(hPicker, WM_CHOOSEFONT_GETLOGFONT, 0, reinterpret_cast<LPARAM>(&shown));
        size = CSettingDialogBench::TextOf(::GetDlgItem(hPicker, 1138));
        ::PostMessageW(hPicker, WM_COMMAND, IDOK, 0);
    });
    ::SendMessageW(ImageItem(IDC_BTN_LABEL_FONT), BM_CLICK, 0, 0);
    ASSERT_TRUE(bSeen) << "the font picker did not open";
    EXPECT_EQ(L"12", size) << "points shown";
    EXPECT_EQ(-CDpiScale(PrefixDpi()).Scale(16), shown.lfHeight) << "the sample's height on this screen";
    EXPECT_EQ(-16, ImagePage().m_lfLabel.lfHeight) << "the chosen height, back in 96 DPI pixels";
    // The page's own sample draws the chosen font as the picker did.
    LOGFONTW sample = {};
    HFONT hSample = reinterpret_cast<HFONT>(::SendMessageW(ImageItem(IDC_STATIC_LABEL_SAMPLE), WM_GETFONT, 0, 0));
    ASSERT_TRUE(hSample && ::GetObjectW(hSample, sizeof sample, &sample));
    EXPECT_EQ(shown.lfHeight, sample.lfHeight) << "the page's sample on this screen";
}

// The windows the dialog opens on its own, laid out by their templates or by the kit's box: each
// opened as a user opens it and closed again with nothing changed.
TEST_F(DpiPickerTest, TheModalityPopupsAndTheMessageBoxAreWhole)
{
    struct Case
    {
        const char* what;
        size_t nFewestControls;
        Popup popup;
    };
    const Case popups[] = {
        {"add/remove modalities", 6, AddRemoveModalities},
        {"apply to other modalities", 3, ApplyToOtherModalities},
        {"range message", 2, RangeMessage},
    };
    Open(ImageTab);
    for (const Case& popup : popups) {
        SCOPED_TRACE(popup.what);
        EXPECT_TRUE(LookAtPopup(popup.popup, [&](HWND hPopup) { ExpectLaidOut(hPopup, popup.nFewestControls); }))
            << popup.what << " did not open";
    }
}
}  // namespace
