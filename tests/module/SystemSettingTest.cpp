// The local settings band, Apply/OK/Cancel and the change prompts of the settings dialog, driven
// with real keyboard and mouse input, checked on the store file, the host's messages and the boxes.
#include "CImmutableFile.h"
#include "Screenshot.h"
#include "SystemSettingFixture.h"
#include "UserInput.h"
#include <commctrl.h>
#include <map>

namespace {
using SystemSetting = SystemSettingFixture;

// The upper and lower limits named in these three texts are the ones the typing cases below probe.
// The texts are searched for inside the box's text, not compared whole.
const wchar_t kLockMsg[] = L"请输入系统超时锁定时间在1～60之间！";
const wchar_t kRecordMsg[] = L"请输入病人查询最多显示记录数在100～10000之间！";
const wchar_t kRefreshMsg[] = L"请输入检查列表自动刷新时间在1～60之间！";

TEST_F(SystemSetting, OpensWithTheStoredValuesApplyDisabledAndTellsTheParent)
{
    // The record must be in the store before Open, because the dialog is expected to show it as
    // soon as it is open.
    StoreLocal(SampleLocal());
    Open();
    ExpectLocalShown(SampleLocal());
    // Loading the three edits raised EN_CHANGE three times; nothing is unsaved.
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_EQ(0, dlg->IsDovarozChanged());

    wchar_t caption[64] = {};
    ::GetWindowTextW(dlg->m_hWnd, caption, 64);
    EXPECT_STREQ(L"系统设置", caption);
    EXPECT_EQ(L"本地信息", Text(IDC_VEZ_STATIC_LOCAL_INFO_TITLE));
    EXPECT_EQ(L"系统超时锁定时间（分钟）　", Text(IDC_VEZ_STATIC_DOVAROZ_LOCK_TIME));
    EXPECT_EQ(L"应用", Text(IDC_APPLY));
    EXPECT_EQ(L"确定", Text(IDC_SYSTEM_SETTING_OK));
    EXPECT_EQ(L"取消", Text(IDC_SYSTEM_SETTING_CANCEL));

    HWND hTab = Item(IDC_VEZ_TAB_SYSTEM_SETTING_TAB);
    ASSERT_EQ(2, TabCtrl_GetItemCount(hTab));
    // The spaces around and between the characters are part of the tab texts and are compared
    // exactly.
    const wchar_t* expected[] = {L"  影 像 设 置  ", L"  心 电 设 置  "};
    for (int i = 0; i < 2; ++i) {
        wchar_t text[64] = {};
        TCITEMW item = {};
        // The mask asks for the text alone; the buffer and its length must be set before the
        // message is sent, since the tab control copies into the caller's memory.
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        ASSERT_TRUE(::SendMessageW(hTab, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item)));
        EXPECT_STREQ(expected[i], text);
    }
    EXPECT_EQ(0, TabCtrl_GetCurSel(hTab));
    EXPECT_TRUE(dlg->m_pageDicomImage.IsWindowVisible());
    EXPECT_FALSE(dlg->m_pageECG.IsWindowVisible());

    // Opening must have told the host the window handle exactly once, in wParam. The list is
    // fetched again after DestroyWindow, when a second message with a zero handle must have
    // followed.
    auto handles = host.only(WM_SETTING_DLG_HWND);
    ASSERT_EQ(1u, handles.size());
    EXPECT_EQ(reinterpret_cast<WPARAM>(dlg->m_hWnd), handles[0].wParam);
    EXPECT_EQ(0, handles[0].lParam);
    EXPECT_TRUE(driver.seen().empty());

    dlg->DestroyWindow();
    handles = host.only(WM_SETTING_DLG_HWND);
    ASSERT_EQ(2u, handles.size());
    EXPECT_EQ(0u, handles[1].wParam) << "the parent learns that the window is gone";
}

