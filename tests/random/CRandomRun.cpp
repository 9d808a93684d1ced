/*
 * Plays a seeded list of random user and host actions against the settings dialog, checks the
 * dialog and its store after each step, and shortens a list that fails. Run performs and checks
 * the steps one by one on the thread that owns the dialog. Boxes that a step opens are handled by
 * Answer while Perform is still on the stack, with choices drawn from a generator reseeded for
 * that step. A timer on the same thread closes popups left open, and a second thread ends the
 * process when a step hangs. Shrink replays shorter lists, each in a fresh run.
 */
#include "CRandomRun.h"
#include "CEcgSettingRules.h"
#include "ControlTexts.h"
#include "Duzorivu.h"
#include "UserInput.h"
#include "resource.h"
#include <commctrl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace {
// Several values sit on and just past the limits that CheckStore applies: 60 and 61 for LockTime,
// 80 and 81 for overlayFontHeight, 10000 and 10001 for PatRecordMax. 99999999999 does not fit in
// 32 bits, and the last ones mix in signs and letters.
const wchar_t* const kTexts[] = {L"", L"0", L"1", L"5", L"8", L"15", L"30", L"60", L"61", L"80", L"81", L"100",
                                 L"150", L"664", L"665", L"1020", L"1021", L"10000", L"10001", L"abc", L"中文",
                                 L"99999999999", L"-5", L"7x"};
// The order matters: index 0 is the available list and 1 to 4 are the corners. CheckOverlayLists
// treats index 0 specially, and a drag uses its target number as an index here.
const int kOverlayLists[] = {IDC_LIST_OVERLAY_AVAILABLE, IDC_LIST_OVERLAY_TOP_LEFT, IDC_LIST_OVERLAY_BOTTOM_LEFT,
                             IDC_LIST_OVERLAY_TOP_RIGHT, IDC_LIST_OVERLAY_BOTTOM_RIGHT};
// The one item text that may occur repeatedly: CheckOverlayLists leaves it out of its duplicate
// test and its attribute count.
const wchar_t kBlankLine[] = L"空行";

std::wstring ClassOf(HWND h)
{
    // Zeroed, so a failed call yields an empty name that matches no class.
    wchar_t name[64] = {};
    GetClassNameW(h, name, 63);
    return name;
}

std::string Narrow(const std::wstring& w)
{
    std::string s;
    // With length -1 the count includes the terminating zero: two Chinese characters take 6 bytes,
    // so n is 7 and the string gets 6. An n of 1 (empty text) or 0 (failure) leaves the result
    // empty.
    int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (n > 1) {
        s.resize(static_cast<size_t>(n) - 1);
        WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, &s[0], n, nullptr, nullptr);
    }
    return s;
}

// Popups (boxes, pickers, the page's dialogs) left open too long by the answers: closed by force,
// so that a step always ends.
std::map<HWND, DWORD> g_openSince;
// The dialog under test is itself a #32770 window, so the watchdog needs its handle to leave it
// alone. OpenDialog sets it and CloseDialog clears it.
HWND g_mainDialog = nullptr;
// EnumWindows also lists other programs' windows, hence the thread test. emplace does nothing for
// a handle already in the map, so the stored time remains that of the first sighting and the age
// keeps growing.
BOOL CALLBACK CollectPopup(HWND h, LPARAM)
{
    if (h != g_mainDialog && IsWindowVisible(h) && ClassOf(h) == L"#32770" &&
        GetWindowThreadProcessId(h, nullptr) == GetCurrentThreadId())
        g_openSince.emplace(h, GetTickCount());
    return TRUE;
}
// Runs as a timer callback out of whichever message loop is active, a modal box's own loop
// included, so it can act while Perform waits for that box. The means get stronger with age:
// WM_CLOSE after 2.5 s, Cancel after 4 s, OK after 6 s, repeated on each tick until the window is
// gone.
void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD)
{
    EnumWindows(CollectPopup, 0);
    for (auto it = g_openSince.begin(); it != g_openSince.end();) {
        if (!IsWindow(it->first) || it->first == g_mainDialog) {  // the dialog is seen before it is known
            it = g_openSince.erase(it);
            continue;
        }
        // Unsigned subtraction gives the right age even when the tick count wraps to zero in
        // between. The longest limit is tested first, because an age over 6000 also passes the
        // other two tests.
        DWORD age = GetTickCount() - it->second;
        if (age > 6000)
            PostMessageW(it->first, WM_COMMAND, IDOK, 0);
        else if (age > 4000)
            PostMessageW(it->first, WM_COMMAND, IDCANCEL, 0);
        else if (age > 2500)
            PostMessageW(it->first, WM_CLOSE, 0, 0);
        ++it;
    }
}

// Both ends count as inside. T is deduced from all three arguments, so they must have the same
// type.
template <class T> bool Within(T v, T lo, T hi) { return v >= lo && v <= hi; }
}

