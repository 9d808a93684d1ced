/*
 * Times how long Win32 windows take to show new row texts, in list views and in windows that draw
 * their own rows. Each public method builds a visible host with up to five lists or row windows,
 * hands TimeRuns a lambda that changes their rows, and destroys the host after the timing.
 * TimeRuns runs the lambda and then forces the painting, so one sample holds both costs. RowText
 * derives the texts from the run number for all four methods.
 */
#include "SwitchFloors.h"
#include "MessageRecorder.h"
#include <commctrl.h>
#include <functional>

namespace {
const int kRows = 40;
const wchar_t* const kTexts[2][4] = {{L"Patient's Name", L"空行", L"Study Date", L"Institution Name"},
                                     {L"Patient ID", L"Modality", L"空行", L"Series Number"}};
// The run's parity picks the table and the run also shifts the row: row 2 reads kTexts[0][2],
// Study Date, in run 0 and kTexts[1][3], Series Number, in run 1.
const wchar_t* RowText(int nRun, int nRow) { return kTexts[nRun % 2][(nRow + nRun) % 4]; }

HWND MakeHost()
{
    return CreateWindowExW(0, L"STATIC", nullptr, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900, 500, nullptr,
                           nullptr, nullptr, nullptr);
}

HWND MakeList(HWND hParent, int x, int y, int cx, int cy, DWORD dwExtraStyle)
{
    HWND hList = CreateWindowExW(0, WC_LISTVIEWW, nullptr,
                                 WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | dwExtraStyle, x, y, cx, cy,
                                 hParent, nullptr, nullptr, nullptr);
    SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    LVCOLUMNW col = {};
    col.mask = LVCF_WIDTH | LVCF_TEXT;
    col.cx = cx - 4;
    col.pszText = const_cast<LPWSTR>(L"左上角");
    SendMessageW(hList, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
    return hList;
}

void Insert(HWND hList, int nRun)
{
    for (int r = 0; r < kRows; ++r) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = r;
        item.pszText = const_cast<LPWSTR>(RowText(nRun, r));
        item.lParam = r + nRun;
        SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// The row goes in wParam and the message reads only iSubItem and pszText, so no mask is set; each
// item's lParam stays as Insert left it.
void Rewrite(HWND hList, int nRun)
{
    for (int r = 0; r < kRows; ++r) {
        LVITEMW item = {};
        item.iSubItem = 0;
        item.pszText = const_cast<LPWSTR>(RowText(nRun, r));
        SendMessageW(hList, LVM_SETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
    }
}

// Five viewports of the given sizes, each holding a list as tall as its rows.
struct NoScrollLists
{
    HWND hHost = nullptr;
    HWND lists[5] = {};
    explicit NoScrollLists(const std::vector<SIZE>& sizes)
    {
        hHost = MakeHost();
        int x = 0;
        for (int k = 0; k < 5 && k < static_cast<int>(sizes.size()); ++k) {
            HWND hView = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, 0,
                                         sizes[k].cx, sizes[k].cy, hHost, nullptr, nullptr, nullptr);
            lists[k] = MakeList(hView, 0, 0, sizes[k].cx, sizes[k].cy, LVS_NOSCROLL);
            Insert(lists[k], 0);
            // LVM_GETITEMRECT takes the wanted part of the item from the left field, so
            // LVIR_BOUNDS goes in before the call overwrites it.
            RECT rcRow = {LVIR_BOUNDS};
            SendMessageW(lists[k], LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcRow));
            // The top of row 0 accounts for the header: with a top of 20 and rows 17 high, the
            // list becomes 20 + 40 * 17 + 4 = 704 tall.
            SetWindowPos(lists[k], nullptr, 0, 0, sizes[k].cx, rcRow.top + kRows * (rcRow.bottom - rcRow.top) + 4,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            x += sizes[k].cx + 10;
        }
    }
    ~NoScrollLists() { DestroyWindow(hHost); }
};

// Each run: the change of run i, then everything under the host painted at once.
BenchFigure TimeRuns(HWND hHost, int runs, const std::function<void(int)>& change)
{
    UpdateWindow(hHost);
    PumpPending();
    BenchFigure f;
    // Counting starts at 1 because the windows already hold the rows of run 0.
    for (int i = 1; i <= runs; ++i) {
        const double t0 = NowMs();
        change(i);
        // Without RDW_INVALIDATE this paints just what is already invalid, and RDW_UPDATENOW does
        // so before the call returns, inside the sample.
        RedrawWindow(hHost, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        f.samples.push_back(NowMs() - t0);
    }
    return f;
}

LRESULT CALLBACK RowsProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(hWnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    RECT rc;
    GetClientRect(hWnd, &rc);
    // Zero until a change stores its run here, so a paint before that shows run 0.
    const int nRun = static_cast<int>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    HGDIOBJ hOld = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(hdc, RGB(255, 255, 255));
    const int cy = 17;
    // Stops at the first row that starts at or below the bottom edge: at a height of 100, rows 0
    // to 5 are drawn, since row 6 would start at 102.
    for (int r = 0; r < kRows && r * cy < rc.bottom; ++r) {
        RECT row = {0, r * cy, rc.right, (r + 1) * cy};
        SetBkColor(hdc, r % 2 ? 0x868686 : 0x757575);
        const wchar_t* psz = RowText(nRun, r);
        // ETO_OPAQUE fills the row's full width with the background colour, so the old text needs
        // no separate erase.
        ExtTextOutW(hdc, 4, row.top + 1, ETO_OPAQUE | ETO_CLIPPED, &row, psz, lstrlenW(psz), nullptr);
    }
    SelectObject(hdc, hOld);
    EndPaint(hWnd, &ps);
    return 0;
}
}  // namespace

BenchFigure SwitchFloors::NoScrollRefill(const std::vector<SIZE>& sizes, int runs)
{
    NoScrollLists set(sizes);
    return TimeRuns(set.hHost, runs, [&](int i) {
        for (HWND hList : set.lists) {
            // Redrawing is off while the rows are replaced; the invalidation after it is back on
            // marks the whole list for the paint in TimeRuns.
            SendMessageW(hList, WM_SETREDRAW, FALSE, 0);
            SendMessageW(hList, LVM_DELETEALLITEMS, 0, 0);
            Insert(hList, i);
            SendMessageW(hList, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(hList, nullptr, TRUE);
        }
    });
}

BenchFigure SwitchFloors::NoScrollInPlace(const std::vector<SIZE>& sizes, int runs)
{
    NoScrollLists set(sizes);
    return TimeRuns(set.hHost, runs, [&](int i) {
        for (HWND hList : set.lists)
            Rewrite(hList, i);
    });
}

BenchFigure SwitchFloors::NativeBarsInPlace(const std::vector<SIZE>& sizes, int runs)
{
    HWND hHost = MakeHost();
    HWND lists[5] = {};
    int x = 0;
    for (int k = 0; k < 5 && k < static_cast<int>(sizes.size()); ++k) {
        lists[k] = MakeList(hHost, x, 0, sizes[k].cx, sizes[k].cy, 0);
        Insert(lists[k], 0);
        x += sizes[k].cx + 10;
    }
    BenchFigure f = TimeRuns(hHost, runs, [&](int i) {
        for (HWND hList : lists)
            Rewrite(hList, i);
    });
    DestroyWindow(hHost);
    return f;
}

BenchFigure SwitchFloors::GdiRows(const std::vector<SIZE>& sizes, int runs)
{
    // The static is initialised once per process, so later calls reuse the class instead of
    // registering its name again.
    static const ATOM kClass = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = RowsProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"DovarozBenchRows";
        return RegisterClassW(&wc);
    }();
    (void)kClass;
    HWND hHost = MakeHost();
    HWND rows[5] = {};
    int x = 0;
    for (int k = 0; k < 5 && k < static_cast<int>(sizes.size()); ++k) {
        rows[k] = CreateWindowExW(0, L"DovarozBenchRows", nullptr, WS_CHILD | WS_VISIBLE, x, 0, sizes[k].cx,
                                  sizes[k].cy, hHost, nullptr, GetModuleHandleW(nullptr), nullptr);
        x += sizes[k].cx + 10;
    }
    BenchFigure f = TimeRuns(hHost, runs, [&](int i) {
        for (HWND h : rows) {
            SetWindowLongPtrW(h, GWLP_USERDATA, i);
            InvalidateRect(h, nullptr, FALSE);
        }
    });
    DestroyWindow(hHost);
    return f;
}