// The image page, shown at opening, is made where the dialog puts it with its controls at their
// places: from the end of the page's own initialisation to the open dialog neither the page nor any of its
// controls is moved or sized again, the overlay lists are made inside their viewports (never
// restyled or put into them afterwards), and a resize afterwards still lays the page out.
class PageMoves
{
public:
    PageMoves()
    {
        // The hook callbacks are static and reach the object through this pointer, so it is set
        // before the hooks are installed. One log can be active at a time.
        s_pLog = this;
        // This hook runs before a window procedure handles a sent message, the next one after it
        // has returned. Both are limited to the current thread, so the dialog must be made on the
        // thread that runs the test.
        m_hCall = ::SetWindowsHookExW(WH_CALLWNDPROC, OnCall, nullptr, ::GetCurrentThreadId());
        m_hReturn = ::SetWindowsHookExW(WH_CALLWNDPROCRET, OnReturn, nullptr, ::GetCurrentThreadId());
    }
    ~PageMoves()
    {
        ::UnhookWindowsHookEx(m_hCall);
        ::UnhookWindowsHookEx(m_hReturn);
        // Cleared after both hooks are gone; the callbacks also test it for null before using it.
        s_pLog = nullptr;
    }
    HWND hPage = nullptr;    // the image page, once its WM_INITDIALOG has been handled
    int nPageMoves = 0;      // of the page itself after that
    // Ids of its template's controls moved after that, once for each move (windows the page makes
    // for itself, without an id, place themselves).
    std::vector<int> moved;
    // Ids of the overlay lists restyled or put into another window at any time, once for each change.
    std::vector<int> listsChanged;
    // The parent last recorded for each overlay list, entered when the hook first sees a message
    // to that list.
    std::map<HWND, HWND> firstParent;

private:
    // Tells an overlay list by its class and by an id in the range from the available list to the
    // bottom right one. The ids of these lists must stay in one run for this test to find them
    // all.
    static bool IsOverlayList(HWND hWnd)
    {
        wchar_t szClass[32] = {};
        ::GetClassNameW(hWnd, szClass, 32);
        const int id = ::GetDlgCtrlID(hWnd);
        return std::wstring(szClass) == WC_LISTVIEWW && id >= IDC_LIST_OVERLAY_AVAILABLE &&
               id <= IDC_LIST_OVERLAY_BOTTOM_RIGHT;
    }
    // Runs after a window has handled a message, so hPage stays null during the page's own
    // WM_INITDIALOG and the placing done there is not counted. The page is known by its holding
    // both the modality combo and the available overlay list, which sets it apart from other
    // dialogs opened meanwhile.
    static LRESULT CALLBACK OnReturn(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPRETSTRUCT* p = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && s_pLog && p->message == WM_INITDIALOG && ::GetDlgItem(p->hwnd, IDC_COMBO_MODALITY) &&
            ::GetDlgItem(p->hwnd, IDC_LIST_OVERLAY_AVAILABLE))
            s_pLog->hPage = p->hwnd;
        // The hook handle argument is ignored by the system, so null will do; the call itself
        // passes the message on to other hooks.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // Runs before the window handles the message and keeps two separate counts: changes to overlay
    // lists from their creation on, and moves of the page and its controls once hPage is known.
    static LRESULT CALLBACK OnCall(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && s_pLog && IsOverlayList(p->hwnd)) {
            // Its first parent is where it was made; growing with its rows is the viewport's work.
            HWND hParent = ::GetParent(p->hwnd);
            // emplace leaves an existing entry alone, so the first message to a list records its
            // parent and later ones get the recorded parent back for comparison.
            auto first = s_pLog->firstParent.emplace(p->hwnd, hParent).first;
            if (p->message == WM_STYLECHANGED || first->second != hParent) {
                s_pLog->listsChanged.push_back(::GetDlgCtrlID(p->hwnd));
                // The new parent replaces the old one, so one change of parent is logged once and
                // not again with each later message.
                first->second = hParent;
            }
        }
        // While hPage is null, during the page's creation and initialisation, position changes are
        // ignored.
        if (code == HC_ACTION && s_pLog && s_pLog->hPage && p->message == WM_WINDOWPOSCHANGED) {
            const WINDOWPOS* wp = reinterpret_cast<const WINDOWPOS*>(p->lParam);
            // The change counts unless both flags are set. SWP_NOSIZE is 1 and SWP_NOMOVE is 2: a
            // pure move carries 1, and 1 & 3 is not 3, so it is logged; showing or reordering a
            // window with both flags gives 3 and is skipped.
            if ((wp->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
                if (p->hwnd == s_pLog->hPage)
                    ++s_pLog->nPageMoves;
                else if (::GetParent(p->hwnd) == s_pLog->hPage && ::GetDlgCtrlID(p->hwnd))
                    s_pLog->moved.push_back(::GetDlgCtrlID(p->hwnd));  // a template control
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK m_hCall = nullptr, m_hReturn = nullptr;
    static PageMoves* s_pLog;
};
PageMoves* PageMoves::s_pLog = nullptr;

TEST_F(SystemSetting, TheImagePageOpensWithItsControlsPlacedOnce)
{
    {
        // The hooks must be in place before Open, since the page is made during it. The enclosing
        // block removes them before the deliberate resize further down.
        PageMoves moves;
        Open();
        // Without this check the zero counts below would prove nothing: had the page not been
        // recognised, no move would have been counted at all.
        ASSERT_EQ(dlg->m_pageDicomImage.m_hWnd, moves.hPage) << "the page's initialisation was seen";
        EXPECT_EQ(0, moves.nPageMoves) << "the page was made where the dialog puts it";
        EXPECT_EQ(std::vector<int>{}, moves.moved) << "controls moved after the page was made";
        EXPECT_EQ(std::vector<int>{}, moves.listsChanged) << "overlay lists changed after they were made";
    }

    // Where the dialog put the page: below the tab row, 2 pixels in, 60 above the bottom (96 DPI).
    HWND hPage = dlg->m_pageDicomImage.m_hWnd;
    RECT rcPage, rcClient, rcItem = {};
    ::GetWindowRect(hPage, &rcPage);
    ::MapWindowPoints(nullptr, dlg->m_hWnd, reinterpret_cast<POINT*>(&rcPage), 2);
    ::GetClientRect(dlg->m_hWnd, &rcClient);
    // The height of the tab row is read from the control and not assumed, because it depends on
    // the font.
    TabCtrl_GetItemRect(Item(IDC_VEZ_TAB_SYSTEM_SETTING_TAB), 0, &rcItem);
    CDpiScale dpi = CDpiScale::ForWindow(dlg->m_hWnd);
    // The margins are taken off in 96 DPI units and the result is then scaled. At 96 DPI a client
    // area 1000 wide and 700 high puts the page's right edge at 998 and its bottom at 640.
    const int W = dpi.Unscale(rcClient.right), H = dpi.Unscale(rcClient.bottom);
    EXPECT_EQ(dpi.Scale(2), rcPage.left);
    EXPECT_EQ(dpi.Scale(70) + (rcItem.bottom - rcItem.top), rcPage.top) << "the tab row as the tab reports it";
    EXPECT_EQ(dpi.Scale(W - 2), rcPage.right);
    EXPECT_EQ(dpi.Scale(H - 60), rcPage.bottom);

    // A later resize still lays the page out: the type list's bottom follows the page's height.
    HWND hTypes = ImageItem(IDC_LIST_LABEL_TYPE);
    RECT before, after;
    ::GetWindowRect(hTypes, &before);
    ::SetWindowPos(hPage, nullptr, 0, 0, rcPage.right - rcPage.left, rcPage.bottom - rcPage.top + dpi.Scale(40),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::GetWindowRect(hTypes, &after);
    // The page grew by 40 units at the bottom alone, so the list must keep its top and grow
    // downwards.
    EXPECT_EQ(before.top, after.top);
    EXPECT_GT(after.bottom, before.bottom);
}

// What the store holds → what the band shows → what the next save of the band writes back.
struct StoredCase
{
    // Only the three edits are compared with shown; its fourth field is there to complete the
    // record. All four fields of saved are compared.
    LocalInfo stored, shown, saved;
};
// The values stand in the order lock time, record maximum, refresh time, fourth value. A value
// outside its range is replaced by its default, not by the nearest limit: 0/1000/61 is shown as
// 10/1000/5. The record maximum has a wider range for showing than for saving, so 1/1/1 is shown
// unchanged but saved as 1/1000/1.
const StoredCase kStoredCases[] = {
    {MakeLocal(25, 3000, 7, 1000), MakeLocal(25, 3000, 7, 1000), MakeLocal(25, 3000, 7, 1000)},
    // Shown as read (1..10000), but below the saving range of 100..10000: written as the default.
    {MakeLocal(30, 50, 5, 1000), MakeLocal(30, 50, 5, 1000), MakeLocal(30, 1000, 5, 1000)},
    {MakeLocal(0, 1000, 61, 1000), MakeLocal(10, 1000, 5, 1000), MakeLocal(10, 1000, 5, 1000)},
    {MakeLocal(61, 10001, 0, 1000), MakeLocal(10, 1000, 5, 1000), MakeLocal(10, 1000, 5, 1000)},
    {MakeLocal(60, 10000, 60, 1000), MakeLocal(60, 10000, 60, 1000), MakeLocal(60, 10000, 60, 1000)},
    {MakeLocal(1, 1, 1, 1000), MakeLocal(1, 1, 1, 1000), MakeLocal(1, 1000, 1, 1000)},
    // Whatever the fourth field holds, a save writes 1000.
    {MakeLocal(10, 1000, 5, -3), MakeLocal(10, 1000, 5, -3), MakeLocal(10, 1000, 5, 1000)},
    {MakeLocal(10, 1000, 5, 777777), MakeLocal(10, 1000, 5, 777777), MakeLocal(10, 1000, 5, 1000)},
};

// Each case goes through the whole path: store, open, show, mark as changed, apply, read back.
// Without the retyping Apply would stay disabled and the repair on saving would not be reached.
TEST_F(SystemSetting, StoredValuesAreRepairedOnShowingAndOnSaving)
{
    for (const StoredCase& c : kStoredCases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored.LockTime << "/" << c.stored.PatRecordMax << "/"
                                        << c.stored.StudyRefreshTime << "/" << c.stored.FourthValue);
        StoreLocal(c.stored);
        Open();
        ExpectLocalShown(c.shown);
        EXPECT_FALSE(ApplyEnabled());
        // Retyping the lock time's own text marks the band changed without changing a value.
        TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), std::to_wstring(c.shown.LockTime).c_str());
        EXPECT_TRUE(ApplyEnabled());
        Click(Item(IDC_APPLY));
        EXPECT_FALSE(ApplyEnabled());
        LocalInfo saved = StoredLocal();
        EXPECT_EQ(c.saved.LockTime, saved.LockTime);
        EXPECT_EQ(c.saved.PatRecordMax, saved.PatRecordMax);
        EXPECT_EQ(c.saved.StudyRefreshTime, saved.StudyRefreshTime);
        EXPECT_EQ(c.saved.FourthValue, saved.FourthValue);
        // The dialog is released so that the next case opens a new one, which shows the next
        // record.
        dlg.reset();
    }
    // Checked after all the cases: the values are repaired without any message box.
    EXPECT_TRUE(driver.seen().empty());
}

TEST_F(SystemSetting, NothingStoredShowsTheDefaults)
{
    // Makes sure the defaults seen below do not come from a file that an earlier test left behind.
    ASSERT_FALSE(CTempStore::Exists(store.Path()));
    Open();
    // A default-constructed record supplies the expected values, so the band and the record type
    // must agree on the defaults.
    ExpectLocalShown(LocalInfo());
    EXPECT_FALSE(ApplyEnabled());
}

// Typing into one edit and then leaving it: what it shows afterwards and which box appeared.
struct TypingCase
{
    const char* name;
    int edit;
    const wchar_t* typed;
    bool paste;               // the text arrives at once, as a paste does, not key by key
    bool leave;               // move the focus to another edit afterwards
    const wchar_t* expected;  // text of the edit at the end
    const wchar_t* message;   // the box shown, nullptr for none
};
// While typing, just the upper limit is enforced, because a low number may be the start of a
// longer one: 50 must pass as a step towards 500. The lower limit and an empty edit are checked on
// leaving. A refused value becomes the lower limit, 1 or 100, whichever side it missed. For 10001
// the first four digits pass and the fifth brings up the box.
const TypingCase kTypingCases[] = {
    {"61 while typing", IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"61", false, false, L"1", kLockMsg},
    {"60 accepted", IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"60", false, true, L"60", nullptr},
    {"0 passes typing", IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"0", false, false, L"0", nullptr},
    {"0 on leaving", IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"0", false, true, L"1", kLockMsg},
    {"empty lock time on leaving", IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, L"", false, true, L"1", kLockMsg},
    {"10001 while typing", IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, L"10001", false, false, L"100", kRecordMsg},
    {"50 passes typing", IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, L"50", false, false, L"50", nullptr},
    {"50 on leaving", IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, L"50", false, true, L"100", kRecordMsg},
    {"empty record maximum on leaving", IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, L"", false, true, L"100", kRecordMsg},
    {"10000 accepted", IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, L"10000", false, true, L"10000", nullptr},
    {"61 refresh while typing", IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME, L"61", false, false, L"1", kRefreshMsg},
    {"0 refresh on leaving", IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME, L"0", false, true, L"1", kRefreshMsg},
    {"huge number pasted", IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME, L"99999999999", true, false, L"1", kRefreshMsg},
};

// All cases share one open dialog, so each must end with the edit refilled and the boxes of the
// one before cleared.
TEST_F(SystemSetting, RangeChecksWhileTypingAndOnLeaving)
{
    StoreLocal(SampleLocal());
    Open();
    for (const TypingCase& c : kTypingCases) {
        SCOPED_TRACE(c.name);
        driver.clear();
        // The answer is prepared before the typing, because the message box is modal and the input
        // call does not come back to the test until the box is closed.
        if (c.message)
            driver.press(IDOK);
        const std::string before = CTempStore::ReadBytes(store.Path());
        if (c.paste) {
            ::SetFocus(Item(c.edit));
            // The whole text arrives as one change. Eleven digits do not fit a 32-bit long, whose
            // maximum is 2147483647, and the number must still be refused as too large.
            SetItemText(dlg->m_hWnd, c.edit, c.typed);
            PumpPending();
        } else {
            TypeInto(Item(c.edit), c.typed);
        }
        if (c.leave) {
            // The focus goes to an edit other than the one under test: the record maximum when the
            // lock time is tested, the lock time in the other cases.
            int other = c.edit == IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME ? IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX
                                                                  : IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME;
            ::SetFocus(Item(other));
            PumpPending();
        }
        EXPECT_EQ(c.expected, Text(c.edit));
        if (c.message) {
            // An ASSERT, because the next line reads the first element, which must exist.
            ASSERT_EQ(1u, driver.seen().size());
            const SeenDialog& box = driver.seen()[0];
            EXPECT_EQ(kMsgCaption, box.caption);
            EXPECT_NE(std::wstring::npos, box.text().find(c.message)) << "shown: " << testing::PrintToString(box.text());
            EXPECT_TRUE(box.hasIcon);
            EXPECT_EQ(std::vector<int>{IDOK}, box.buttonIds);
            EXPECT_EQ(dlg->m_hWnd, box.owner);
            // This holds for the leaving cases too, where the test had already moved the focus to
            // another edit.
            EXPECT_EQ(c.edit, FocusId()) << "the focus returns to the edit";
        } else {
            EXPECT_TRUE(driver.seen().empty());
        }
        // Apply is enabled in every case, also where the box replaced the typed value.
        EXPECT_TRUE(ApplyEnabled());
        EXPECT_EQ(before, CTempStore::ReadBytes(store.Path())) << "nothing is written before Apply";
        // Put a valid value back for the next case, leaving no box behind.
        TypeInto(Item(c.edit), L"20");
        ::SetFocus(Item(IDC_APPLY));
        PumpPending();
    }
}

TEST_F(SystemSetting, ApplySavesTheBandTellsTheMainWindowAndDisablesItself)
{
    StoreLocal(SampleLocal());
    Open();
    TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"45");
    TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX), L"250");
    TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME), L"12");
    ASSERT_TRUE(ApplyEnabled());
    // Drops the messages from opening, so that the sequence below holds what Apply alone sent.
    host.clear();
    Click(Item(IDC_APPLY));
    LocalInfo saved = StoredLocal();
    EXPECT_EQ(45, saved.LockTime);
    EXPECT_EQ(250, saved.PatRecordMax);
    EXPECT_EQ(12, saved.StudyRefreshTime);
    EXPECT_EQ(1000, saved.FourthValue);
    // Exactly one message is expected, with both parameters zero, although three edits were
    // changed.
    EXPECT_SEQUENCE(host, (std::vector<ExpectedMessage>{{WM_SETTING_SAVED, 0, 0, ExpectedMessage::Both}}),
                    "Apply with the band changed");
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_EQ(0, dlg->IsDovarozChanged());
    EXPECT_TRUE(dlg->IsWindowVisible()) << "Apply keeps the dialog open";
    // The result is still -1 because no button has ended the dialog.
    EXPECT_EQ(-1, dlg->GetEndResult());
}