// The name is looked up by the numeric value of kind, so the table must keep the order in which
// Kind declares its values. The raw numbers are printed because they, with the text, determine
// what the step does.
std::wstring CRandomRun::Action::describe() const
{
    static const wchar_t* names[] = {L"type", L"focus", L"click", L"combo", L"listbox", L"listbox-dblclk",
                                     L"listview", L"drag", L"slider", L"tab", L"key", L"host-save",
                                     L"host-cancel", L"host-close-popups", L"host-close-dialog", L"host-hide-show"};
    std::wstringstream s;
    s << names[static_cast<int>(kind)] << L" pick=" << pick << L" arg=" << arg << L" answers=" << answerSeed;
    if (kind == Kind::Type)
        s << L" text=\"" << text << L"\"";
    return s.str();
}

// The same seed and count give the same list: the output of mt19937 is fixed by the standard, and
// the draws are reduced with % instead of a library distribution, whose results may differ between
// implementations.
std::vector<CRandomRun::Action> CRandomRun::Generate(uint32_t seed, size_t count)
{
    // Weights: what a user does most (typing, clicking, choosing) comes most often.
    static const std::pair<Kind, int> weights[] = {
        {Kind::Type, 14}, {Kind::Focus, 6}, {Kind::Click, 16}, {Kind::ComboPick, 10}, {Kind::ListBoxPick, 5},
        {Kind::ListBoxDoubleClick, 2}, {Kind::ListViewPick, 6}, {Kind::Drag, 10}, {Kind::Slider, 6}, {Kind::Tab, 5},
        {Kind::Key, 6}, {Kind::HostSave, 3}, {Kind::HostCancel, 3}, {Kind::HostClosePopups, 1},
        {Kind::HostCloseDialog, 1}, {Kind::HostHideShow, 2},
    };
    int total = 0;
    for (auto& w : weights)
        total += w.second;
    std::mt19937 rng(seed);
    std::vector<Action> actions;
    for (size_t i = 0; i < count; ++i) {
        // The weights add up to 96, so r is 0 to 95, and the loop walks the table subtracting
        // weights until r falls inside one. For r = 37: minus 14 is 23, minus 6 is 17, minus 16 is
        // 1, and 1 is below 10, so the kind is ComboPick.
        int r = static_cast<int>(rng() % static_cast<uint32_t>(total));
        Kind kind = Kind::Click;
        for (auto& w : weights) {
            if (r < w.second) {
                kind = w.first;
                break;
            }
            r -= w.second;
        }
        // Inside braces the three draws are evaluated left to right, which the arguments of an
        // ordinary call would not guarantee; the reproducible list depends on that order.
        Action a{kind, rng(), rng(), rng(), L""};
        if (kind == Kind::Type) {
            a.text = kTexts[rng() % (sizeof kTexts / sizeof kTexts[0])];
            // One text in four is replaced by a number from 0 to 1999. The table draw above is
            // made in either case.
            if (rng() % 4 == 0)
                a.text = std::to_wstring(rng() % 2000);
        }
        actions.push_back(std::move(a));
    }
    return actions;
}

void CRandomRun::OpenDialog()
{
    m_bench->Open();
    // A dialog object without a window is dropped, so Perform can tell a failed opening by testing
    // the pointer alone.
    if (!m_bench->dlg->m_hWnd) {
        m_bench->dlg.reset();
        return;
    }
    g_mainDialog = m_bench->dlg->m_hWnd;
}

// What stayed of the dialog after it was closed is a failure of the run.
void CRandomRun::CloseDialog()
{
    // g_mainDialog stays set until Close has returned, so a watchdog tick during the closing does
    // not take the dialog for a popup.
    const std::string stayed = m_bench->Close();
    g_mainDialog = nullptr;
    // Kept in a member because closing also happens in the middle of Perform: the Check that
    // follows reports it, and Run looks once more after the final closing.
    if (!stayed.empty())
        m_closeFailure = "closing the dialog left " + stayed;
}

