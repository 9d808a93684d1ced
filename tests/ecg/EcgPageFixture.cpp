/*
 * Drives the ECG settings page through window messages and reads back what it shows, for tests
 * that open it inside the real dialog. A test puts a record in the store, starts the recorder if
 * it wants one, and only then opens the dialog, because the page takes its values from the store.
 * The input helpers change a control and tell the page about it, while the checks read three
 * sources: the page's controls, the preview's own dispatch answers and pixels of the screen.
 */
#include "EcgPageFixture.h"
#include "CEcgSettingRules.h"
#include "Screenshot.h"
#include "COleControlSite.h"
#include "EcgViewerIds.h"
#include <ostream>

const COLORREF kViewerDefaultColours[5] = {RGB(0, 255, 0), RGB(128, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255),
                                           RGB(255, 255, 0)};

void EcgPageFixture::TearDown()
{
    SettingDialogFixture::TearDown();
    recorder.reset();  // after the preview it stood in for is gone
}

EcgSettingInfo EcgPageFixture::Sample()
{
    EcgSettingInfo info;
    info.format = 20;
    info.gridType = 1;
    info.filterType = 3;
    info.magnifierWidth = 300;
    info.magnifierHeight = 400;
    info.magnifierRatio = 6.0f;
    const COLORREF colours[5] = {RGB(10, 200, 30), RGB(90, 40, 40), RGB(20, 20, 60), RGB(240, 230, 10),
                                 RGB(0, 160, 250)};
    for (short i = 0; i < 5; ++i) {
        EcgItemColor c;
        c.item = i;
        c.red = GetRValue(colours[i]);
        c.green = GetGValue(colours[i]);
        c.blue = GetBValue(colours[i]);
        info.itemColors.push_back(c);
    }
    // Each entry has a different mix of values, so a page that shows the wrong entry is noticed:
    // filter 3 is the only one with QRS 1.25 and gamma 2.5.
    const EcgFilterParam params[4] = {
        {0, 1.0f, 2.0f, 1, 4.0f},
        {1, 2.0f, 0.0f, 8, 4.0f},
        {2, 1.0f, 1.0f, 32, 4.0f},
        {3, 1.25f, 1.75f, 5, 2.5f},
    };
    for (const EcgFilterParam& p : params)
        info.filterParams.push_back(p);
    return info;
}

void EcgPageFixture::ExpectSampleShown()
{
    EXPECT_EQ(L"6chx2波形同期", SelectedText(IDC_COMBO_FORMAT)) << "format 20";
    EXPECT_EQ(L"线", SelectedText(IDC_COMBO_GRID)) << "grid 1";
    EXPECT_EQ(L"Smooth Filter III", SelectedText(IDC_COMBO_FILTER)) << "filter 3";
    EXPECT_EQ(L"300", Text(IDC_EDIT_MAGNIFIER_WIDTH));
    EXPECT_EQ(L"400", Text(IDC_EDIT_MAGNIFIER_HEIGHT));
    EXPECT_EQ(L"6.0", SelectedText(IDC_COMBO_ZOOM_RATIO));
    // The entry of filter 3: QRS 1.25, baseline 1.75, level 5, gamma 2.5; only its sliders work.
    EXPECT_EQ(125, SliderPos(IDC_SLIDER_QRS_AMPLITUDE));
    EXPECT_EQ(L"1.25", Text(IDC_STATIC_QRS_AMPLITUDE_VALUE));
    EXPECT_EQ(L"1.75", Text(IDC_STATIC_F3_BASELINE_VALUE));
    EXPECT_EQ(L"5", Text(IDC_STATIC_F3_COLOR_LEVEL_VALUE));
    // The slider works in hundredths: gamma 2.5 is position 250, and its label reads 2.50.
    EXPECT_EQ(250, SliderPos(IDC_SLIDER_GAMMA));
    EXPECT_EQ(L"2.50", Text(IDC_STATIC_GAMMA_VALUE));
    EXPECT_TRUE(Enabled(IDC_SLIDER_GAMMA));
    EXPECT_FALSE(Enabled(IDC_SLIDER_SMOOTHNESS));
    EXPECT_EQ(L"波形线", SelectedText(IDC_COMBO_COLOR_ITEM));
    EXPECT_EQ(RGB(10, 200, 30), SwatchOnScreen());
    EXPECT_EQ(1, PreviewGrid());
    for (short i = 0; i < 5; ++i)
        EXPECT_EQ(CEcgSettingRules::ColorOf(Sample().itemColors[i]), PreviewColour(i)) << "item " << i;
}

// The ASSERT leaves only this function when the store refuses the record; the calling test runs
// on, marked as failed.
void EcgPageFixture::Store(const EcgSettingInfo& info) { ASSERT_EQ(STORE_SET_OK, XMLSetECGSettingInfo(&info)); }

EcgSettingInfo EcgPageFixture::Stored()
{
    EcgSettingInfo info;
    EXPECT_EQ(STORE_GET_OK, XMLGetECGSettingInfo(&info));
    return info;
}

void EcgPageFixture::Record()
{
    recorder = std::make_unique<CEcgCallRecorder>();
    ASSERT_TRUE(recorder->registered()) << "the recording control could not stand in for the viewer";
}

std::wstring EcgPageFixture::SelectedText(int id) const
{
    const int sel = Selection(id);
    if (sel < 0)
        return L"(none)";
    // CB_GETLBTEXT is given no buffer length, so an entry must fit in 255 characters and the
    // terminator.
    wchar_t buf[256] = {};
    ::SendMessageW(Item(id), CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(buf));
    return buf;
}

