// A dialog made at its place (CDialog::CreateAt): the framework creates the template's items itself,
// and each must come out as the dialog manager makes it from the same template (class, id, style,
// extended style, text, font, Z order, default button), at the place the dialog asks for or else
// at its template place, before OnInitDialog binds them, and without any of them moved afterwards.
#include "Afx.h"
#include "FrameworkTestIds.h"
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

struct Item
{
    std::wstring cls, text;
    int id;
    DWORD style, exStyle;
    RECT rc;  // in the dialog's client area
    LOGFONTW font;
};

std::vector<Item> ItemsOf(HWND hDlg)
{
    std::vector<Item> items;
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        Item it = {};
        wchar_t buf[256];
        ::GetClassNameW(h, buf, 256);
        it.cls = buf;
        ::GetWindowTextW(h, buf, 256);
        it.text = buf;
        it.id = ::GetDlgCtrlID(h);
        it.style = static_cast<DWORD>(::GetWindowLongW(h, GWL_STYLE));
        it.exStyle = static_cast<DWORD>(::GetWindowLongW(h, GWL_EXSTYLE));
        ::GetWindowRect(h, &it.rc);
        ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&it.rc), 2);
        HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(h, WM_GETFONT, 0, 0));
        if (hFont)
            ::GetObjectW(hFont, sizeof it.font, &it.font);
        items.push_back(it);
    }
    return items;
}

