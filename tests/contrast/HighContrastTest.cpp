// The dialog in the system's high-contrast mode, run by a script in a prefix where the user turned
// the mode on (scheme "High Contrast #1", yellow text on black: Wine smooths text, and no edge of a
// yellow text is a neutral grey, as the dark look's greys are): both pages, each popup and the switch while the
// dialog is open, read back from the screen. No colour of the dark look may be left anywhere but in
// the areas that show colours the user chose (samples, previews, swatches), and the system's colours
// are what is drawn instead.
#include "CDarkPalette.h"
#include "KitResource.h"
#include "Screenshot.h"
#include "UserInput.h"
#include "SettingDialogFixture.h"
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct Named
{
    COLORREF clr;
    const char* name;
};
// The dark look's own colours (Text, White and Black are also the scheme's white and black).
const Named kDarkColours[] = {
    {CDarkPalette::Window, "Window"},       {CDarkPalette::Panel, "Panel"},
    {CDarkPalette::Edit, "Edit"},           {CDarkPalette::EditBand, "EditBand"},
    {CDarkPalette::List, "List"},           {CDarkPalette::Button, "Button"},
    {CDarkPalette::DisabledText, "DisabledText"}, {CDarkPalette::Border, "Border"},
    {CDarkPalette::DarkBorder, "DarkBorder"}, {CDarkPalette::Header, "Header"},
    {CDarkPalette::Selection, "Selection"}, {CDarkPalette::Track, "Track"},
    {CDarkPalette::Thumb, "Thumb"},         {CDarkPalette::ThumbActive, "ThumbActive"},
    {CDarkPalette::TitleBand, "TitleBand"}, {CDarkPalette::SelectedTab, "SelectedTab"},
    {CDarkPalette::Accent, "Accent"},       {CDarkPalette::Glyph, "Glyph"},
    {CDarkPalette::ScrollArrow, "ScrollArrow"}, {CDarkPalette::CheckFrame, "CheckFrame"},
    {CDarkPalette::CheckInside, "CheckInside"}, {CDarkPalette::CheckInsideOff, "CheckInsideOff"},
    {CDarkPalette::FieldOff, "FieldOff"},   {CDarkPalette::ArrowOff, "ArrowOff"},
    {CDarkPalette::ButtonOff, "ButtonOff"}, {CDarkPalette::RowAlternate, "RowAlternate"},
    {CDarkPalette::TransparentKey, "TransparentKey"},
};

// The system colours a scheme sets, in the order of kElements.
const int kElements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT,
                         COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT, COLOR_HOTLIGHT};
using Scheme = std::vector<COLORREF>;
enum { kWindow, kWindowText, kFace, kFaceText, kHighlight, kHighlightText, kGrayText, kHotlight };
// Wine's light scheme, and a high-contrast one of green text on black.
const Scheme kLight = {0xFFFFFF, 0x000000, 0xF5F5F5, 0x000000, 0xFA9630, 0xFFFFFF, 0xA6A6A6, 0xE0E0E0};
const Scheme kHighContrastGreen = {0x000000, 0x00FF00, 0x000000, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x00FFFF, 0xFFFF00};

Scheme CurrentScheme()
{
    Scheme s;
    for (int e : kElements)
        s.push_back(::GetSysColor(e));
    return s;
}

