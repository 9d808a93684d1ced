// COleDialogTemplate on real windres-built templates, and the control created from one in a dialog
// the way the framework's dialogs do it.
#include <gtest/gtest.h>

#include "CEcgTestHost.h"
#include "COleDialogTemplate.h"
#include "EcgViewerDiagnostics.h"
#include "EcgViewerIds.h"

namespace {

// Loads dialog templates from the test program's own resources, checks what the parser takes out
// and what it leaves, then builds real dialogs from the result. The first two tests use a dialog
// procedure that does nothing, so the child windows they see come from the stripped template
// alone. The last test passes a DialogRun through the creation parameter, and DialogProc adds the
// OLE controls while the dialog initialises. ChildIds then shows the order of the children. The
// numeric ids in the expectations must agree with the two template resources.
constexpr int IDD_ECG_EX = 200, IDD_ECG_STD = 201;

// Carries data both ways between a test and DialogProc: the parsed template goes in, the created
// sites and the last creation result come out. It lives on the test's stack, and DialogProc
// touches it only during WM_INITDIALOG.
struct DialogRun
{
    const COleDialogTemplate* pTemplate;
    std::vector<COleControlSite*> sites;
    HRESULT hr = S_OK;
};

// Creates the OLE items after WM_INITDIALOG, in template order, each placed after its predecessor.
INT_PTR CALLBACK DialogProc(HWND hDlg, UINT msg, WPARAM, LPARAM lParam)
{
    // Other messages, some of them sent before WM_INITDIALOG, do not carry the DialogRun in
    // lParam, so it must not be read for them.
    if (msg != WM_INITDIALOG)
        return FALSE;
    auto* run = reinterpret_cast<DialogRun*>(lParam);
    for (const COleDialogItem& item : run->pTemplate->GetOleItems()) {
        // A copy, because MapDialogRect converts in place and the template's item must keep its
        // dialog units.
        RECT rc = item.rcDialogUnits;
        MapDialogRect(hDlg, &rc);
        COleControlSite* site = COleControlSite::Create(item.clsid, hDlg, rc, item.nID, item.dwStyle,
                                                        item.initData.empty() ? nullptr : item.initData.data(),
                                                        UINT(item.initData.size()), &run->hr);
        // Stops at the first control that fails, but still lets the dialog open, so that the test
        // can report run->hr. Sites made before the failure stay in the list.
        if (!site)
            return TRUE;
        // Sibling order is also tab order. A previous id of -1 means the item came first in its
        // template, so it goes to the top; otherwise it goes directly behind the named item.
        HWND after = item.nPrevItemID < 0 ? HWND_TOP : GetDlgItem(hDlg, item.nPrevItemID);
        SetWindowPos(site->GetWindow(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        run->sites.push_back(site);
    }
    return TRUE;
}

// Walks the direct children from the top of the sibling order down, which is the order in which
// the dialog manager tabs through them.
std::vector<int> ChildIds(HWND hDlg)
{
    std::vector<int> ids;
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        ids.push_back(GetDlgCtrlID(h));
    return ids;
}

}  // namespace

TEST(EcgDialogTemplate, ExtendedTemplateLosesItsClassIdItemAndKeepsTheRest)
{
    COleDialogTemplate t;
    ASSERT_TRUE(t.Load(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ECG_EX)));
    EXPECT_TRUE(t.IsExtended());
    // Counts the ordinary items left after stripping: the template holds four, and one of them is
    // the OLE control.
    EXPECT_EQ(3, t.GetItemCount());
    ASSERT_EQ(1u, t.GetOleItems().size());
    const COleDialogItem& item = t.GetOleItems()[0];
    EXPECT_TRUE(IsEqualCLSID(CLSID_EcgViewer, item.clsid));
    EXPECT_EQ(3123u, item.nID);
    // The edges are derived from the position and size a template stores: a width of 184 from 10
    // gives 194, and a height of 160 from 20 gives 180.
    EXPECT_EQ(10, item.rcDialogUnits.left);
    EXPECT_EQ(20, item.rcDialogUnits.top);
    EXPECT_EQ(194, item.rcDialogUnits.right);
    EXPECT_EQ(180, item.rcDialogUnits.bottom);
    EXPECT_EQ(DWORD(WS_CHILD | WS_VISIBLE | WS_TABSTOP), item.dwStyle);
    // Zero-based place in the template before stripping: item 3107 is at 0 and the control behind
    // it at 1.
    EXPECT_EQ(1, item.nTemplateIndex);
    EXPECT_EQ(3107, item.nPrevItemID);
    EXPECT_EQ(CEcgTestHost::TemplateInitData(), item.initData);
    // Init data for an ordinary item is kept apart from the control's state, together with its
    // message number and raw bytes.
    ASSERT_EQ(1u, t.GetOtherInitRecords().size());
    EXPECT_EQ(3079, t.GetOtherInitRecords()[0].nID);
    EXPECT_EQ(0x403, t.GetOtherInitRecords()[0].nMessage);
    EXPECT_EQ(std::vector<BYTE>({'a', 'b', 'c', 0, 0, 0}), t.GetOtherInitRecords()[0].data);
    // The stripped copy is a template the dialog manager accepts, with the other items only.
    EXPECT_EQ(0u, reinterpret_cast<UINT_PTR>(t.GetTemplate()) % 4);
    HWND hDlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.GetTemplate(), nullptr,
                                           [](HWND, UINT, WPARAM, LPARAM) WINAPI -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ(std::vector<int>({3107, 3079, IDOK}), ChildIds(hDlg));
    DestroyWindow(hDlg);
}

TEST(EcgDialogTemplate, PlainTemplateAndMalformedInput)
{
    COleDialogTemplate t;
    ASSERT_TRUE(t.Load(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ECG_STD)));
    EXPECT_FALSE(t.IsExtended());
    EXPECT_EQ(1, t.GetItemCount());
    ASSERT_EQ(1u, t.GetOleItems().size());
    // The control is the first item here, so it has no predecessor to be placed after.
    EXPECT_EQ(-1, t.GetOleItems()[0].nPrevItemID);
    EXPECT_TRUE(t.GetOleItems()[0].initData.empty()) << "no DLGINIT resource";
    HWND hDlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.GetTemplate(), nullptr,
                                           [](HWND, UINT, WPARAM, LPARAM) WINAPI -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ(std::vector<int>({3107}), ChildIds(hDlg));
    DestroyWindow(hDlg);

