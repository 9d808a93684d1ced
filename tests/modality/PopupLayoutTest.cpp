// The two popups as their templates lay them out (the dialogs never move a control), and their
// registration with the real settings dialog, whose host may close them through it.
#include "CDlgAddModality.h"
#include "CDlgApplyOtherModality.h"
#include "CSettingDialogBench.h"
#include "CModalityBench.h"
#include "DovarozMessages.h"
#include "resource.h"
#include <gtest/gtest.h>

namespace {
// The RECT only carries four numbers: right and bottom hold the width and height, not edges. A
// null text means that the control's text is not compared, as for the lists.
struct Placed
{
    int id;               // IDC_STATIC: found by its text
    const wchar_t* text;  // window text expected
    RECT dlu;             // x, y, width, height in dialog units
};

// Each control's rectangle in the dialog's client area equals its dialog-unit rectangle mapped.
void ExpectLayout(HWND hDlg, const std::vector<Placed>& table, SIZE dluSize, const wchar_t* caption)
{
    wchar_t text[64] = {};
    GetWindowTextW(hDlg, text, 63);
    EXPECT_STREQ(caption, text);
    // The expected client size comes from the dialog's own font. With base units of 8 by 16, for
    // example, 242 by 215 units become 484 by 430 pixels.
    RECT client = {0, 0, dluSize.cx, dluSize.cy}, rcClient;
    MapDialogRect(hDlg, &client);
    GetClientRect(hDlg, &rcClient);
    EXPECT_EQ(client.right, rcClient.right);
    EXPECT_EQ(client.bottom, rcClient.bottom);
    DWORD style = static_cast<DWORD>(GetWindowLongW(hDlg, GWL_STYLE));
    // WS_CHILD is in the mask but not in the expected value, so a template turned into a child
    // window fails here.
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU), style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CHILD));
    for (const Placed& p : table) {
        HWND hCtrl = nullptr;
        for (HWND c = GetWindow(hDlg, GW_CHILD); c && !hCtrl; c = GetWindow(c, GW_HWNDNEXT)) {
            GetWindowTextW(c, text, 63);
            // Labels share the id IDC_STATIC, so only their text can tell them apart; other
            // controls are matched by id alone.
            bool byText = p.id == IDC_STATIC && wcscmp(text, p.text) == 0;
            if ((p.id != IDC_STATIC && GetDlgCtrlID(c) == p.id) || byText)
                hCtrl = c;
        }
        // Stops at the first control not found, since the checks below need its handle.
        ASSERT_TRUE(hCtrl) << "control " << p.id;
        if (p.text) {
            GetWindowTextW(hCtrl, text, 63);
            EXPECT_STREQ(p.text, text) << "control " << p.id;
        }
        // The system maps the position and the size each on their own, as a template's items are.
        RECT pos = {p.dlu.left, p.dlu.top, p.dlu.right, p.dlu.bottom}, got;
        // Rounding makes the difference visible. With a horizontal base unit of 7, x 18 gives 32
        // and width 49 gives 86, so the right edge is 118, whereas mapping the edge 67 directly
        // would give 117.
        MapDialogRect(hDlg, &pos);
        RECT want = {pos.left, pos.top, pos.left + pos.right, pos.top + pos.bottom};
        GetWindowRect(hCtrl, &got);
        // A RECT is laid out as two points, so one call turns both corners from screen into client
        // coordinates.
        MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&got), 2);
        EXPECT_EQ(want.left, got.left) << "control " << p.id;
        EXPECT_EQ(want.top, got.top) << "control " << p.id;
        EXPECT_EQ(want.right, got.right) << "control " << p.id;
        EXPECT_EQ(want.bottom, got.bottom) << "control " << p.id;
    }
}

CStringArray Names(std::initializer_list<const wchar_t*> names)
{
    CStringArray a;
    for (const wchar_t* n : names)
        a.Add(n);
    return a;
}

TEST(PopupLayoutTest, AddModalityTemplate111)
{
    CModalityBench bench;
    CDlgAddModality dlg(&bench.pageWnd, Names({L"通用设备"}), L"通用设备");
    // Checked inside the modal loop, because the controls exist only while the dialog is up.
    bench.RunModal(dlg, [&](HWND h) {
        ExpectLayout(h,
                     {{IDC_STATIC, L"选择要添加的设备", {19, 11, 65, 8}},
                      {IDC_LIST_MODALITY_AVAILABLE, nullptr, {19, 25, 75, 148}},
                      {IDC_STATIC, L"现有设备列表", {149, 11, 49, 8}},
                      {IDC_LIST_MODALITY_EXISTING, nullptr, {149, 25, 75, 148}},
                      {IDC_BTN_ADD_MODALITY, L">>", {106, 69, 29, 14}},
                      {IDC_BTN_REMOVE_MODALITY, L"<<", {106, 125, 29, 14}},
                      {IDOK, L"确定", {44, 189, 50, 14}},
                      {IDC_BTN_ADD_MODALITY_CANCEL, L"取消", {149, 189, 50, 14}}},
                     SIZE{242, 215}, L"添加/删除设备");
        for (int id : {IDC_LIST_MODALITY_AVAILABLE, IDC_LIST_MODALITY_EXISTING}) {
            // Only the bits in the mask are compared, so other styles on the lists do not matter.
            DWORD style = static_cast<DWORD>(GetWindowLongW(GetDlgItem(h, id), GWL_STYLE));
            EXPECT_EQ(static_cast<DWORD>(LBS_SORT | LBS_NOTIFY), style & (LBS_SORT | LBS_NOTIFY)) << id;
        }
        // The low word holds the default button's id; the high word only flags that there is one.
        EXPECT_EQ(IDOK, LOWORD(SendMessageW(h, DM_GETDEFID, 0, 0)));
        // The script has to end the dialog itself, or DoModal would not return.
        CModalityBench::Click(h, IDC_BTN_ADD_MODALITY_CANCEL);
    });
}