// Apply has to be enabled as long as any group has changes. The ECG page, then the image page, is
// marked in turn while the band stays untouched.
TEST_F(SystemSetting, ApplyReflectsEveryGroupsFlag)
{
    Open();
    MarkEcgPageChanged();
    EXPECT_TRUE(ApplyEnabled());
    EXPECT_EQ(1, dlg->IsDovarozChanged());
    dlg->m_pageECG.m_bChanged = 0;
    // Clearing the page's flag by hand does not update the button; the dialog looks at the flags
    // again when this message arrives.
    dlg->SendMessage(WM_SETTING_CHANGED, 0, 0);
    EXPECT_FALSE(ApplyEnabled());
    MarkImagePageChanged();
    EXPECT_TRUE(ApplyEnabled());
    // Saving through the dialog's method, without a click on Apply, must clear the flags and
    // disable the button as well.
    EXPECT_EQ(STORE_SET_OK, dlg->SaveDovaroz());
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_EQ(0, dlg->IsDovarozChanged());
}

// Two ways a workstation's store refuses a write: its folder cannot be made (a file stands where it
// should be), and its file is read-only (immutable: as root, permission bits protect nothing under Wine).
enum class Refusal { FolderIsAFile, ReadOnlyFile };

TEST_F(SystemSetting, AFailingLocalWriteReportsKeepsApplyAndSavesNoPage)
{
    for (Refusal how : {Refusal::FolderIsAFile, Refusal::ReadOnlyFile}) {
        SCOPED_TRACE(how == Refusal::FolderIsAFile ? "folder is a file" : "read-only file");
        driver.clear();
        // The record is written while the store still works, and the dialog is opened on it; the
        // refusal starts after that, so the save is what fails and not the loading.
        StoreLocal(SampleLocal());
        Open();
        TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"33");
        MarkImagePageChanged();
        MarkEcgPageChanged();
        // Declared outside the branch so that the file stays immutable until the explicit reset at
        // the end of the round.
        std::unique_ptr<CImmutableFile> readOnly;
        if (how == Refusal::FolderIsAFile) {
            BreakStore();
        } else {
            readOnly = std::make_unique<CImmutableFile>(store.Path());
            // If the file could still be written, the save would succeed and the checks below
            // would fail for a misleading reason, so the test stops here.
            ASSERT_TRUE(readOnly->ok()) << "chattr +i did not take effect";
        }
        // Taken after the store has been made to refuse, so the later comparison shows the effect
        // of the failed saves alone.
        const std::string before = CTempStore::ReadBytes(store.Path());
        host.clear();
        driver.press(IDOK);
        Click(Item(IDC_APPLY));
        // One box for the whole Apply, although the band and both pages have changes.
        ASSERT_EQ(1u, driver.seen().size());
        EXPECT_EQ(kMsgCaption, driver.seen()[0].caption);
        EXPECT_NE(std::wstring::npos, driver.seen()[0].text().find(L"保存设置失败！"));
        EXPECT_TRUE(ApplyEnabled());
        EXPECT_EQ(1, dlg->IsDovarozChanged());
        EXPECT_EQ(1, dlg->m_pageDicomImage.m_bSettingChanged) << "no page is saved after the band failed";
        EXPECT_EQ(1, dlg->m_pageECG.m_bChanged);
        EXPECT_EQ(0u, HostReceived(WM_SETTING_SAVED));
        // The host's save reports the store's own failure code.
        long result = dlg->SaveDovaroz();
        // The failure code differs from STORE_SET_OK and from 0, so a caller has to compare with
        // STORE_SET_OK and not test for zero.
        EXPECT_NE(STORE_SET_OK, result);
        EXPECT_NE(0, result);
        EXPECT_EQ(before, CTempStore::ReadBytes(store.Path())) << "the file is as it was";
        dlg.reset();
        // The file must be writable again before the next round stores its sample record.
        readOnly.reset();
        CTempStore::Use(store.Path());
    }
}