    // Truncated templates and init records that run past their end are refused.
    HRSRC h = FindResourceW(nullptr, MAKEINTRESOURCEW(IDD_ECG_EX), RT_DIALOG);
    const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, h)));
    DWORD cb = SizeofResource(nullptr, h);
    for (DWORD cut : {DWORD(4), DWORD(20), cb / 2, cb - 3})
        EXPECT_FALSE(t.Load(p, cut)) << cut;
    // The same bytes uncut still load, so the refusals above come from the cuts, and a failed Load
    // leaves the object usable for another.
    EXPECT_TRUE(t.Load(p, cb));
    // The first two bytes are the item id, 0x0C33 = 3123, and the size 0x20 sits behind the
    // message number.
    const BYTE badInit[] = {0x33, 0x0C, 0x76, 0x03, 0x20, 0, 0, 0, 1, 2};  // says 32 bytes, holds 2
    EXPECT_FALSE(t.Load(p, cb, badInit, sizeof(badInit)));
    // The failed Load also dropped the template that the successful one before it had left.
    EXPECT_EQ(nullptr, t.GetTemplate());
}

// The whole route: stripped template, controls made at WM_INITDIALOG from their DLGINIT state,
// placed in tab order, drawing; torn down with the dialog.
TEST(EcgDialogTemplate, DialogHostsTheControlWithItsInitData)
{
    auto live = reinterpret_cast<PFN_EcgViewerLiveObjects>(EcgViewerExport("EcgViewerLiveObjects"));
    COleDialogTemplate t;
    ASSERT_TRUE(t.Load(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ECG_EX)));
    DialogRun run{&t};
    HWND hDlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.GetTemplate(), nullptr, DialogProc,
                                           reinterpret_cast<LPARAM>(&run));
    ASSERT_NE(nullptr, hDlg);
    ASSERT_EQ(S_OK, run.hr);
    ASSERT_EQ(1u, run.sites.size());
    COleControlSite* site = run.sites[0];
    HWND hCtrl = GetDlgItem(hDlg, 3123);
    ASSERT_EQ(site->GetWindow(), hCtrl);
    EXPECT_EQ(std::vector<int>({3107, 3123, 3079, IDOK}), ChildIds(hDlg)) << "template order";
    EXPECT_TRUE(IsWindowVisible(hCtrl));
    EXPECT_TRUE(GetWindowLongW(hCtrl, GWL_STYLE) & WS_TABSTOP);
    RECT expected = {10, 20, 194, 180}, actual;
    MapDialogRect(hDlg, &expected);
    GetWindowRect(hCtrl, &actual);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_TRUE(EqualRect(&expected, &actual));
    EXPECT_EQ(hCtrl, GetNextDlgTabItem(hDlg, GetDlgItem(hDlg, IDOK), FALSE)) << "next tab stop after OK wraps to it";

    // The page's first calls, then the picture in their colours.
    static BYTE pI2[] = VTS_I2, pI2UI4[] = VTS_I2 VTS_UI4;
    ASSERT_EQ(S_OK, site->InvokeHelper(124, DISPATCH_METHOD, VT_EMPTY, nullptr, pI2, 1));
    ASSERT_EQ(S_OK, site->InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, pI2UI4, 2, COLORREF(RGB(10, 10, 60))));
    ASSERT_EQ(S_OK, site->InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, pI2UI4, 1, COLORREF(RGB(200, 80, 80))));
    ASSERT_EQ(S_OK, site->InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, pI2UI4, 0, COLORREF(RGB(250, 250, 250))));
    // Paints at once; otherwise the WM_PAINT would still be pending when the pixels are read.
    UpdateWindow(hCtrl);
    RECT rc;
    GetClientRect(hCtrl, &rc);
    HDC hdcWnd = GetDC(hCtrl), hdcMem = CreateCompatibleDC(hdcWnd);
    HBITMAP hbm = CreateCompatibleBitmap(hdcWnd, rc.right, rc.bottom);
    HGDIOBJ old = SelectObject(hdcMem, hbm);
    BitBlt(hdcMem, 0, 0, rc.right, rc.bottom, hdcWnd, 0, 0, SRCCOPY);
    int back = 0, grid = 0, wave = 0;
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x) {
            COLORREF c = GetPixel(hdcMem, x, y);
            back += c == RGB(10, 10, 60);
            grid += c == RGB(200, 80, 80);
            wave += c == RGB(250, 250, 250);
        }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(hdcMem, old);
    DeleteObject(hbm);
    DeleteDC(hdcMem);
    ReleaseDC(hCtrl, hdcWnd);
    EXPECT_GT(back, rc.right * rc.bottom / 2);
    EXPECT_GT(grid, 500);
    EXPECT_GT(wave, 500);

    // The control's window goes with its parent while the site object lives on and must report no
    // window. Destroy then lets go of the control, and only after that can the count of live
    // objects be zero.
    DestroyWindow(hDlg);
    EXPECT_EQ(nullptr, site->GetWindow());
    site->Destroy();
    EXPECT_EQ(0, live());
}