// What the system does when the user turns the mode on or off (Wine cannot be asked to): the stored
// setting, the scheme's colours when given (SetSysColors: WM_SYSCOLORCHANGE to every top-level
// window, and every window repainted) and the notice of the change (WM_SETTINGCHANGE for
// SPI_SETHIGHCONTRAST); then the windows repaint as they will. Without colours, the notice alone
// must get the dialogs repainted.
void SwitchMode(bool bOn, const Scheme* pColours)
{
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Accessibility\\HighContrast", 0,
                                               nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr));
    const wchar_t* flags = bOn ? L"127" : L"126";
    ::RegSetValueExW(hKey, L"Flags", 0, REG_SZ, reinterpret_cast<const BYTE*>(flags), 4 * sizeof(wchar_t));
    ::RegCloseKey(hKey);
    // What the switch costs the open windows, reported: the messages' handling, then the repaint.
    LARGE_INTEGER freq, t0, t1, t2;
    ::QueryPerformanceFrequency(&freq);
    ::QueryPerformanceCounter(&t0);
    if (pColours)
        ASSERT_TRUE(::SetSysColors(static_cast<int>(pColours->size()), kElements, pColours->data()));
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST,
                          reinterpret_cast<LPARAM>(L""), SMTO_ABORTIFHUNG, 2000, &result);
    ::QueryPerformanceCounter(&t1);
    PumpPending();
    ::QueryPerformanceCounter(&t2);
    auto ms = [&](const LARGE_INTEGER& a, const LARGE_INTEGER& b) { return 1000.0 * double(b.QuadPart - a.QuadPart) / double(freq.QuadPart); };
    std::printf("switch %s%s: messages %.1f ms, repaint %.1f ms\n", bOn ? "on" : "off", pColours ? " with colours" : "",
                ms(t0, t1), ms(t1, t2));
    PumpFor(300);
}

// A window's rectangle in the client coordinates of another.
RECT RectIn(HWND hWnd, HWND hIn)
{
    RECT rc = {};
    if (hWnd && ::GetWindowRect(hWnd, &rc))
        ::MapWindowPoints(nullptr, hIn, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// The window's client area as it is on the screen: read without asking it to repaint (as
// Image::captureClient does), so that what a window did not repaint is seen.
Image AsShown(HWND hWnd)
{
    RECT rc = {};
    ::GetClientRect(hWnd, &rc);
    HDC hdc = ::GetDC(hWnd);
    Image image = Image::captureDC(hdc, 0, 0, rc.right, rc.bottom);
    ::ReleaseDC(hWnd, hdc);
    return image;
}

bool Excluded(int x, int y, const std::vector<RECT>& areas)
{
    const POINT pt = {x, y};
    for (const RECT& rc : areas)
        if (::PtInRect(&rc, pt))
            return true;
    return false;
}

// The dark look's colours found outside the excluded areas: "Panel x1234 first at (10,20)", one per
// colour; empty when there is none.
std::string DarkColoursLeft(const Image& image, const std::vector<RECT>& excluded)
{
    std::ostringstream found;
    for (const Named& dark : kDarkColours) {
        int n = 0, fx = 0, fy = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == dark.clr && !Excluded(x, y, excluded) && n++ == 0) {
                    fx = x;
                    fy = y;
                }
        if (n)
            found << dark.name << " x" << n << " first at (" << fx << "," << fy << ") ";
    }
    return found.str();
}

int Count(const Image& image, COLORREF clr)
{
    return image.count(clr, RECT{0, 0, image.width(), image.height()});
}

// In high contrast: no dark colour left, the scheme's face (or window) colour the ground of most of
// the window, and its text colour drawn.
void ExpectSystemColours(HWND hWnd, const std::vector<RECT>& excluded, const Scheme& scheme, const std::wstring& shot)
{
    const Image image = AsShown(hWnd);
    ASSERT_FALSE(image.empty());
    if (!shot.empty())
        image.writePng(ScreenshotDir() + L"\\" + shot + L".png");
    EXPECT_EQ("", DarkColoursLeft(image, excluded)) << "dark colours left on the screen";
    const int nArea = image.width() * image.height();
    const int nGround = Count(image, scheme[kFace]) + (scheme[kWindow] != scheme[kFace] ? Count(image, scheme[kWindow]) : 0);
    EXPECT_GT(nGround * 2, nArea) << "the scheme's face and window colours cover less than half";
    EXPECT_GT(Count(image, scheme[kFaceText]), 100) << "little text in the scheme's text colour";
}

// In the dark look: its backgrounds are back and no text is left in the text colour of the
// high-contrast scheme it leaves (which the system's own drawing does not use either: the dialogs
// colour their controls' text).
void ExpectDarkLook(HWND hWnd, const std::vector<RECT>& excluded, COLORREF clrSchemeText)
{
    const Image image = AsShown(hWnd);
    ASSERT_FALSE(image.empty());
    const int nArea = image.width() * image.height();
    EXPECT_GT((Count(image, CDarkPalette::Window) + Count(image, CDarkPalette::Panel)) * 4, nArea)
        << "the dark backgrounds are not back";
    int nLeft = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == clrSchemeText && !Excluded(x, y, excluded))
                ++nLeft;
    EXPECT_EQ(0, nLeft) << "text in the high-contrast scheme's colour is left on the screen";
}

