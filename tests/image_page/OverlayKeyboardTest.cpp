// The overlay editor without a mouse, inside the real settings dialog on the real store file: each
// list's context menu (opened by a right-click, Shift+F10 and the menu key, answered with the
// arrow keys and Enter as a user answers it), Ctrl+Up/Ctrl+Down inside a corner, the 40-item
// limit, "空行", Apply, what is saved and what the reopened dialog shows, and Tab reaching the lists.
#include "ImagePageFixture.h"
#include "UserInput.h"
#include <commctrl.h>
#include <functional>
#include <map>
#include <set>

namespace {

const int kListIds[] = {IDC_LIST_OVERLAY_AVAILABLE, IDC_LIST_OVERLAY_TOP_LEFT, IDC_LIST_OVERLAY_BOTTOM_LEFT,
                        IDC_LIST_OVERLAY_TOP_RIGHT, IDC_LIST_OVERLAY_BOTTOM_RIGHT};
const wchar_t kToTopLeft[] = L"移到左上角", kToTopRight[] = L"移到右上角", kToBottomLeft[] = L"移到左下角",
              kToBottomRight[] = L"移到右下角", kBack[] = L"移回可用列表";
const wchar_t kLimit[] = L"此列表中记录已经超过40项，请删除后再进行添加！";

// The attributes the cases use, by name, with their tags as the store writes them.
const std::map<std::wstring, UINT> kTags = {
    {L"空行", 0x00000000},          {L"Study Date", 0x00080020}, {L"Study Time", 0x00080030},
    {L"Patient's Name", 0x00100010}, {L"Patient ID", 0x00100020}, {L"Birth Date", 0x00100030},
    {L"Sex", 0x00100040},           {L"Age", 0x00101010}};
typedef std::vector<std::wstring> Rows;

// A corner's text in the store: each line's tag as "%gggg eeee" in hex, one a line.
std::wstring StoreText(const Rows& rows)
{
    std::wstring text;
    for (const std::wstring& name : rows) {
        wchar_t line[16];
        swprintf(line, 16, L"%ls%%%08x", text.empty() ? L"" : L"\n", kTags.at(name));
        text += line;
    }
    return text;
}

// ----- the popup menu, answered as a user answers it -----
// While a menu is tracked its window (class #32768) belongs to this thread. A thread timer,
// which the menu's own loop dispatches, reads its entries, then moves the highlight down one
// entry a tick until the chosen one is lit and presses Enter; with no choice it presses Escape.
struct MenuEntry
{
    std::wstring text;  // empty for a separator
    bool grayed;
};
struct TrackedMenu
{
    std::vector<MenuEntry> entries;
    RECT rcWindow = {};
    int nShown = 0;  // menus seen since Answer
};
struct MenuAnswer
{
    std::wstring choice;
    TrackedMenu seen;
    HWND hSeen = nullptr;
    UINT_PTR timer = 0;
    int nTicks = 0;
} g_menu;

BOOL CALLBACK FindMenuWindow(HWND hWnd, LPARAM lParam)
{
    wchar_t cls[16] = {};
    ::GetClassNameW(hWnd, cls, 16);
    if (lstrcmpW(cls, L"#32768") == 0 && ::IsWindowVisible(hWnd)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

void StopAnswering()
{
    if (g_menu.timer)
        ::KillTimer(nullptr, g_menu.timer);
    g_menu.timer = 0;
}

void CALLBACK MenuTick(HWND, UINT, UINT_PTR, DWORD)
{
    if (++g_menu.nTicks > 300) {
        StopAnswering();  // no menu came: the test sees nShown 0
        return;
    }
    HWND hMenuWnd = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&hMenuWnd));
    if (!hMenuWnd)
        return;
    HMENU hMenu = reinterpret_cast<HMENU>(::SendMessageW(hMenuWnd, MN_GETHMENU, 0, 0));
    const int nCount = ::GetMenuItemCount(hMenu);
    if (hMenuWnd != g_menu.hSeen) {
        g_menu.hSeen = hMenuWnd;
        ++g_menu.seen.nShown;
        g_menu.seen.entries.clear();
        for (int i = 0; i < nCount; ++i) {
            wchar_t text[64] = {};
            ::GetMenuStringW(hMenu, i, text, 64, MF_BYPOSITION);
            g_menu.seen.entries.push_back({text, (::GetMenuState(hMenu, i, MF_BYPOSITION) & MF_GRAYED) != 0});
        }
        ::GetWindowRect(hMenuWnd, &g_menu.seen.rcWindow);
    }
    int nChosen = -1, nLit = -1;
    for (int i = 0; i < nCount; ++i) {
        if (!g_menu.choice.empty() && g_menu.seen.entries[i].text == g_menu.choice)
            nChosen = i;
        if (::GetMenuState(hMenu, i, MF_BYPOSITION) & MF_HILITE)
            nLit = i;
    }
    if (nChosen < 0 || g_menu.nTicks > 100) {
        KeyStroke(VK_ESCAPE);
        StopAnswering();
    } else if (nLit == nChosen) {
        KeyStroke(VK_RETURN);
        StopAnswering();
    } else {
        KeyStroke(VK_DOWN);
    }
}

// Answers the next menu with the entry of that text ("" leaves it with Escape).
void AnswerMenu(const wchar_t* choice)
{
    StopAnswering();
    g_menu = MenuAnswer();
    g_menu.choice = choice;
    g_menu.timer = ::SetTimer(nullptr, 0, 30, MenuTick);
}

// Waits until the answer was given and the menu has gone.
TrackedMenu MenuAnswered()
{
    PumpUntil([] { return g_menu.timer == 0; }, 15000);
    StopAnswering();
    PumpPending();
    return g_menu.seen;
}

// The ways a user opens a list's menu.
enum Opening { RightClick, ShiftF10, MenuKey };
const char* const kOpeningNames[] = {"right-click", "Shift+F10", "menu key"};

class OverlayKeyboard : public ImagePageFixture
{
public:
    using ImagePageFixture::ListData;
    using ImagePageFixture::ListTexts;
    using ImagePageFixture::page;