// Collects the visible, enabled controls of one class at any depth below the dialog, so those on
// its pages are found too. A null accept takes them all; without a dialog window the result is
// empty.
std::vector<HWND> CRandomRun::Candidates(const wchar_t* cls, bool (*accept)(HWND)) const
{
    // The enumeration callback must be a plain function pointer and cannot capture, so the class,
    // the filter and the result travel through its LPARAM. The enumeration is finished before ctx
    // goes out of scope.
    struct Ctx { const wchar_t* cls; bool (*accept)(HWND); std::vector<HWND> found; } ctx{cls, accept, {}};
    if (!m_bench->dlg || !m_bench->dlg->m_hWnd)
        return ctx.found;
    EnumChildWindows(m_bench->dlg->m_hWnd, [](HWND h, LPARAM lp) -> BOOL WINAPI {
        Ctx& c = *reinterpret_cast<Ctx*>(lp);
        if (_wcsicmp(ClassOf(h).c_str(), c.cls) == 0 && IsWindowVisible(h) && IsWindowEnabled(h) &&
            (!c.accept || c.accept(h)))
            c.found.push_back(h);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

// Decides what happens to a box or popup that appeared during a step. It may be entered again from
// within itself, when a button clicked here opens a further box. The final answer is posted, not
// sent, so this function returns before the box handles it.
void CRandomRun::Answer(HWND hBox, const SeenDialog& seen)
{
    ++m_nBoxes;
    if (!IsWindow(hBox))
        return;
    // One draw serves both tests below: 46 is a multiple of 23 and closes the popups, 58 is a
    // multiple of 29 and closes the dialog, and 667, a multiple of both, counts as the first.
    const uint32_t r = m_answers();
    // Now and then the host closes the popups, or the whole dialog, while something is open.
    if (r % 23 == 0 && m_bench->dlg && m_bench->dlg->m_hWnd) {
        ::SendMessageW(m_bench->dlg->m_hWnd, WM_CLOSE_POPUP_DLG, 0, 0);
        return;
    }
    if (r % 29 == 0 && m_bench->dlg && m_bench->dlg->m_hWnd) {
        ::SendMessageW(m_bench->dlg->m_hWnd, WM_CLOSE_SETTING_DLG, 0, 0);
        return;
    }
    // Message boxes are told from the page's own popups by their caption alone; a box goes
    // straight to its closing buttons.
    const bool isBox = seen.caption == L"Zovoririr信息提示";
    if (!isBox) {
        // A popup of the page: a few things inside it first, each finished before the next.
        int inner = static_cast<int>(m_answers() % 4);
        // Tested again before each of the 0 to 3 actions, because the previous one may have closed
        // the popup or left it disabled.
        for (int i = 0; i < inner && IsWindow(hBox) && IsWindowEnabled(hBox); ++i) {
            std::vector<HWND> lists, buttons;
            // The children are gathered anew on each pass, since an action can hide, disable or
            // destroy them. Buttons that end the popup are left for the last part of this
            // function, and group boxes are skipped because they share the Button class.
            for (HWND c = GetWindow(hBox, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                if (!IsWindowVisible(c) || !IsWindowEnabled(c))
                    continue;
                std::wstring cls = ClassOf(c);
                int id = GetDlgCtrlID(c);
                if (_wcsicmp(cls.c_str(), L"ListBox") == 0)
                    lists.push_back(c);
                else if (_wcsicmp(cls.c_str(), L"Button") == 0 && id != IDOK && id != IDCANCEL &&
                         id != IDC_BTN_ADD_MODALITY_CANCEL && (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX)
                    buttons.push_back(c);
            }
            if (!lists.empty() && m_answers() % 2) {
                HWND hList = lists[m_answers() % lists.size()];
                int n = static_cast<int>(SendMessageW(hList, LB_GETCOUNT, 0, 0));
                if (n > 0) {
                    int idx = static_cast<int>(m_answers() % static_cast<uint32_t>(n));
                    // LB_SETSEL works on multiple-selection lists and LB_SETCURSEL on
                    // single-selection ones, so the style decides.
                    if (GetWindowLongW(hList, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL))
                        SendMessageW(hList, LB_SETSEL, TRUE, idx);
                    else
                        SendMessageW(hList, LB_SETCURSEL, idx, 0);
                    UINT code = m_answers() % 3 == 0 ? LBN_DBLCLK : LBN_SELCHANGE;
                    // A list box does not notify its parent of a selection set by message, so the
                    // notification is sent by hand, one time in three as a double-click.
                    SendMessageW(hBox, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hList), code), reinterpret_cast<LPARAM>(hList));
                }
            } else if (!buttons.empty()) {
                // Sent, so it returns after the click's handler has finished, including any modal
                // box that the handler opened.
                SendMessageW(buttons[m_answers() % buttons.size()], BM_CLICK, 0, 0);
            }
        }
        if (!IsWindow(hBox))
            return;
    }
    // Then one of the buttons that end it (or the close box).
    std::vector<int> enders;
    for (int id : seen.buttonIds)
        if (id == IDOK || id == IDCANCEL || id == IDYES || id == IDNO || id == IDC_BTN_ADD_MODALITY_CANCEL)
            enders.push_back(id);
    // The close box is used when the popup has no known ending button, and otherwise about one
    // time in nine.
    if (enders.empty() || m_answers() % 9 == 0) {
        PostMessageW(hBox, WM_CLOSE, 0, 0);
        return;
    }
    int id = enders[m_answers() % enders.size()];
    // If no child control carries the id, the command is posted to the box itself as though the
    // button had been clicked.
    if (HWND hButton = GetDlgItem(hBox, id))
        PostMessageW(hButton, BM_CLICK, 0, 0);
    else
        PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

void CRandomRun::Perform(const Action& a)
{
    // Seeding per action makes a step draw the same numbers whatever came before it. Shrink relies
    // on this: removing earlier steps does not shift the random choices of the remaining ones.
    m_answers.seed(a.answerSeed);
    // An end result other than -1 means the dialog has already been ended. Such a dialog, or one
    // that is gone, is replaced here at the start of the next step; if reopening fails, the step
    // does nothing.
    if (!m_bench->dlg || !m_bench->dlg->m_hWnd || !IsWindow(m_bench->dlg->m_hWnd) || m_bench->dlg->GetEndResult() != -1) {
        CloseDialog();
        OpenDialog();
        if (!m_bench->dlg)
            return;
    }
    HWND hDlg = m_bench->dlg->m_hWnd;
    // The remainder turns any pick into a valid index: pick 17 among 5 controls gives index 2. An
    // empty list gives null, and the step is then skipped.
    auto pickOf = [&](const std::vector<HWND>& v) { return v.empty() ? nullptr : v[a.pick % v.size()]; };
    switch (a.kind) {
    case Kind::Type: {
        // The edit field inside a combo box is a separate Edit window; it is left out by looking
        // at its parent's class.
        HWND h = pickOf(Candidates(L"Edit", [](HWND e) { return _wcsicmp(ClassOf(GetParent(e)).c_str(), L"ComboBox") != 0; }));
        if (!h)
            break;
        TypeInto(h, a.text.c_str());
        break;
    }
    case Kind::Focus: {
        std::vector<HWND> all = Candidates(L"Edit");
        for (HWND h : Candidates(L"Button")) all.push_back(h);
        for (HWND h : Candidates(L"ComboBox")) all.push_back(h);
        if (HWND h = pickOf(all))
            SetFocus(h);
        break;
    }
    case Kind::Click: {
        HWND h = pickOf(Candidates(L"Button", [](HWND b) {
            return (GetWindowLongW(b, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX;
        }));
        if (h)
            SendMessageW(h, BM_CLICK, 0, 0);
        break;
    }
    case Kind::ComboPick: {
        // Empty combo boxes are filtered out, which also keeps the remainder below from dividing
        // by zero.
        HWND h = pickOf(Candidates(L"ComboBox", [](HWND c) { return SendMessageW(c, CB_GETCOUNT, 0, 0) > 0; }));
        if (!h)
            break;
        int n = static_cast<int>(SendMessageW(h, CB_GETCOUNT, 0, 0));
        SendMessageW(h, CB_SETCURSEL, a.arg % static_cast<uint32_t>(n), 0);
        // CB_SETCURSEL changes the selection without telling the parent, so the dialog would not
        // react without this message.
        SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), CBN_SELCHANGE), reinterpret_cast<LPARAM>(h));
        break;
    }
    case Kind::ListBoxPick:
    case Kind::ListBoxDoubleClick: {
        HWND h = pickOf(Candidates(L"ListBox", [](HWND l) { return SendMessageW(l, LB_GETCOUNT, 0, 0) > 0; }));
        if (!h)
            break;
        int n = static_cast<int>(SendMessageW(h, LB_GETCOUNT, 0, 0));
        SendMessageW(h, LB_SETCURSEL, a.arg % static_cast<uint32_t>(n), 0);
        SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), LBN_SELCHANGE), reinterpret_cast<LPARAM>(h));
        // A real double-click also selects the item first. The handler of that selection may have
        // destroyed the list, hence the test before the second message.
        if (a.kind == Kind::ListBoxDoubleClick && IsWindow(h))
            SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), LBN_DBLCLK), reinterpret_cast<LPARAM>(h));
        break;
    }
    case Kind::ListViewPick: {
        HWND h = pickOf(Candidates(WC_LISTVIEWW, [](HWND l) { return SendMessageW(l, LVM_GETITEMCOUNT, 0, 0) > 0; }));
        if (!h)
            break;
        int n = static_cast<int>(SendMessageW(h, LVM_GETITEMCOUNT, 0, 0));
        LVITEMW none = {};
        none.stateMask = LVIS_SELECTED;
        // Item -1 addresses all items, so the old selection is cleared before the new one is made.
        SendMessageW(h, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
        // The whole number gives the first item and the bits from 8 up the length, 1 to 3. With
        // arg 522 and 10 items, first is 2 and 522 >> 8 is 2, so count is 3 and items 2, 3 and 4
        // are selected. A run past the end is cut off, not wrapped.
        int first = static_cast<int>(a.arg % static_cast<uint32_t>(n)), count = 1 + static_cast<int>((a.arg >> 8) % 3);
        for (int i = first; i < std::min(n, first + count); ++i) {
            LVITEMW sel = {};
            sel.stateMask = sel.state = LVIS_SELECTED;
            SendMessageW(h, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&sel));
        }
        break;
    }
    case Kind::Drag: {
        if (!m_bench->dlg->m_pageDicomImage.IsWindowVisible())
            break;
        HWND hPage = m_bench->dlg->m_pageDicomImage.m_hWnd;
        std::vector<HWND> sources;
        for (int id : kOverlayLists) {
            HWND h = PageControl(hPage, id);
            if (h && SendMessageW(h, LVM_GETITEMCOUNT, 0, 0) > 0)
                sources.push_back(h);
        }
        HWND hFrom = pickOf(sources);
        if (!hFrom)
            break;
        int n = static_cast<int>(SendMessageW(hFrom, LVM_GETITEMCOUNT, 0, 0));
        int item = static_cast<int>(a.arg % static_cast<uint32_t>(n));
        // An item scrolled out of sight has no place the pointer could press, so it is brought
        // into view before its rectangle is read.
        SendMessageW(hFrom, LVM_ENSUREVISIBLE, item, FALSE);
        // On input the left member says which part of the item is wanted; the call then overwrites
        // it with the coordinate.
        RECT rcItem = {LVIR_LABEL, 0, 0, 0};
        SendMessageW(hFrom, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&rcItem));
        POINT from = {(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
        // 0 to 4 choose a list, possibly the source itself, 5 the background and 6 the label.
        // Different bits of arg make the further choices: 0x31020 gives 0x3102 % 7 = 2, the bottom
        // left list; 0x31 is odd, so an item is aimed at; and 3 is its number if the list has more
        // than three.
        ClientToScreen(hFrom, &from);
        // Where it is released: a list (on an item or below the last), the page's background, a label.
        const uint32_t where = (a.arg >> 4) % 7;
        POINT to = {};
        if (where < 5) {
            HWND hTo = PageControl(hPage, kOverlayLists[where]);
            // Only the part of a list its viewport shows can be pointed at.
            RECT rc, rcView;
            GetWindowRect(hTo, &rc);
            GetClientRect(GetParent(hTo), &rcView);
            // Converts the parent's client area to screen coordinates, those of rc, so the two can
            // be intersected. For a list reaching down to 900 in a viewport ending at 700, the
            // release point below becomes y = 696.
            MapWindowPoints(GetParent(hTo), nullptr, reinterpret_cast<POINT*>(&rcView), 2);
            IntersectRect(&rc, &rc, &rcView);
            int m = static_cast<int>(SendMessageW(hTo, LVM_GETITEMCOUNT, 0, 0));
            if (m > 0 && (a.arg >> 12) % 2) {
                const int target = static_cast<int>((a.arg >> 16) % static_cast<uint32_t>(m));
                SendMessageW(hTo, LVM_ENSUREVISIBLE, target, FALSE);
                RECT r = {LVIR_LABEL, 0, 0, 0};
                SendMessageW(hTo, LVM_GETITEMRECT, target, reinterpret_cast<LPARAM>(&r));
                to = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                ClientToScreen(hTo, &to);
            } else {
                // Also the case for an empty list. Four pixels above the visible bottom edge is
                // still inside the list, and below its last item unless the items fill it.
                to = {(rc.left + rc.right) / 2, rc.bottom - 4};
            }
        } else if (where == 5) {
            to = {4, 4};
            ClientToScreen(hPage, &to);
        } else {
            RECT rc;
            GetWindowRect(GetDlgItem(hPage, IDC_STATIC_DEVICE_TYPE), &rc);
            to = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        }
        DragPointer(from, to, 6);  // a later press at the same place waits out the double-click time
        break;
    }
    case Kind::Slider: {
        HWND h = pickOf(Candidates(TRACKBAR_CLASSW));
        if (!h)
            break;
        int lo = static_cast<int>(SendMessageW(h, TBM_GETRANGEMIN, 0, 0));
        int hi = static_cast<int>(SendMessageW(h, TBM_GETRANGEMAX, 0, 0));
        // Both ends of the range can be reached: for 8 to 80 there are 73 positions, and arg 75
        // gives 8 + 2 = 10. The lower bound of 1 avoids a division by zero.
        int pos = lo + static_cast<int>(a.arg % static_cast<uint32_t>(std::max(1, hi - lo + 1)));
        SendMessageW(h, TBM_SETPOS, TRUE, pos);
        // TBM_SETPOS moves the thumb without notifying the parent, so the scroll message is sent
        // as well.
        SendMessageW(GetParent(h), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, pos), reinterpret_cast<LPARAM>(h));
        break;
    }
    case Kind::Tab: {
        HWND hTab = GetDlgItem(hDlg, IDC_VEZ_TAB_SYSTEM_SETTING_TAB);
        // A user's click on a tab gives the tab control the focus first, so the focus never stays
        // behind on the page that is hidden (keys sent there would go to an invisible control).
        SetFocus(hTab);
        TabCtrl_SetCurSel(hTab, a.arg % 2);
        // Selecting a tab by message raises no TCN_SELCHANGE, so the dialog would not switch pages
        // without this notification. It is sent even when the chosen tab was already the current
        // one.
        NMHDR nm = {hTab, IDC_VEZ_TAB_SYSTEM_SETTING_TAB, static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(hDlg, WM_NOTIFY, IDC_VEZ_TAB_SYSTEM_SETTING_TAB, reinterpret_cast<LPARAM>(&nm));
        break;
    }
    case Kind::Key: {
        static const WORD keys[] = {VK_RETURN, VK_ESCAPE, VK_TAB, VK_SPACE};
        WORD vk = keys[a.arg % 4];
        HWND hFocus = GetFocus();
        // The focus may be nowhere or outside the dialog; the key then goes to the dialog window
        // itself.
        if (!hFocus || !IsChild(hDlg, hFocus))
            hFocus = hDlg;
        PressKey(vk, hFocus);
        if (vk == VK_SPACE)
            TypeText(L" ", hFocus);
        break;
    }
    case Kind::HostSave:
        // A successful save sets the flag so that Check examines the store even if the count of
        // WM_SETTING_SAVED messages has not moved.
        if (m_bench->dlg->SaveDovaroz() == STORE_SET_OK)
            m_bSavedThisStep = true;
        break;
    case Kind::HostCancel:
        m_bench->dlg->CancelDovaroz();
        break;
    case Kind::HostClosePopups:
        ::SendMessageW(hDlg, WM_CLOSE_POPUP_DLG, 0, 0);
        break;
    case Kind::HostCloseDialog:
        ::SendMessageW(hDlg, WM_CLOSE_SETTING_DLG, 0, 0);
        break;
    case Kind::HostHideShow:
        m_bench->dlg->ShowWindow(SW_HIDE);
        if (m_bench->dlg && m_bench->dlg->m_hWnd)
            m_bench->dlg->ShowWindow(SW_SHOW);
        break;
    }
    PumpFor(20);
}