TEST_F(SystemSetting, OkSavesAndEndsAlsoWhenSavingFails)
{
    StoreLocal(SampleLocal());
    // The lambda works the dialog while it runs modally, and RunModal returns the value the dialog
    // ended with.
    INT_PTR result = RunModal([&] {
        TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"44");
        Click(Item(IDC_SYSTEM_SETTING_OK));
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(44, StoredLocal().LockTime);
    EXPECT_EQ(1u, HostReceived(WM_SETTING_SAVED));

    driver.press(IDOK);
    result = RunModal([&] {
        TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"55");
        // The store breaks after the dialog has loaded and the value has been typed, just before
        // the save that OK starts.
        BreakStore();
        Click(Item(IDC_SYSTEM_SETTING_OK));
    });
    // A failed save shows its box but does not keep the dialog open: the result is the same IDOK
    // as after a successful one.
    EXPECT_EQ(IDOK, result);
    ASSERT_EQ(1u, driver.seen().size());
    EXPECT_NE(std::wstring::npos, driver.seen()[0].text().find(L"保存设置失败！"));
}

TEST_F(SystemSetting, CancelAsksOnlyWithChangesAndActsOnTheAnswer)
{
    StoreLocal(SampleLocal());
    // The file's bytes are kept, because comparing them also reveals a rewrite that parsed values
    // would not show.
    const std::string stored = CTempStore::ReadBytes(store.Path());

    // Nothing changed: no question.
    EXPECT_EQ(IDCANCEL, RunModal([&] { Click(Item(IDC_SYSTEM_SETTING_CANCEL)); }));
    EXPECT_TRUE(driver.seen().empty());

    // No: nothing is written, the edits show the stored values again.
    driver.press(IDNO);
    // Filled inside the lambda, since the edit has to be read before RunModal returns and the
    // dialog is over.
    std::wstring shownAfterNo;
    EXPECT_EQ(IDCANCEL, RunModal([&] {
        TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"59");
        Click(Item(IDC_SYSTEM_SETTING_CANCEL));
        shownAfterNo = Text(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME);
    }));
    ASSERT_EQ(1u, driver.seen().size());
    // This reference points into the driver's list, so it is used before driver.clear() empties
    // that list.
    const SeenDialog& question = driver.seen()[0];
    EXPECT_EQ(kMsgCaption, question.caption);
    EXPECT_NE(std::wstring::npos, question.text().find(L"设置信息已经改变，确定保存吗？"));
    EXPECT_FALSE(question.hasIcon) << "style 4 has no icon";
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), question.buttonIds);
    // 25 is the sample's lock time: answering No put it back in place of the typed 59.
    EXPECT_EQ(L"25", shownAfterNo);
    EXPECT_EQ(stored, CTempStore::ReadBytes(store.Path()));
    EXPECT_EQ(0u, HostReceived(WM_SETTING_SAVED));

    // Yes: saved first, then ended with IDCANCEL.
    driver.clear();
    driver.press(IDYES);
    EXPECT_EQ(IDCANCEL, RunModal([&] {
        TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"59");
        Click(Item(IDC_SYSTEM_SETTING_CANCEL));
    }));
    EXPECT_EQ(59, StoredLocal().LockTime);
    // The host's messages were not cleared between the runs. The count was 0 after No, so this one
    // message comes from the Yes run.
    EXPECT_EQ(1u, HostReceived(WM_SETTING_SAVED));
}