// A dialog box is shown by its own loop once its queue is empty, which it may not have been yet when
// a test looks at it: shown as that loop would.
void ShowAsItsLoopWould(HWND hPopup)
{
    if (!::IsWindowVisible(hPopup))
        ::ShowWindow(hPopup, SW_SHOWNORMAL);
}

class HighContrastTest : public SettingDialogFixture
{
protected:
    // The areas of the dialog that show colours the user chose, on the tab shown.
    std::vector<RECT> StoredColourAreas(Tab tab) const
    {
        std::vector<RECT> areas;
        if (tab == ImageTab) {
            for (int id : {IDC_STATIC_OVERLAY_SAMPLE, IDC_STATIC_LABEL_SAMPLE, IDC_STATIC_LABEL_PREVIEW})
                areas.push_back(RectIn(ImageItem(id), dlg->m_hWnd));
        } else {
            for (int id : {IDC_STATIC_COLOR_SWATCH, IDC_ECG_VIEW})
                areas.push_back(RectIn(EcgItem(id), dlg->m_hWnd));
        }
        return areas;
    }
    // A popup's areas of colours: the colour picker's swatches, the font picker's sample and colour
    // list; and what the system draws as pictures of its own: the message box's icon and the native
    // scroll bars of the pickers' lists (Wine's arrows have grey edges).
    static std::vector<RECT> PopupColourAreas(HWND hPopup)
    {
        std::vector<RECT> areas;
        for (int id : {702, 709, 710, 720, 721, 1073, 1139, IDC_DODOVE_MSGBOX_ICON})
            if (HWND h = ::GetDlgItem(hPopup, id))
                areas.push_back(RectIn(h, hPopup));
        struct Found { HWND hPopup; std::vector<RECT>* pAreas; } found = {hPopup, &areas};
        ::EnumChildWindows(hPopup, [](HWND h, LPARAM lParam) WINAPI -> BOOL {
            const Found& f = *reinterpret_cast<const Found*>(lParam);
            if (::GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL) {
                RECT rc = RectIn(h, f.hPopup);
                rc.left = rc.right - ::GetSystemMetrics(SM_CXVSCROLL) - 2;
                f.pAreas->push_back(rc);
            }
            return TRUE;
        }, reinterpret_cast<LPARAM>(&found));
        return areas;
    }
    static std::vector<RECT> Without() { return {}; }
};