// Moves of the children of any dialog, seen on this thread while the log lives: a combo or a list
// box fits its own height as it is made; any other move is a second placement.
class ChildMoves
{
public:
    ChildMoves()
    {
        s_pLog = this;
        m_hHook = ::SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, ::GetCurrentThreadId());
    }
    ~ChildMoves()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_pLog = nullptr;
    }
    std::vector<int> moved;  // ids, once for each move

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        wchar_t cls[16] = L"";
        if (code == HC_ACTION && s_pLog && p->message == WM_WINDOWPOSCHANGED &&
            ::GetClassNameW(::GetParent(p->hwnd), cls, 16) && std::wstring(cls) == L"#32770") {
            const WINDOWPOS* wp = reinterpret_cast<const WINDOWPOS*>(p->lParam);
            if ((wp->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
                s_pLog->moved.push_back(::GetDlgCtrlID(p->hwnd));
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK m_hHook = nullptr;
    static ChildMoves* s_pLog;
};
ChildMoves* ChildMoves::s_pLog = nullptr;

class CPlacedProbe : public CDialog
{
public:
    CPlacedProbe() = default;
    std::map<UINT, RECT> m_places;  // what PlaceItem answers; any other item keeps its template place
    SIZE m_askedFor = {-1, -1};     // the client size PlaceItem was asked about
    std::vector<UINT> m_asked;
    // Every item but the buttons, bound by data exchange.
    static constexpr int kBound[] = {IDC_PROBE_EDIT, IDC_PROBE_COMBO, IDC_PROBE_LIST, IDC_PROBE_SLIDER,
                                     IDC_PROBE_LISTVIEW};
    CWnd m_bound[sizeof(kBound) / sizeof(kBound[0])];
    bool m_bBoundAtInit = false;

protected:
    BOOL PlaceItem(UINT nID, int cx, int cy, RECT* pRect) override
    {
        m_askedFor = {cx, cy};
        m_asked.push_back(nID);
        auto it = m_places.find(nID);
        if (it == m_places.end())
            return FALSE;
        *pRect = it->second;
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        for (size_t i = 0; i < sizeof(kBound) / sizeof(kBound[0]); ++i)
            DDX_Control(pDX, kBound[i], m_bound[i]);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_bBoundAtInit = true;
        for (const CWnd& w : m_bound)
            m_bBoundAtInit = m_bBoundAtInit && w.m_hWnd;
        return TRUE;
    }
};

struct PlaceCase
{
    const char* why;
    std::map<UINT, RECT> places;
};

const PlaceCase kCases[] = {
    {"nothing placed: every item at its template place", {}},
    {"some placed, among them the default button and a combo",
     {{IDC_PROBE_EDIT, {3, 4, 103, 27}},
      {IDC_PROBE_COMBO, {7, 40, 157, 240}},
      {IDC_PROBE_LISTVIEW, {160, 70, 331, 201}},
      {IDOK, {200, 230, 290, 258}}}},
    {"every item placed, one of them empty", {{IDC_PROBE_EDIT, {10, 10, 10, 10}}, {IDC_PROBE_COMBO, {1, 2, 3, 4}},
                                              {IDC_PROBE_LIST, {20, 30, 90, 80}}, {IDC_PROBE_SLIDER, {5, 100, 200, 130}},
                                              {IDC_PROBE_LISTVIEW, {210, 10, 300, 90}}, {IDC_PROBE_BUTTON, {0, 0, 40, 20}},
                                              {IDOK, {50, 200, 120, 230}}, {IDCANCEL, {130, 200, 200, 230}}}},
};

TEST(PlacedDialog, ItemsAreTheDialogManagersAtTheAskedPlacesAndNothingMovesAfterwards)
{
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEW(IDD_PROBE), RT_DIALOG);
    HRSRC hRes = ::FindResourceW(hInst, MAKEINTRESOURCEW(IDD_PROBE), RT_DIALOG);
    ASSERT_NE(nullptr, hRes);
    auto pTemplate = static_cast<LPCDLGTEMPLATEW>(::LockResource(::LoadResource(hInst, hRes)));
    std::vector<int> plainMoves;
    HWND hPlain = nullptr;
    {
        ChildMoves moves;
        hPlain = ::CreateDialogIndirectParamW(
            hInst, pTemplate, nullptr, [](HWND, UINT, WPARAM, LPARAM) WINAPI -> INT_PTR { return FALSE; }, 0);
        plainMoves = moves.moved;
    }
    ASSERT_NE(nullptr, hPlain);
    const std::vector<Item> plain = ItemsOf(hPlain);
    const LRESULT plainDefId = ::SendMessageW(hPlain, DM_GETDEFID, 0, 0);
    ASSERT_EQ(8u, plain.size());

    for (const PlaceCase& pc : kCases) {
        SCOPED_TRACE(pc.why);
        ChildMoves moves;
        CPlacedProbe dlg;
        dlg.m_places = pc.places;
        const RECT rcWindow = {40, 30, 40 + 420, 30 + 330};
        ASSERT_TRUE(dlg.CreateAt(IDD_PROBE, nullptr, rcWindow));
        EXPECT_TRUE(dlg.m_bBoundAtInit) << "OnInitDialog binds every item";

        RECT rc;
        ::GetWindowRect(dlg.m_hWnd, &rc);
        EXPECT_TRUE(::EqualRect(&rc, &rcWindow)) << "the dialog stands where it was made";
        RECT rcClient;
        ::GetClientRect(dlg.m_hWnd, &rcClient);
        EXPECT_EQ(rcClient.right, dlg.m_askedFor.cx) << "places asked for the client the dialog has there";
        EXPECT_EQ(rcClient.bottom, dlg.m_askedFor.cy);
        EXPECT_EQ(plain.size(), dlg.m_asked.size()) << "each item asked about once";

        const std::vector<Item> placed = ItemsOf(dlg.m_hWnd);
        ASSERT_EQ(plain.size(), placed.size());
        for (size_t i = 0; i < plain.size(); ++i) {
            const Item &a = plain[i], &b = placed[i];
            SCOPED_TRACE(testing::Message() << "item " << i << " (id " << a.id << ")");
            EXPECT_EQ(a.id, b.id) << "Z order";
            EXPECT_EQ(a.cls, b.cls);
            EXPECT_EQ(a.text, b.text);
            EXPECT_EQ(a.style, b.style);
            EXPECT_EQ(a.exStyle, b.exStyle);
            EXPECT_EQ(std::wstring(a.font.lfFaceName), std::wstring(b.font.lfFaceName));
            EXPECT_EQ(a.font.lfHeight, b.font.lfHeight);
            RECT want = a.rc;
            auto it = pc.places.find(static_cast<UINT>(a.id));
            if (it != pc.places.end()) {
                want = it->second;
                // A combo's field keeps its own height (the rest is its list's), a list box shows
                // whole lines.
                if (a.cls == L"ComboBox" || (a.cls == L"ListBox" && b.rc.bottom <= want.bottom))
                    want.bottom = b.rc.bottom;
            }
            EXPECT_TRUE(::EqualRect(&want, &b.rc))
                << "at (" << b.rc.left << "," << b.rc.top << ")-(" << b.rc.right << "," << b.rc.bottom << "), wanted ("
                << want.left << "," << want.top << ")-(" << want.right << "," << want.bottom << ")";
        }
        EXPECT_EQ(plainDefId, ::SendMessageW(dlg.m_hWnd, DM_GETDEFID, 0, 0)) << "the default button";
        EXPECT_EQ(plainMoves, moves.moved) << "no item moved but by itself as it was made";
        dlg.DestroyWindow();
    }
    ::DestroyWindow(hPlain);
}

}  // namespace