// Unlike the Cancel button, these two ways out drop the changes without a question. No answer is
// prepared for a box, and the list of seen boxes must stay empty over both runs.
TEST_F(SystemSetting, EscapeAndTheCloseBoxEndWithoutAsking)
{
    StoreLocal(SampleLocal());
    const std::string stored = CTempStore::ReadBytes(store.Path());
    EXPECT_EQ(IDCANCEL, RunModal([&] {
        TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"59");
        PressKey(VK_ESCAPE, Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME));
    }));
    EXPECT_EQ(IDCANCEL, RunModal([&] {
        TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"58");
        // The command a click on the close box produces, sent directly so that the test need not
        // find the box on the screen.
        dlg->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    }));
    EXPECT_TRUE(driver.seen().empty());
    EXPECT_EQ(stored, CTempStore::ReadBytes(store.Path()));
}

TEST_F(SystemSetting, HidingWithChangesAsksAndSavesOrReverts)
{
    StoreLocal(SampleLocal());
    Open();
    // Showing and hiding with nothing changed asks nothing.
    dlg->ShowWindow(SW_HIDE);
    dlg->ShowWindow(SW_SHOW);
    EXPECT_TRUE(driver.seen().empty());

    TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"31");
    // Hiding does not return until the question has been answered, so the answer is prepared
    // first.
    driver.press(IDNO);
    dlg->ShowWindow(SW_HIDE);
    ASSERT_EQ(1u, driver.seen().size());
    // The wording differs from the question the Cancel button asks, and this box has an icon, so
    // the two are checked separately.
    EXPECT_NE(std::wstring::npos, driver.seen()[0].text().find(L"系统设置已经改变，是否保存？"));
    EXPECT_TRUE(driver.seen()[0].hasIcon) << "style 0x24 shows the question icon";
    EXPECT_EQ((std::vector<int>{IDYES, IDNO}), driver.seen()[0].buttonIds);
    EXPECT_EQ(L"25", Text(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME)) << "No reverts";
    EXPECT_EQ(25, StoredLocal().LockTime);
    EXPECT_FALSE(dlg->IsWindowVisible());
    // Shown again so that the same dialog can take the next round of typing and hiding.
    dlg->ShowWindow(SW_SHOW);

    TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"32");
    driver.clear();
    driver.press(IDYES);
    dlg->ShowWindow(SW_HIDE);
    EXPECT_EQ(32, StoredLocal().LockTime) << "Yes saves";
    EXPECT_EQ(1u, driver.seen().size()) << "and shows nothing else";
    dlg->ShowWindow(SW_SHOW);

    // Yes with a failing store: no failure message, the change stays unsaved.
    TypeInto(Item(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), L"33");
    BreakStore();
    driver.clear();
    driver.press(IDYES);
    dlg->ShowWindow(SW_HIDE);
    // The one box is the question itself. Apply reports a failed write with a second text, but
    // hiding does not.
    EXPECT_EQ(1u, driver.seen().size());
    EXPECT_EQ(1, dlg->IsDovarozChanged());
}