TEST_F(HighContrastTest, TheModeSetByTheUserIsTheOneTheKitSees)
{
    // Wine keeps no high-contrast mode of its own: the kit reads the user's setting.
    HIGHCONTRASTW hc = {sizeof(hc)};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0));
    std::printf("SPI_GETHIGHCONTRAST: flags 0x%lx, scheme %ls\n", hc.dwFlags, hc.lpszDefaultScheme ? hc.lpszDefaultScheme : L"(none)");
    EXPECT_TRUE(CDarkPalette::Get().IsHighContrast());
    EXPECT_EQ(0x000000u, ::GetSysColor(COLOR_BTNFACE)) << "the scheme's colours are the prefix's";
    EXPECT_EQ(CDarkPalette::Get().Shown(CDarkPalette::Panel), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(CDarkPalette::Get().Shown(CDarkPalette::Selection), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(0x123456u, CDarkPalette::Get().Shown(0x123456)) << "a colour of the user's is drawn as it is";
    // What reading the mode again costs each kit dialog when it is made, reported.
    LARGE_INTEGER freq, t0, t1;
    ::QueryPerformanceFrequency(&freq);
    ::QueryPerformanceCounter(&t0);
    const int nLook = CDarkPalette::Get().Look();
    for (int i = 0; i < 100; ++i)
        CDarkPalette::Get().Refresh();
    ::QueryPerformanceCounter(&t1);
    EXPECT_EQ(nLook, CDarkPalette::Get().Look()) << "reading the same mode again is no switch";
    std::printf("Refresh: %.1f us each\n", 1e6 * double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart) / 100);
}

TEST_F(HighContrastTest, BothPagesDrawInTheSystemsColours)
{
    const Scheme scheme = CurrentScheme();
    for (Tab tab : {ImageTab, EcgTab}) {
        SCOPED_TRACE(tab == ImageTab ? "image tab" : "ECG tab");
        if (!dlg)
            Open(tab);
        else
            ShowTab(tab);
        PumpFor(200);
        ExpectSystemColours(dlg->m_hWnd, StoredColourAreas(tab), scheme,
                            tab == ImageTab ? L"contrast-image-tab" : L"contrast-ecg-tab");
    }
}

// The ECG preview draws the colours it is given as they are, and the system's colours for those no
// one gave it: a store without usable ECG colours leaves the preview's own (grid: the disabled text
// colour, no dark red), a stored list is drawn as stored (grid dark red).
TEST_F(HighContrastTest, TheEcgPreviewDrawsStoredColoursAsStoredAndItsOwnInTheSystemsColours)
{
    const COLORREF clrGrid = RGB(128, 0, 0);
    for (bool bStored : {false, true}) {
        SCOPED_TRACE(bStored ? "colours stored" : "no colours stored");
        if (bStored) {
            Close();
            EcgSettingInfo ecg;
            for (short item = 0; item < 5; ++item) {
                EcgItemColor entry;
                entry.item = item;
                entry.red = item == 1 ? 128 : 255;  // the grid dark red, the rest white
                entry.green = entry.blue = item == 1 ? 0 : 255;
                ecg.itemColors.push_back(entry);
            }
            ASSERT_EQ(STORE_SET_OK, XMLSetECGSettingInfo(&ecg));
        }
        Open(EcgTab);
        PumpFor(300);
        const Image image = Image::captureClient(EcgItem(IDC_ECG_VIEW));
        ASSERT_FALSE(image.empty());
        const int nGrid = Count(image, clrGrid), nGray = Count(image, ::GetSysColor(COLOR_GRAYTEXT));
        if (bStored) {
            EXPECT_GT(nGrid, 100) << "the stored grid colour is not drawn";
        } else {
            EXPECT_EQ(0, nGrid) << "the preview's own dark red grid is drawn in high contrast";
            EXPECT_GT(nGray, 100) << "the grid is not drawn in the disabled text colour";
            EXPECT_GT(Count(image, ::GetSysColor(COLOR_WINDOW)) * 2, image.width() * image.height())
                << "the paper is not the window colour";
        }
    }
}