    // The corners (top left, bottom left, top right, bottom right) as stored before the dialog opens.
    void OpenWith(const Rows (&corners)[4])
    {
        ModalityPatientInfo info;
        info.topLeftText = StoreText(corners[0]).c_str();
        info.bottomLeftText = StoreText(corners[1]).c_str();
        info.topRightText = StoreText(corners[2]).c_str();
        info.bottomRightText = StoreText(corners[3]).c_str();
        StorePatient(L"General", info);
        Open();
    }
    HWND List(int id) { return PageItem(id); }
    int IndexOf(int id, const std::wstring& text)
    {
        LVFINDINFOW fi = {LVFI_STRING, text.c_str()};
        return static_cast<int>(::SendMessageW(List(id), LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&fi)));
    }
    // The list focused with these items selected, the first of them focused, as the arrow keys,
    // Shift and Ctrl+Space leave them.
    void Select(int id, const Rows& texts)
    {
        HWND h = List(id);
        ::SetFocus(h);
        ListView_SetItemState(h, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (const std::wstring& t : texts)
            ListView_SetItemState(h, IndexOf(id, t), LVIS_SELECTED, LVIS_SELECTED);
        if (!texts.empty())
            ListView_SetItemState(h, IndexOf(id, texts.front()), LVIS_FOCUSED, LVIS_FOCUSED);
        PumpPending();
    }
    Rows Selected(int id)
    {
        Rows texts;
        for (int i = ListView_GetNextItem(List(id), -1, LVNI_SELECTED); i >= 0;
             i = ListView_GetNextItem(List(id), i, LVNI_SELECTED))
            texts.push_back(ListTexts(id)[i]);
        return texts;
    }
    RECT ItemRect(int id, int item)
    {
        RECT r = {LVIR_BOUNDS, 0, 0, 0};
        ::SendMessageW(List(id), LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
        ::MapWindowPoints(List(id), nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The row wholly inside the part of the list its viewport shows.
    bool InView(int id, int item)
    {
        const RECT r = ItemRect(id, item);
        const CRect shown = CListViewport::FromList(List(id))->VisibleScreenRect();
        return r.top >= shown.top && r.bottom <= shown.bottom;
    }
    // Opens the focused list's menu one way and answers it with the entry.
    TrackedMenu UseMenu(Opening way, const wchar_t* choice)
    {
        AnswerMenu(choice);
        HWND h = ::GetFocus();
        switch (way) {
        case RightClick: {
            // On the first selected row, which the right-click keeps selected.
            const int item = ListView_GetNextItem(h, -1, LVNI_SELECTED);
            const RECT r = ItemRect(::GetDlgCtrlID(h), item < 0 ? 0 : item);
            RightClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            break;
        }
        case ShiftF10:
            KeyEvent(VK_SHIFT, true);
            KeyStroke(VK_F10);
            KeyEvent(VK_SHIFT, false);
            break;
        case MenuKey:
            KeyStroke(VK_APPS);
            break;
        }
        return MenuAnswered();
    }
    // Ctrl held while the arrow key is pressed, through the system keyboard (the list reads the
    // Ctrl key's state).
    void CtrlArrow(WORD vk)
    {
        KeyEvent(VK_CONTROL, true);
        KeyStroke(vk);
        KeyEvent(VK_CONTROL, false);
        PumpUntil([] { return (::GetKeyState(VK_CONTROL) & 0x8000) == 0; }, 2000);
        PumpPending();
    }
    void ExpectCorners(const Rows (&corners)[4])
    {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(corners[c], ListTexts(kListIds[1 + c])) << "corner list " << kListIds[1 + c];
            std::vector<UINT> tags;
            for (const std::wstring& name : corners[c])
                tags.push_back(kTags.at(name));
            EXPECT_EQ(tags, ListData(kListIds[1 + c])) << "the rows' tags, corner list " << kListIds[1 + c];
        }
    }
    void ExpectStored(const Rows (&corners)[4])
    {
        const ModalityPatientInfo saved = StoredPatient(L"General");
        EXPECT_EQ(StoreText(corners[0]), std::wstring(saved.topLeftText.GetString()));
        EXPECT_EQ(StoreText(corners[1]), std::wstring(saved.bottomLeftText.GetString()));
        EXPECT_EQ(StoreText(corners[2]), std::wstring(saved.topRightText.GetString()));
        EXPECT_EQ(StoreText(corners[3]), std::wstring(saved.bottomRightText.GetString()));
    }
    // Apply, the store, then the dialog closed and opened again on what it saved.
    void ExpectSavedAndShownAgain(const Rows (&corners)[4])
    {
        PressApply();
        EXPECT_FALSE(ApplyEnabled());
        ExpectStored(corners);
        ASSERT_EQ("", Close());
        Open();
        ExpectCorners(corners);
    }
};

// One keyboard edit: the stored corners, the list and its selection, what the user does there,
// the corners then shown, the messages and whether the page counts as changed.
struct KeyCase
{
    const char* why;
    Rows before[4];
    int listId;
    Rows selection;
    std::function<void(OverlayKeyboard&)> act;
    Rows after[4];
    Rows messages;
    bool changed;
    std::function<void(OverlayKeyboard&)> check;  // anything else to see before the save
};

std::function<void(OverlayKeyboard&)> Menu(Opening way, const wchar_t* choice)
{
    return [way, choice](OverlayKeyboard& t) {
        TrackedMenu m = t.UseMenu(way, choice);
        EXPECT_EQ(1, m.nShown) << kOpeningNames[way] << " shows one menu";
    };
}
std::function<void(OverlayKeyboard&)> Keys(WORD vk, int times = 1)
{
    return [vk, times](OverlayKeyboard& t) {
        for (int i = 0; i < times; ++i)
            t.CtrlArrow(vk);
    };
}
Rows Blanks(size_t n) { return Rows(n, L"空行"); }

TEST_F(OverlayKeyboard, EachKeyboardEditFollowsTheDropRulesAndIsSavedAndShownAgain)
{
    const KeyCase cases[] = {
        {"移到左上角: the selected attributes follow the last line, in their order",
         {{L"Patient's Name"}, {}, {}, {}}, IDC_LIST_OVERLAY_AVAILABLE, {L"Study Date", L"Birth Date", L"Age"},
         Menu(ShiftF10, kToTopLeft),
         {{L"Patient's Name", L"Study Date", L"Birth Date", L"Age"}, {}, {}, {}}, {}, true,
         [](OverlayKeyboard& t) {
             EXPECT_EQ(t.List(IDC_LIST_OVERLAY_TOP_LEFT), ::GetFocus()) << "the corner has the focus, as after a drop";
             EXPECT_EQ(-1, t.IndexOf(IDC_LIST_OVERLAY_AVAILABLE, L"Birth Date")) << "moved, not copied";
         }},
        {"移到右上角 from a right-click", {{}, {}, {L"Sex"}, {}}, IDC_LIST_OVERLAY_AVAILABLE, {L"Patient ID"},
         Menu(RightClick, kToTopRight), {{}, {}, {L"Sex", L"Patient ID"}, {}}, {}, true, nullptr},
        {"移到左下角 from the menu key", {{}, {}, {}, {}}, IDC_LIST_OVERLAY_AVAILABLE, {L"Study Time"},
         Menu(MenuKey, kToBottomLeft), {{}, {L"Study Time"}, {}, {}}, {}, true, nullptr},
        {"移到右下角: \"空行\" twice gives two blank lines and stays available",
         {{}, {}, {}, {L"Age"}}, IDC_LIST_OVERLAY_AVAILABLE, {L"空行"},
         [](OverlayKeyboard& t) {
             Menu(ShiftF10, kToBottomRight)(t);
             t.Select(IDC_LIST_OVERLAY_AVAILABLE, {L"空行"});
             Menu(RightClick, kToBottomRight)(t);
         },
         {{}, {}, {}, {L"Age", L"空行", L"空行"}}, {}, true,
         [](OverlayKeyboard& t) { EXPECT_LE(0, t.IndexOf(IDC_LIST_OVERLAY_AVAILABLE, L"空行")); }},
        {"移回可用列表: attributes join the end of the available list, \"空行\" goes",
         {{L"Patient's Name", L"空行", L"Sex", L"Age"}, {}, {}, {}}, IDC_LIST_OVERLAY_TOP_LEFT,
         {L"空行", L"Sex"}, Menu(MenuKey, kBack), {{L"Patient's Name", L"Age"}, {}, {}, {}}, {}, true,
         [](OverlayKeyboard& t) {
             EXPECT_EQ(L"Sex", t.ListTexts(IDC_LIST_OVERLAY_AVAILABLE).back());
             EXPECT_EQ(0x00100040u, t.ListData(IDC_LIST_OVERLAY_AVAILABLE).back()) << "with its tag";
         }},
        {"39 lines take one of three, then the limit message; the other two stay selected",
         {Blanks(39), {}, {}, {}}, IDC_LIST_OVERLAY_AVAILABLE, {L"Study Date", L"Study Time", L"Sex"},
         Menu(ShiftF10, kToTopLeft),
         {[] { Rows r = Blanks(39); r.push_back(L"Study Date"); return r; }(), {}, {}, {}}, {kLimit}, true,
         [](OverlayKeyboard& t) {
             EXPECT_EQ((Rows{L"Study Time", L"Sex"}), t.Selected(IDC_LIST_OVERLAY_AVAILABLE));
         }},
        {"移到左上角 into a corner taller than its view: the corner scrolls to the moved line",
         {Blanks(30), {}, {}, {}}, IDC_LIST_OVERLAY_AVAILABLE, {L"Sex"}, Menu(MenuKey, kToTopLeft),
         {[] { Rows r = Blanks(30); r.push_back(L"Sex"); return r; }(), {}, {}, {}}, {}, true,
         [](OverlayKeyboard& t) {
             EXPECT_TRUE(t.InView(IDC_LIST_OVERLAY_TOP_LEFT, 30)) << "the moved line in view";
             EXPECT_LT(0, ListView_GetTopIndex(t.List(IDC_LIST_OVERLAY_TOP_LEFT))) << "scrolled down to it";
         }},
        {"Ctrl+Down carries a line below the view and the corner follows it",
         {[] { Rows r = Blanks(29); r.insert(r.begin(), L"Sex"); return r; }(), {}, {}, {}}, IDC_LIST_OVERLAY_TOP_LEFT,
         {L"Sex"}, Keys(VK_DOWN, 15),
         {[] { Rows r = Blanks(29); r.insert(r.begin() + 15, L"Sex"); return r; }(), {}, {}, {}}, {}, true,
         [](OverlayKeyboard& t) {
             EXPECT_TRUE(t.InView(IDC_LIST_OVERLAY_TOP_LEFT, 15)) << "the moved line in view";
             EXPECT_LT(0, ListView_GetTopIndex(t.List(IDC_LIST_OVERLAY_TOP_LEFT))) << "scrolled down with it";
         }},
        {"a full corner takes nothing, shows the message and counts as changed",
         {{}, {}, Blanks(40), {}}, IDC_LIST_OVERLAY_AVAILABLE, {L"Age"}, Menu(MenuKey, kToTopRight),
         {{}, {}, Blanks(40), {}}, {kLimit}, true, nullptr},
        {"Ctrl+Down twice carries the line down, the others keep their order",
         {{}, {L"Patient's Name", L"Patient ID", L"Sex", L"Age"}, {}, {}}, IDC_LIST_OVERLAY_BOTTOM_LEFT,
         {L"Patient's Name"}, Keys(VK_DOWN, 2), {{}, {L"Patient ID", L"Sex", L"Patient's Name", L"Age"}, {}, {}},
         {}, true,
         [](OverlayKeyboard& t) {
             HWND h = t.List(IDC_LIST_OVERLAY_BOTTOM_LEFT);
             EXPECT_EQ((Rows{L"Patient's Name"}), t.Selected(IDC_LIST_OVERLAY_BOTTOM_LEFT)) << "the selection follows";
             EXPECT_EQ(2, ListView_GetNextItem(h, -1, LVNI_FOCUSED)) << "and the focus";
         }},
        {"Ctrl+Up, a blank line too", {{}, {}, {}, {L"Sex", L"空行", L"Age"}}, IDC_LIST_OVERLAY_BOTTOM_RIGHT,
         {L"Age"}, Keys(VK_UP), {{}, {}, {}, {L"Sex", L"Age", L"空行"}}, {}, true,
         [](OverlayKeyboard& t) {
             EXPECT_EQ(1, ListView_GetNextItem(t.List(IDC_LIST_OVERLAY_BOTTOM_RIGHT), -1, LVNI_FOCUSED));
         }},
        {"Ctrl+Up on the top line changes nothing", {{L"Sex", L"Age"}, {}, {}, {}}, IDC_LIST_OVERLAY_TOP_LEFT,
         {L"Sex"}, Keys(VK_UP), {{L"Sex", L"Age"}, {}, {}, {}}, {}, false, nullptr},
        {"Ctrl+Down on the last line changes nothing", {{L"Sex", L"Age"}, {}, {}, {}}, IDC_LIST_OVERLAY_TOP_LEFT,
         {L"Age"}, Keys(VK_DOWN), {{L"Sex", L"Age"}, {}, {}, {}}, {}, false, nullptr},
        {"with two lines selected Ctrl+Down does nothing, as a swap", {{}, {}, {L"Sex", L"Age", L"Patient ID"}, {}},
         IDC_LIST_OVERLAY_TOP_RIGHT, {L"Sex", L"Age"}, Keys(VK_DOWN), {{}, {}, {L"Sex", L"Age", L"Patient ID"}, {}},
         {}, false, nullptr},
        {"the menu left with Escape changes nothing", {{L"Sex"}, {}, {}, {}}, IDC_LIST_OVERLAY_AVAILABLE,
         {L"Age"}, Menu(ShiftF10, L""), {{L"Sex"}, {}, {}, {}}, {}, false, nullptr},
    };
    for (const KeyCase& kc : cases) {
        SCOPED_TRACE(kc.why);
        OpenWith(kc.before);
        driver.clear();
        for (size_t i = 0; i < kc.messages.size(); ++i)
            driver.press(IDOK);
        Select(kc.listId, kc.selection);
        kc.act(*this);
        ExpectCorners(kc.after);
        EXPECT_EQ(kc.changed, page().m_bSettingChanged != 0);
        EXPECT_EQ(kc.changed, ApplyEnabled()) << "Apply lights up as after a drag";
        Rows shown;
        for (const SeenDialog& box : driver.seen()) {
            shown.push_back(box.text());
            EXPECT_EQ(kMsgCaption, box.caption);
        }
        EXPECT_EQ(kc.messages, shown) << "the boxes shown, in order";
        if (kc.check)
            kc.check(*this);
        if (kc.changed)
            ExpectSavedAndShownAgain(kc.after);
        else
            ExpectStored(kc.before);
        ASSERT_EQ("", Close());
    }
}

// Every list offers the same five entries, each enabled only where the drag rules allow it.
TEST_F(OverlayKeyboard, EachListsMenuOffersTheMovesItsSelectionAllows)
{
    OpenWith({{L"Sex"}, {L"Age"}, {L"Patient ID"}, {L"Birth Date"}});
    const struct
    {
        int listId;
        Rows selection;
        std::vector<bool> grayed;  // the five entries, top to bottom
    } rows[] = {
        {IDC_LIST_OVERLAY_AVAILABLE, {L"Study Date"}, {false, false, false, false, true}},
        // There is no move between corners: a corner's items go back first.
        {IDC_LIST_OVERLAY_TOP_LEFT, {L"Sex"}, {true, true, true, true, false}},
        {IDC_LIST_OVERLAY_BOTTOM_LEFT, {L"Age"}, {true, true, true, true, false}},
        {IDC_LIST_OVERLAY_TOP_RIGHT, {L"Patient ID"}, {true, true, true, true, false}},
        {IDC_LIST_OVERLAY_BOTTOM_RIGHT, {L"Birth Date"}, {true, true, true, true, false}},
        {IDC_LIST_OVERLAY_AVAILABLE, {}, {true, true, true, true, true}},
        {IDC_LIST_OVERLAY_TOP_LEFT, {}, {true, true, true, true, true}},
    };
    for (const auto& row : rows) {
        for (Opening way : {RightClick, ShiftF10, MenuKey}) {
            if (way == RightClick && row.selection.empty())
                continue;  // a right-click on a row selects it
            SCOPED_TRACE(testing::Message() << "list " << row.listId << ", " << kOpeningNames[way]);
            Select(row.listId, row.selection);
            TrackedMenu m = UseMenu(way, L"");
            ASSERT_EQ(1, m.nShown);
            Rows texts;
            std::vector<bool> grayed;
            for (const MenuEntry& e : m.entries) {
                if (e.text.empty())
                    continue;  // the separator before the way back
                texts.push_back(e.text);
                grayed.push_back(e.grayed);
            }
            EXPECT_EQ((Rows{kToTopLeft, kToTopRight, kToBottomLeft, kToBottomRight, kBack}), texts);
            EXPECT_EQ(row.grayed, grayed);
            if (way != RightClick && !row.selection.empty()) {
                // From the keyboard the menu opens at the focused row, below its left end.
                const RECT r = ItemRect(row.listId, IndexOf(row.listId, row.selection.front()));
                EXPECT_NEAR(r.left, m.rcWindow.left, 4);
                EXPECT_NEAR(r.bottom, m.rcWindow.top, 4);
            }
        }
    }
    EXPECT_FALSE(page().m_bSettingChanged) << "a menu left alone is no edit";
}

// Tab, from the modality combo on, reaches each of the five lists.
TEST_F(OverlayKeyboard, TabReachesEveryList)
{
    OpenWith({{L"Sex"}, {}, {}, {}});
    ::SetFocus(PageItem(IDC_COMBO_MODALITY));
    PumpPending();
    std::set<int> reached;
    for (int i = 0; i < 60 && reached.size() < 5; ++i) {
        PressKey(VK_TAB);
        for (int id : kListIds)
            if (::GetFocus() == List(id))
                reached.insert(id);
    }
    EXPECT_EQ(std::set<int>(std::begin(kListIds), std::end(kListIds)), reached);
}

}  // namespace