TEST_F(SystemSetting, TheTabsSwitchThePagesWithoutTouchingTheirState)
{
    Open();
    MarkImagePageChanged();
    HWND hTab = Item(IDC_VEZ_TAB_SYSTEM_SETTING_TAB);
    RECT rc;
    TabCtrl_GetItemRect(hTab, 1, &rc);
    // The tab gives the rectangle in its own client coordinates, while the click needs screen
    // coordinates. The RECT is mapped as two points, its top left and bottom right corners.
    MapWindowPoints(hTab, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    ClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    EXPECT_EQ(1, TabCtrl_GetCurSel(hTab));
    EXPECT_FALSE(dlg->m_pageDicomImage.IsWindowVisible());
    EXPECT_TRUE(dlg->m_pageECG.IsWindowVisible());
    // Switching away must leave the page's unsaved mark alone; the last check sees that Apply has
    // stayed enabled after both switches.
    EXPECT_EQ(1, dlg->m_pageDicomImage.m_bSettingChanged);
    TabCtrl_GetItemRect(hTab, 0, &rc);
    MapWindowPoints(hTab, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    ClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    EXPECT_EQ(0, TabCtrl_GetCurSel(hTab));
    EXPECT_TRUE(dlg->m_pageDicomImage.IsWindowVisible());
    EXPECT_FALSE(dlg->m_pageECG.IsWindowVisible());
    EXPECT_TRUE(ApplyEnabled());
}

// Gives a child's rectangle in the parent's client coordinates, the system in which the layout
// table and the captured image are read.
RECT ClientRectOf(HWND hChild, HWND hParent)
{
    RECT rc;
    GetWindowRect(hChild, &rc);
    MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

TEST_F(SystemSetting, LayoutFollowsTheClientAreaAndTheLookIsDark)
{
    Open();
    RECT client;
    GetClientRect(dlg->m_hWnd, &client);
    const int W = client.right, H = client.bottom;
    RECT item0;
    ASSERT_TRUE(TabCtrl_GetItemRect(Item(IDC_VEZ_TAB_SYSTEM_SETTING_TAB), 0, &item0));
    const int ih = item0.bottom - item0.top;
    struct Place { int id; int x, y, w, h; };
    // Positions relative to the client size W by H, in pixels. The tab control starts at 65 and
    // ends at H - 50. The buttons stand 85 apart, 75 wide with a gap of 10, and end 10 from the
    // right edge and the bottom.
    const Place places[] = {
        {IDC_VEZ_GROUP_LOCAL_INFO, 0, 0, W - 5, 50},
        {IDC_VEZ_STATIC_LOCAL_INFO_TITLE, 0, 7, 80, 43},
        {IDC_VEZ_STATIC_DOVAROZ_LOCK_TIME, 90, 22, 170, 20},
        {IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME, 260, 22, 50, 20},
        {IDC_VEZ_STATIC_DOVAROZ_PAT_RECORD_MAX, 340, 22, 170, 20},
        {IDC_VEZ_EDIT_DOVAROZ_PAT_RECORD_MAX, 510, 22, 50, 20},
        {IDC_VEZ_STATIC_DOVAROZ_STUDY_REFRESH_TIME, 590, 22, 170, 20},
        {IDC_VEZ_EDIT_DOVAROZ_STUDY_REFRESH_TIME, 760, 22, 40, 20},
        {IDC_VEZ_TAB_SYSTEM_SETTING_TAB, 0, 65, W, H - 115},
        {IDC_SYSTEM_SETTING_CANCEL, W - 85, H - 40, 75, 30},
        {IDC_SYSTEM_SETTING_OK, W - 170, H - 40, 75, 30},
        {IDC_APPLY, W - 255, H - 40, 75, 30},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.id);
        RECT rc = ClientRectOf(Item(p.id), dlg->m_hWnd);
        EXPECT_EQ(p.x, rc.left);
        EXPECT_EQ(p.y, rc.top);
        EXPECT_EQ(p.w, rc.right - rc.left);
        EXPECT_EQ(p.h, rc.bottom - rc.top);
    }
    EXPECT_GT(ih, 10) << "the tab row has a height";
    // Both pages share one place inside the tab control. With a tab row 24 high and H = 700 the
    // page's top is 94 and its height 546, so it ends at 640, which is H - 60.
    for (HWND hPage : {dlg->m_pageDicomImage.m_hWnd, dlg->m_pageECG.m_hWnd}) {
        RECT rc = ClientRectOf(hPage, dlg->m_hWnd);
        EXPECT_EQ(2, rc.left);
        EXPECT_EQ(70 + ih, rc.top);
        EXPECT_EQ(W - 4, rc.right - rc.left);
        EXPECT_EQ(H - 130 - ih, rc.bottom - rc.top);
    }

    // Redraws the dialog and its children at once; the pumping that follows lets messages still
    // waiting be handled before the picture is taken.
    dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(200);
    Image shot = Image::captureClient(dlg->m_hWnd);
    ASSERT_FALSE(shot.empty());
    // The picture is written for people to look at; the checks below read the captured image and
    // not the file.
    shot.writePng(ScreenshotDir() + L"\\system-setting-image-tab.png");
    // Dialog background between the band and the tabs, and below the tab control.
    EXPECT_EQ(RGB(0x28, 0x28, 0x28), shot.pixel(W / 2, 58));
    // The first point, at height 58, lies between the band's end at 50 and the tabs at 65. This
    // one is under the tab control and left of the buttons.
    EXPECT_EQ(RGB(0x28, 0x28, 0x28), shot.pixel(20, H - 20));
    // Title 3075 on its own grey, the band's edits on theirs, a button face.
    EXPECT_EQ(RGB(0x6F, 0x6F, 0x6F), shot.pixel(6, 12));
    // Three pixels inside the lock time edit, which starts at 260, 22: past its border and left of
    // the centred digits.
    EXPECT_EQ(RGB(0x9C, 0x9C, 0x9C), shot.pixel(263, 25));
    // Six pixels inside the OK button's corner, clear of its frame and its text.
    EXPECT_EQ(RGB(0x5A, 0x5A, 0x5A), shot.pixel(W - 170 + 6, H - 40 + 6));
    // White text in the labels, the title and the buttons (smoothed glyphs: near-white pixels).
    auto whiteIn = [&](int id) {
        RECT rc = ClientRectOf(Item(id), dlg->m_hWnd);
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) {
                COLORREF c = shot.pixel(x, y);
                // Each comparison adds 1 or 0. The limit 0xD8 on all three channels leaves out the
                // greys of the backgrounds, the lightest of which is 0x9C, and still counts the
                // bright part of smoothed glyphs.
                n += GetRValue(c) >= 0xD8 && GetGValue(c) >= 0xD8 && GetBValue(c) >= 0xD8;
            }
        return n;
    };
    EXPECT_GT(whiteIn(IDC_VEZ_STATIC_DOVAROZ_LOCK_TIME), 20);
    EXPECT_GT(whiteIn(IDC_VEZ_STATIC_LOCAL_INFO_TITLE), 20);
    EXPECT_GT(whiteIn(IDC_SYSTEM_SETTING_OK), 10);
    // The minimum is lower here because the edit holds just a short number.
    EXPECT_GT(whiteIn(IDC_VEZ_EDIT_DOVAROZ_LOCK_TIME), 5);

    HWND hTab = Item(IDC_VEZ_TAB_SYSTEM_SETTING_TAB);
    TabCtrl_SetCurSel(hTab, 1);
    // Setting the selection by message does not raise TCN_SELCHANGE, so the notification is built
    // and sent by hand to make the dialog switch pages.
    NMHDR nm = {hTab, IDC_VEZ_TAB_SYSTEM_SETTING_TAB, static_cast<UINT>(TCN_SELCHANGE)};
    dlg->SendMessage(WM_NOTIFY, IDC_VEZ_TAB_SYSTEM_SETTING_TAB, reinterpret_cast<LPARAM>(&nm));
    dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(300);
    Image ecg = Image::captureClient(dlg->m_hWnd);
    ecg.writePng(ScreenshotDir() + L"\\system-setting-ecg-tab.png");
    EXPECT_EQ(RGB(0x28, 0x28, 0x28), ecg.pixel(W / 2, 58));
}
}