TEST_F(HighContrastTest, EveryPopupDrawsInTheSystemsColours)
{
    const Scheme scheme = CurrentScheme();
    struct Case
    {
        const char* what;
        const wchar_t* shot;
        Popup popup;
        std::function<void(HWND)> prepare;
    };
    // The check list with a row chosen and ticked, the ticks and the selection drawn.
    auto tickFirstTarget = [](HWND hPopup) {
        HWND hList = ::GetDlgItem(hPopup, IDC_LIST_TARGET_MODALITY);
        ::SetFocus(hList);
        ::SendMessageW(hList, LB_SETCURSEL, 0, 0);
        PressKey(VK_SPACE, hList);
    };
    const Case popups[] = {
        {"add/remove modalities", L"contrast-add-modality", AddRemoveModalities, nullptr},
        {"apply to other modalities (check list)", L"contrast-apply-to", ApplyToOtherModalities, tickFirstTarget},
        {"overlay colour picker", L"contrast-colour-picker", OverlayColourPicker, nullptr},
        {"annotation font picker", L"contrast-font-picker", AnnotationFontPicker, nullptr},
        {"range message", L"contrast-message-box", RangeMessage, nullptr},
    };
    AddedModalityList modalities;
    for (const wchar_t* key : {L"General", L"CT", L"MR", L"US"})
        modalities.Add(key);
    ASSERT_EQ(STORE_SET_OK, XMLSetDICOMAddedModality(&modalities));
    Open(ImageTab);
    for (const Case& popup : popups) {
        SCOPED_TRACE(popup.what);
        EXPECT_TRUE(LookAtPopup(popup.popup, [&](HWND hPopup) {
            ShowAsItsLoopWould(hPopup);
            if (popup.prepare)
                popup.prepare(hPopup);
            PumpFor(300);
            ExpectSystemColours(hPopup, PopupColourAreas(hPopup), scheme, popup.shot);
        })) << popup.what << " did not open";
    }
}

// Off, on, another scheme, off and on again while the dialog and a popup are open: each time both
// are repainted in the look of the moment, and the dialog's other page too when it is shown.
TEST_F(HighContrastTest, TheDialogAndAnOpenPopupSwitchWithTheMode)
{
    const Scheme black = CurrentScheme();
    struct Step
    {
        const char* what;
        bool bOn;
        const Scheme* pScheme;  // null: the colours stay
    };
    const Step steps[] = {
        {"off, the notice alone", false, nullptr},
        {"on", true, &black},
        {"on, another scheme", true, &kHighContrastGreen},
        {"off again, the light colours too", false, &kLight},
        {"on again", true, &black},
    };
    Open(ImageTab);
    const Scheme* pLeft = &black;  // the scheme an off step leaves
    const bool bSeen = LookAtPopup(ApplyToOtherModalities, [&](HWND hPopup) {
        ShowAsItsLoopWould(hPopup);
        int nStep = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            SwitchMode(step.bOn, step.pScheme);
            const std::wstring shot = ScreenshotDir() + L"\\contrast-switch-" + std::to_wstring(++nStep);
            AsShown(dlg->m_hWnd).writePng(shot + L"-dialog.png");
            AsShown(hPopup).writePng(shot + L"-popup.png");
            EXPECT_EQ(step.bOn, CDarkPalette::Get().IsHighContrast());
            if (step.bOn) {
                ExpectSystemColours(dlg->m_hWnd, StoredColourAreas(ImageTab), *step.pScheme, L"");
                ExpectSystemColours(hPopup, Without(), *step.pScheme, L"");
                pLeft = step.pScheme;
            } else {
                ExpectDarkLook(dlg->m_hWnd, StoredColourAreas(ImageTab), (*pLeft)[kFaceText]);
                ExpectDarkLook(hPopup, Without(), (*pLeft)[kFaceText]);
            }
        }
    });
    ASSERT_TRUE(bSeen) << "the popup did not open";
    // The page that was hidden through the switches.
    ShowTab(EcgTab);
    PumpFor(200);
    ExpectSystemColours(dlg->m_hWnd, StoredColourAreas(EcgTab), black, L"");
    SwitchMode(false, nullptr);
    ExpectDarkLook(dlg->m_hWnd, StoredColourAreas(EcgTab), black[kFaceText]);
    SwitchMode(true, &black);  // as the prefix has it
}
}  // namespace