TEST(PopupLayoutTest, ApplyOtherModalityTemplate114)
{
    CModalityBench bench;
    CDlgApplyOtherModality dlg(&bench.pageWnd, Names({L"CT"}), L"通用设备");
    bench.RunModal(dlg, [&](HWND h) {
        ExpectLayout(h,
                     {{IDC_STATIC, L"选择目标设备", {18, 8, 49, 8}},
                      {IDC_LIST_TARGET_MODALITY, nullptr, {18, 24, 93, 104}},
                      {IDOK, L"确定", {18, 139, 39, 14}},
                      {IDCANCEL, L"取消", {72, 139, 39, 14}}},
                     SIZE{129, 159}, L"应用到其他设备");
        DWORD style = static_cast<DWORD>(GetWindowLongW(GetDlgItem(h, IDC_LIST_TARGET_MODALITY), GWL_STYLE));
        // Each of these four bits must be set. An owner-drawn list keeps its strings only with
        // LBS_HASSTRINGS, and finding an item by its name depends on that.
        const DWORD want = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_SORT | LBS_NOTIFY;
        EXPECT_EQ(want, style & want);
        EXPECT_EQ(IDOK, LOWORD(SendMessageW(h, DM_GETDEFID, 0, 0)));
        CModalityBench::Click(h, IDCANCEL);
    });
}

// Opened from the real image page, each popup fills its slot of the real settings dialog while it
// is open and empties it when it ends; the host's close-popups message closes it through the slot.
TEST(PopupRegistrationTest, RealSettingDialogKeepsAndClosesEachPopup)
{
    CSettingDialogBench bench;
    ASSERT_TRUE(bench.Open());
    ModalDriver& driver = bench.driver;
    CDlgSystemSetting* settings = bench.dlg.get();
    // The page inside the settings dialog is passed as parent, as in real use, so the popup has to
    // find its way from there to the top-level window.
    CWnd* pPage = &settings->m_pageDicomImage;

    struct Case
    {
        const char* name;
        bool closeByHost;
    };
    // Each popup is opened once for each way of ending, in one settings dialog, so the second
    // round also shows that a slot can be filled again after it was emptied.
    for (const Case& c : {Case{"ended by its own button", false}, Case{"closed by the host", true}}) {
        SCOPED_TRACE(c.name);
        HWND hAdd = nullptr, slotAdd = nullptr, hApply = nullptr, slotApply = nullptr;
        CDlgAddModality add(pPage, Names({L"CT", L"通用设备"}), L"通用设备");
        driver.act([&](HWND h) {
            hAdd = h;
            // Copied while the popup is open, since the slot is empty again by the time DoModal
            // returns.
            slotAdd = settings->m_hDlgAddModality;
            if (c.closeByHost)
                ::SendMessageW(settings->m_hWnd, WM_CLOSE_POPUP_DLG, 0, 0);
            else
                CModalityBench::Click(h, IDC_BTN_ADD_MODALITY_CANCEL);
        });
        // Being closed by the host must look to the caller like a cancel, so both rounds expect
        // the same result.
        EXPECT_EQ(IDCANCEL, add.DoModal());
        EXPECT_EQ(hAdd, slotAdd);
        // The page's topmost ancestor is the settings dialog, which is the window that holds the
        // slots.
        EXPECT_EQ(settings->m_hWnd, GetAncestor(pPage->m_hWnd, GA_ROOT));
        // A handle left behind here would name a destroyed window, and a later close message would
        // be aimed at it.
        EXPECT_EQ(nullptr, settings->m_hDlgAddModality);

        // The same round for the second popup, which has a slot of its own; the add popup has
        // already ended, so the two are never open together.
        CDlgApplyOtherModality apply(pPage, Names({L"CT"}), L"通用设备");
        driver.act([&](HWND h) {
            hApply = h;
            slotApply = settings->m_hDlgApplyOtherModality;
            if (c.closeByHost)
                ::SendMessageW(settings->m_hWnd, WM_CLOSE_POPUP_DLG, 0, 0);
            else
                CModalityBench::Click(h, IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, apply.DoModal());
        EXPECT_EQ(hApply, slotApply);
        EXPECT_EQ(nullptr, settings->m_hDlgApplyOtherModality);
    }
    // Each dialog that appeared had a plan waiting, so no unexpected box came up in either round.
    EXPECT_EQ(0, driver.unplanned());
    EXPECT_EQ("", bench.Close());
}
}  // namespace