// Moving items between the lists must neither duplicate nor lose an attribute, and this checks
// both. It passes without checking while the page, one of its lists or all of their items do not
// exist yet.
bool CRandomRun::CheckOverlayLists(std::string& why)
{
    HWND hPage = m_bench->dlg->m_pageDicomImage.m_hWnd;
    if (!hPage)
        return true;
    std::vector<std::wstring> lists[5];
    size_t total = 0;
    for (int i = 0; i < 5; ++i) {
        HWND h = PageControl(hPage, kOverlayLists[i]);
        if (!h)
            return true;
        lists[i] = ListViewTexts(h);
        total += lists[i].size();
    }
    if (total == 0)
        return true;  // before the first load
    std::set<std::wstring> seenNames;
    int attributes = 0;
    for (int i = 0; i < 5; ++i) {
        // Blank lines count towards the 40 as well; the available list at index 0 has no limit.
        if (i > 0 && lists[i].size() > 40) {
            why = "a corner holds more than 40 items";
            return false;
        }
        for (const std::wstring& t : lists[i]) {
            if (t == kBlankLine)
                continue;
            ++attributes;
            if (!seenNames.insert(t).second) {
                why = "attribute \"" + Narrow(t) + "\" is in two places";
                return false;
            }
        }
    }
    if (std::count(lists[0].begin(), lists[0].end(), std::wstring(kBlankLine)) != 1) {
        why = "the available list does not hold \"空行\" exactly once";
        return false;
    }
    // A negative count means that no filled lists have been seen yet; the first total then becomes
    // the reference for the rest of the run, reopened dialogs included. If it was 50 and a drag
    // loses one attribute, the next check finds 49 and fails.
    if (m_nOverlayItems < 0)
        m_nOverlayItems = attributes;
    if (attributes != m_nOverlayItems) {
        why = "the five lists hold " + std::to_string(attributes) + " attributes, not " + std::to_string(m_nOverlayItems);
        return false;
    }
    return true;
}