void EcgPageFixture::Choose(int id, int index)
{
    ::SendMessageW(Item(id), CB_SETCURSEL, index, 0);
    // CB_SETCURSEL changes the list silently; the page learns of the choice only from this
    // notification.
    Page().SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(id)));
}

void EcgPageFixture::Slide(int id, int pos)
{
    ::SendMessageW(Item(id), TBM_SETPOS, TRUE, pos);
    // TBM_SETPOS notifies nobody, so the scroll message is sent by hand, with the position in its
    // high word as a real drag has it.
    Page().SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, pos), reinterpret_cast<LPARAM>(Item(id)));
}

void EcgPageFixture::Type(int id, const wchar_t* text)
{
    // The focus moves only if it is elsewhere, so typing twice into one edit does not leave it in
    // between.
    if (::GetFocus() != Item(id))
        ::SetFocus(Item(id));
    ::SetWindowTextW(Item(id), text);
}

// Losing the focus is what makes the edit send EN_KILLFOCUS to the page.
void EcgPageFixture::Leave(int idTo) { ::SetFocus(Item(idTo)); }

COLORREF EcgPageFixture::PreviewColour(short item)
{
    COleControlSite* pSite = AfxFindControlSite(Item(IDC_ECG_VIEW));
    // CLR_INVALID is what a test sees if the site is missing or the call fails, next to the failed
    // expectation.
    unsigned long colour = CLR_INVALID;
    static const BYTE kShort[] = VTS_I2;
    EXPECT_TRUE(pSite && SUCCEEDED(pSite->InvokeHelper(ECGDISPID_GetItemColor, DISPATCH_METHOD, VT_UI4, &colour,
                                                       kShort, item)));
    return colour;
}

short EcgPageFixture::PreviewGrid()
{
    COleControlSite* pSite = AfxFindControlSite(Item(IDC_ECG_VIEW));
    short grid = -1;
    static const BYTE kNone[] = VTS_NONE;
    EXPECT_TRUE(pSite && SUCCEEDED(pSite->InvokeHelper(ECGDISPID_GetGridType, DISPATCH_METHOD, VT_I2, &grid, kNone)));
    return grid;
}

COLORREF EcgPageFixture::SwatchOnScreen()
{
    PumpPending();
    HWND hPage = Page().m_hWnd;
    ::UpdateWindow(dlg->m_hWnd);
    RECT rc;
    ::GetWindowRect(Item(IDC_STATIC_COLOR_SWATCH), &rc);
    ::MapWindowPoints(nullptr, hPage, reinterpret_cast<POINT*>(&rc), 2);
    HDC hdc = ::GetDC(hPage);
    // The picture starts at the page's client origin, so the swatch's mapped coordinates are also
    // picture coordinates. The middle pixel keeps clear of the border.
    const Image img = Image::captureDC(hdc, 0, 0, rc.right + 1, rc.bottom + 1);
    ::ReleaseDC(hPage, hdc);
    return img.pixel((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

bool operator==(const EcgItemColor& a, const EcgItemColor& b)
{
    return a.item == b.item && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool operator==(const EcgFilterParam& a, const EcgFilterParam& b)
{
    return a.filterType == b.filterType && a.smoothOrQrs == b.smoothOrQrs && a.baseline == b.baseline &&
           a.colorLevel == b.colorLevel && a.gamma == b.gamma;
}

std::ostream& operator<<(std::ostream& os, const EcgItemColor& c)
{
    // The casts print the channels as numbers; a byte-sized one would come out as a character.
    return os << "{item " << c.item << ", rgb " << int(c.red) << "," << int(c.green) << "," << int(c.blue) << "}";
}

std::ostream& operator<<(std::ostream& os, const EcgFilterParam& p)
{
    return os << "{type " << p.filterType << ", smooth/qrs " << p.smoothOrQrs << ", baseline " << p.baseline
              << ", level " << p.colorLevel << ", gamma " << p.gamma << "}";
}

void EcgPageFixture::ExpectThumbsAtTheirValues()
{
    for (int id : {IDC_SLIDER_COLOR_LEVEL, IDC_SLIDER_SMOOTHNESS, IDC_SLIDER_BASELINE, IDC_SLIDER_QRS_AMPLITUDE,
                   IDC_SLIDER_F3_BASELINE, IDC_SLIDER_F3_COLOR_LEVEL, IDC_SLIDER_GAMMA}) {
        const HWND h = Item(id);
        // Needs the page on the screen: a slider whose page is hidden counts as invisible and is
        // skipped.
        if (!::IsWindowVisible(h))
            continue;
        RECT channel = {}, thumb = {};
        ::SendMessageW(h, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        ::SendMessageW(h, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        const int nMin = static_cast<int>(::SendMessageW(h, TBM_GETRANGEMIN, 0, 0));
        const int nMax = static_cast<int>(::SendMessageW(h, TBM_GETRANGEMAX, 0, 0));
        const int nPos = SliderPos(id);
        ASSERT_LT(nMin, nMax) << "slider " << id;
        // The thumb's middle runs from the channel's left end to its right end.
        const double wanted = static_cast<double>(nPos - nMin) / (nMax - nMin);
        const double shown = static_cast<double>((thumb.left + thumb.right) / 2 - channel.left) /
                             (channel.right - channel.left);
        // Position 125 in the range 100 to 200 wants 0.25, so a thumb drawn between 0.15 and 0.35
        // of the channel passes.
        EXPECT_NEAR(wanted, shown, 0.1) << "slider " << id << " at " << nPos << " of " << nMin << ".." << nMax;
    }
}
