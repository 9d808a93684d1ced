#include "EcgPageFixture.h"
#include "Screenshot.h"
#include "COleControlSite.h"
#include "EcgViewerIds.h"
#include <ostream>

const wchar_t kMsgCaption[] = L"Zovoririr信息提示";
const COLORREF kViewerDefaultColours[5] = {RGB(0, 255, 0), RGB(128, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255),
                                           RGB(255, 255, 0)};

void EcgPageFixture::SetUpTestSuite() { AfxEnableControlContainer(); }

void EcgPageFixture::SetUp()
{
    SetPumpFilter(&AfxPreTranslateMessage);
    driver.ignoreCaption(L"系统设置");
    ASSERT_TRUE(hostWnd.Attach(host.hwnd()));
    AfxSetMainWnd(&hostWnd);
    ::ShowWindow(host.hwnd(), SW_SHOWNORMAL);
}

void EcgPageFixture::TearDown()
{
    if (dlg && dlg->m_hWnd)
        dlg->DestroyWindow();
    dlg.reset();
    PumpPending();
    recorder.reset();
    AfxSetMainWnd(nullptr);
    hostWnd.Detach();
    SetPumpFilter(nullptr);
    EXPECT_EQ(0, driver.unplanned()) << "a box opened that the test did not expect";
    EXPECT_EQ(0u, driver.unanswered()) << "a planned box never opened";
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

void EcgPageFixture::Open()
{
    dlg = std::make_unique<CDlgSystemSetting>(&hostWnd);
    ASSERT_TRUE(dlg->Create(CDlgSystemSetting::IDD, &hostWnd));
    dlg->SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dlg->ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dlg->m_hWnd);
    // The ECG tab, as a click on it selects it.
    HWND hTab = ::GetDlgItem(dlg->m_hWnd, IDC_VEZ_TAB_SYSTEM_SETTING_TAB);
    ::SendMessageW(hTab, TCM_SETCURSEL, 1, 0);
    NMHDR nm = {hTab, static_cast<UINT_PTR>(IDC_VEZ_TAB_SYSTEM_SETTING_TAB), static_cast<UINT>(TCN_SELCHANGE)};
    dlg->SendMessage(WM_NOTIFY, IDC_VEZ_TAB_SYSTEM_SETTING_TAB, reinterpret_cast<LPARAM>(&nm));
    PumpFor(450);  // the image page loads its first modality from a 400 ms timer
    ASSERT_TRUE(Page().IsWindowVisible());
}

std::wstring EcgPageFixture::Text(int id) const
{
    wchar_t buf[256] = {};
    ::GetWindowTextW(Item(id), buf, 256);
    return buf;
}

std::wstring EcgPageFixture::SelectedText(int id) const
{
    const int sel = Selection(id);
    if (sel < 0)
        return L"(none)";
    wchar_t buf[256] = {};
    ::SendMessageW(Item(id), CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(buf));
    return buf;
}

void EcgPageFixture::Choose(int id, int index)
{
    ::SendMessageW(Item(id), CB_SETCURSEL, index, 0);
    Page().SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(id)));
}

void EcgPageFixture::Slide(int id, int pos)
{
    ::SendMessageW(Item(id), TBM_SETPOS, TRUE, pos);
    Page().SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, pos), reinterpret_cast<LPARAM>(Item(id)));
}

void EcgPageFixture::Type(int id, const wchar_t* text)
{
    if (::GetFocus() != Item(id))
        ::SetFocus(Item(id));
    ::SetWindowTextW(Item(id), text);
}

void EcgPageFixture::Leave(int idTo) { ::SetFocus(Item(idTo)); }

COLORREF EcgPageFixture::PreviewColour(short item)
{
    COleControlSite* pSite = AfxFindControlSite(Item(IDC_ECG_VIEW));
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
    return os << "{item " << c.item << ", rgb " << int(c.red) << "," << int(c.green) << "," << int(c.blue) << "}";
}

std::ostream& operator<<(std::ostream& os, const EcgFilterParam& p)
{
    return os << "{type " << p.filterType << ", smooth/qrs " << p.smoothOrQrs << ", baseline " << p.baseline
              << ", level " << p.colorLevel << ", gamma " << p.gamma << "}";
}