bool CRandomRun::CheckStore(std::string& why)
{
    LocalInfo local;
    // A marker outside the valid range 1 to 60. If the read does not succeed and the marker is
    // still there, nothing was stored and the check is skipped; if the read filled the value
    // anyway, it is checked.
    local.LockTime = -7;
    if (XMLGetLocalInfo(&local) == STORE_GET_OK || local.LockTime != -7) {
        if (!Within(local.LockTime, 1, 60) || !Within(local.PatRecordMax, 100, 10000) ||
            !Within(local.StudyRefreshTime, 1, 60) || local.FourthValue != 1000) {
            why = "stored local settings out of range";
            return false;
        }
    }
    AddedModalityList added;
    XMLGetDICOMAddedModality(&added);
    for (INT_PTR i = 0; i < added.GetSize(); ++i) {
        const CString key = added[i];
        ModalityPatientInfo p;
        DicomLabelInfo l;
        XMLGetDICOMModalityPatientInfo(key, &p);
        XMLGetDICOMLabelInfo(key, &l);
        int32_t kin = 0;
        XMLGetDICOMDisplayKINImage(key, &kin);
        // One row per stored value with its inclusive limits; the name appears only in the failure
        // message. A new setting is covered by adding a row.
        struct Field { const char* name; long value, lo, hi; };
        const Field fields[] = {
            {"showZoom", p.showZoom, 0, 1}, {"showImageSeriesNumber", p.showImageSeriesNumber, 0, 1},
            {"showImageSize", p.showImageSize, 0, 1}, {"showWindowLevel", p.showWindowLevel, 0, 1},
            {"showOrientation", p.showOrientation, 0, 1}, {"overlayFontHeight", p.overlayFontHeight, 8, 80},
            {"pointStyle", l.pointStyle, 0, 2}, {"pointSize", l.pointSize, 3, 30}, {"lineStyle", l.lineStyle, 0, 7},
            {"lineSize", l.lineSize, 1, 10}, {"arrowStyle", l.arrowStyle, 0, 4}, {"arrowSize", l.arrowSize, 5, 50},
            {"unit", l.unit, 0, 1}, {"precision", l.precision, 0, 4}, {"key-image flag", kin, 0, 1},
        };
        for (const Field& f : fields) {
            if (!Within(f.value, f.lo, f.hi)) {
                why = "stored " + std::string(f.name) + " " + std::to_string(f.value) + " of modality " +
                      Narrow(static_cast<LPCWSTR>(key)) + " is out of " + std::to_string(f.lo) + ".." + std::to_string(f.hi);
                return false;
            }
        }
    }
    EcgSettingInfo ecg;
    if (XMLGetECGSettingInfo(&ecg) == STORE_GET_OK) {
        // A second copy is put through the repair rules, and a field that comes out different was
        // stored out of range. The limits thus stay in CEcgSettingRules alone. The colour and
        // filter parameter lists are not compared but judged by their own validity functions, on
        // the unrepaired copy.
        EcgSettingInfo repaired;
        XMLGetECGSettingInfo(&repaired);
        CEcgSettingRules::RepairFormat(repaired);
        CEcgSettingRules::RepairGridType(repaired);
        CEcgSettingRules::RepairFilterType(repaired);
        CEcgSettingRules::RepairFilterParams(repaired);
        CEcgSettingRules::RepairMagnifierWidth(repaired);
        CEcgSettingRules::RepairMagnifierHeight(repaired);
        CEcgSettingRules::RepairMagnifierRatio(repaired);
        if (repaired.format != ecg.format || repaired.gridType != ecg.gridType || repaired.filterType != ecg.filterType ||
            repaired.magnifierWidth != ecg.magnifierWidth || repaired.magnifierHeight != ecg.magnifierHeight ||
            repaired.magnifierRatio != ecg.magnifierRatio || !CEcgSettingRules::IsItemColorListValid(ecg) ||
            !CEcgSettingRules::IsFilterParamListValid(ecg)) {
            why = "stored ECG settings out of range";
            return false;
        }
    }
    // The whole file against the store's schema rules, by the support tool.
    wchar_t exe[MAX_PATH];
    // The inspector is expected in the same folder as this program; cutting at the last separator
    // leaves that folder.
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe);
    dir = dir.substr(0, dir.find_last_of(L"\\/"));
    std::wstring cmd = L"\"" + dir + L"\\DuzorivuInspect.exe\" --store \"" + m_bench->store.Path() + L"\" validate";
    STARTUPINFOW si = {sizeof si};
    si.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write into its command line, so it gets the string's own modifiable
    // buffer.
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
        why = "the inspector cannot be started";
        return false;
    }
    WaitForSingleObject(pi.hProcess, 30000);
    // Both ways of not getting a proper result end as a failure: 99 remains if the exit code
    // cannot be read, and a tool still running after 30 s reports STILL_ACTIVE, which is 259.
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (code != 0) {
        why = "the store file fails validation (inspector exit " + std::to_string(code) + ")";
        return false;
    }
    return true;
}

// Returns false at the first broken rule, with the reason in why. What can go wrong without an
// open dialog is tested first, as the step may just have ended it.
bool CRandomRun::Check(std::string& why)
{
    if (!m_closeFailure.empty()) {
        why = m_closeFailure;
        m_closeFailure.clear();
        return false;
    }
    // Both counters are compared with their values at the start of Run, so what earlier runs in
    // this process left behind is not held against this one.
    if (AfxGetBoundaryExceptionCount() != m_nExceptionsAtStart) {
        why = "an exception was stopped at a window procedure";
        return false;
    }
    if (PumpStormCount() != m_nStormsAtStart) {
        why = "messages kept coming without end: " + LastPumpStorm();
        return false;
    }
    if (m_bench->dlg && m_bench->dlg->m_hWnd && IsWindow(m_bench->dlg->m_hWnd) && m_bench->dlg->GetEndResult() == -1) {
        const bool enabled = ::IsWindowEnabled(::GetDlgItem(m_bench->dlg->m_hWnd, IDC_APPLY)) != FALSE;
        // Apply must be enabled exactly when IsDovarozChanged returns 1; a mismatch in either
        // direction fails.
        if (enabled != (m_bench->dlg->IsDovarozChanged() == 1)) {
            why = enabled ? "Apply is enabled with nothing unsaved" : "Apply is disabled while something is unsaved";
            return false;
        }
        if (!CheckOverlayLists(why))
            return false;
    }
    const size_t saved = m_bench->host.count(WM_SETTING_SAVED);
    // The store is examined after steps that saved, not after each step, since CheckStore starts a
    // process. Several messages in one step raise m_nSaves by their number but cause one
    // examination.
    if (saved != m_nSavedSeen || m_bSavedThisStep) {
        m_nSaves += saved - m_nSavedSeen;
        m_nSavedSeen = saved;
        m_bSavedThisStep = false;
        if (!CheckStore(why))
            return false;
    }
    return true;
}

// Needs its own thread, because a hanging dialog blocks the one that runs the steps. It reads the
// action list while Run is using it, so the list must not change until Run has stopped this
// thread.
DWORD WINAPI CRandomRun::HangWatch(void* pRun)
{
    // No step takes more than a few seconds, boxes and pickers included; five minutes on one step
    // is a hang, which no later check could report, so it is reported here and the run ends.
    const DWORD kHangMs = 300000;
    auto* run = static_cast<CRandomRun*>(pRun);
    // Differs from -1, the value before the first step, so the first pass records its time. While
    // the step is negative, as during the first opening, no limit applies.
    LONG lastStep = -2;
    DWORD lastChange = GetTickCount();
    // The wait is both the polling interval of one second and the signal to stop.
    while (WaitForSingleObject(run->m_hStopWatch, 1000) == WAIT_TIMEOUT) {
        // Exchanging 0 for 0 changes nothing and serves as an atomic read.
        const LONG step = InterlockedCompareExchange(&run->m_nStep, 0, 0);
        if (step != lastStep) {
            lastStep = step;
            lastChange = GetTickCount();
        } else if (step >= 0 && GetTickCount() - lastChange > kHangMs) {
            std::printf("failed: step %ld (%ls) has not returned after %lu s: the dialog hangs\n", step,
                        (*run->m_pActions)[static_cast<size_t>(step)].describe().c_str(), kHangMs / 1000);
            // TerminateProcess does not flush the C library's buffers, so the message would be
            // lost without this.
            std::fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    }
    return 0;
}

// Returns the index of the first failing step, with the text in m_failure, or -1 if all passed.
// The store is filled before the dialog opens, so that the dialog finds these settings when it
// loads.
int CRandomRun::Run(const std::vector<Action>& actions)
{
    m_bench = std::make_unique<CSettingDialogBench>();
    // A workstation in use: three modalities, corners filled for CT.
    AddedModalityList added;
    for (const wchar_t* key : {L"General", L"CT", L"MR"})
        added.Add(key);
    XMLSetDICOMAddedModality(&added);
    DicomModalityInfo ct;
    ct.patientInfo.topLeftText = L"%00100010\n%00100020\n%00000000";
    ct.patientInfo.topRightText = L"%00080080";
    XMLSetDICOMModalityInfo(L"CT", &ct);
    XMLSetDICOMModalityInfo(L"General", &ct);

    // Must be in place before OpenDialog, since a box can appear from then on and a modal one
    // would hold up the run.
    m_bench->driver.answerOthers([this](HWND h, const SeenDialog& seen) { Answer(h, seen); });
    m_nExceptionsAtStart = AfxGetBoundaryExceptionCount();
    m_nStormsAtStart = PumpStormCount();
    UINT_PTR watchdog = SetTimer(nullptr, 0, 300, Watchdog);

    int failedAt = -1;
    m_pActions = &actions;
    // The list and the step number are set before the thread starts, because it reads both. If the
    // event or the thread cannot be created, the run goes on without the hang watch.
    m_nStep = -1;
    m_hStopWatch = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE hWatch = m_hStopWatch ? CreateThread(nullptr, 0, HangWatch, this, 0, nullptr) : nullptr;
    OpenDialog();
    for (size_t i = 0; i < actions.size() && failedAt < 0; ++i) {
        // Published before the step begins, so that a hang is reported under the step that caused
        // it.
        InterlockedExchange(&m_nStep, static_cast<LONG>(i));
        Perform(actions[i]);
        std::string why;
        if (!Check(why)) {
            m_failure = "after step " + std::to_string(i) + " (" + Narrow(actions[i].describe()) + "): " + why;
            failedAt = static_cast<int>(i);
        }
    }
    KillTimer(nullptr, watchdog);
    CloseDialog();
    // A fault found at the final closing is charged to the last action: with 200 actions, the
    // result is 199. An earlier failure keeps its own index and text.
    if (failedAt < 0 && !m_closeFailure.empty() && !actions.empty()) {
        failedAt = static_cast<int>(actions.size()) - 1;
        m_failure = "at the end: " + m_closeFailure;
    }
    m_closeFailure.clear();
    if (hWatch) {
        SetEvent(m_hStopWatch);
        // The thread uses this object, the event and the action list, so it must have ended before
        // the event is closed and Run returns. Until then it also watches the final closing, under
        // the number of the last step.
        WaitForSingleObject(hWatch, INFINITE);
        CloseHandle(hWatch);
    }
    if (m_hStopWatch)
        CloseHandle(m_hStopWatch);
    m_hStopWatch = nullptr;
    m_bench.reset();
    // The map is global; handles left in it would carry over into the next run with their old
    // times.
    g_openSince.clear();
    return failedAt;
}

// Gives back the shortest failing list found within the limits, or the list unchanged if failedAt
// is not one of its indices. Any failure of a shorter list counts, even one with another cause.
// The limits are looked at between runs, so a run already started may go beyond the given seconds.
std::vector<CRandomRun::Action> CRandomRun::Shrink(std::vector<Action> actions, int failedAt, int budget,
                                                   double seconds)
{
    auto fails = [&](const std::vector<Action>& candidate, int* pAt) {
        CRandomRun run;
        int at = run.Run(candidate);
        if (pAt)
            *pAt = at;
        return at >= 0;
    };
    if (failedAt < 0 || static_cast<size_t>(failedAt) >= actions.size())
        return actions;
    // What follows the failing step never matters.
    actions.resize(static_cast<size_t>(failedAt) + 1);
    int at = failedAt;
    const DWORD start0 = GetTickCount();
    auto left = [&] { return budget > 0 && (GetTickCount() - start0) / 1000.0 < seconds; };
    // Remove ever smaller chunks while the run still fails.
    for (size_t chunk = std::max<size_t>(1, actions.size() / 2); chunk >= 1 && left(); chunk /= 2) {
        for (size_t start = 0; start + chunk <= actions.size() && left();) {
            std::vector<Action> fewer(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(start));
            fewer.insert(fewer.end(), actions.begin() + static_cast<std::ptrdiff_t>(start + chunk), actions.end());
            --budget;
            // A candidate with no actions cannot fail and is not run, though it still uses up one
            // unit of the budget.
            if (!fewer.empty() && fails(fewer, &at)) {
                // The shorter list may fail before its end, and the steps after that point go too.
                // start stays where it is, because the actions behind the removed chunk have moved
                // into its place.
                fewer.resize(static_cast<size_t>(at) + 1);
                actions = std::move(fewer);
            } else {
                start += chunk;
            }
        }
        if (chunk == 1)
            break;
    }
    return actions;
}
