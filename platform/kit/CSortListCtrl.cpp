/*
 * Fills a list control's columns from one heading string and sorts its rows by the text of a
 * column. A click on a heading reaches OnColumnClick, which picks the direction from the last
 * sorted column and calls SortByColumn. That reads all rows into memory, orders them and writes
 * them back over the same item indexes.
 */
#include "CSortListCtrl.h"
#include "TokenizeCString.h"
#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CSortListCtrl, CColorListCtrl)

BEGIN_MESSAGE_MAP(CSortListCtrl, CColorListCtrl)
    ON_NOTIFY_REFLECT_EX(LVN_COLUMNCLICK, &CSortListCtrl::OnColumnClick)
END_MESSAGE_MAP()

int CSortListCtrl::SetHeadings(LPCWSTR lpszHeadings)
{
    while (DeleteColumn(0)) {
    }
    CStringArray columns;
    TokenizeCString(CString(lpszHeadings ? lpszHeadings : L""), CString(L";"), columns);
    int nMade = 0;
    for (INT_PTR i = 0; i < columns.GetSize(); ++i) {
        const CString& def = columns[i];
        // The last comma separates the width, so a title may contain commas: "Name, first,120"
        // gives the title "Name, first" and the width 120.
        int nComma = def.ReverseFind(L',');
        CString strTitle = nComma >= 0 ? def.Left(nComma) : def;
        int nWidth = 100;
        if (nComma >= 0) {
            CString strWidth = def.Mid(nComma + 1);
            strWidth.Trim();
            wchar_t* pEnd = nullptr;
            long n = wcstol(strWidth.GetString(), &pEnd, 10);
            // Text that is no number, or a negative one, keeps the default width of 100; 0 is
            // accepted.
            if (pEnd != strWidth.GetString() && n >= 0)
                nWidth = static_cast<int>(n);
        }
        if (InsertColumn(nMade, strTitle, LVCFMT_LEFT, nWidth) >= 0)
            ++nMade;
    }
    // No column counts as sorted now, so the first click sorts ascending.
    m_nSortColumn = -1;
    return nMade;
}

int CSortListCtrl::AddItem(LPCWSTR lpszText)
{
    return InsertItem(GetItemCount(), lpszText ? lpszText : L"");
}

namespace {
CString TextOf(HWND hList, int nItem, int nColumn)
{
    wchar_t sz[512] = {};
    LVITEMW item = {};
    item.iSubItem = nColumn;
    item.pszText = sz;
    item.cchTextMax = 511;
    ::SendMessageW(hList, LVM_GETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&item));
    return CString(sz);
}

struct Row
{
    std::vector<CString> texts;
    DWORD_PTR data;
    UINT state;
};
}

void CSortListCtrl::SortByColumn(int nColumn, bool bAscending)
{
    m_nSortColumn = nColumn;
    m_bAscending = bAscending;
    // The rows are read out, ordered here and written back in place: the list's own sort calls
    // back while it moves rows, when their texts cannot be read by index.
    HWND hHeader = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    int nColumns = hHeader ? static_cast<int>(::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0)) : 1;
    if (nColumns < 1) nColumns = 1;
    if (nColumn < 0 || nColumn >= nColumns)
        return;
    const int nCount = GetItemCount();
    std::vector<Row> rows(static_cast<size_t>(nCount > 0 ? nCount : 0));
    for (int i = 0; i < nCount; ++i) {
        for (int c = 0; c < nColumns; ++c)
            rows[i].texts.push_back(TextOf(m_hWnd, i, c));
        rows[i].data = GetItemData(i);
        // Selection and focus travel with the row, not with its index.
        rows[i].state = GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Stable, so rows with equal texts keep their order: sorting by one column and then another
    // leaves the first order within equal texts. Compare is case-sensitive, which puts "B" before
    // "a".
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        int n = a.texts[nColumn].Compare(b.texts[nColumn]);
        return bAscending ? n < 0 : n > 0;
    });
    SetRedraw(FALSE);
    for (int i = 0; i < nCount; ++i) {
        for (int c = 0; c < nColumns; ++c)
            SetItemText(i, c, rows[i].texts[c]);
        SetItemData(i, rows[i].data);
        SetItemState(i, rows[i].state, LVIS_SELECTED | LVIS_FOCUSED);
    }
    SetRedraw(TRUE);
    Invalidate(FALSE);
}

BOOL CSortListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    int nColumn = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    // The same column again reverses the order; another column starts ascending.
    SortByColumn(nColumn, nColumn == m_nSortColumn ? !m_bAscending : true);
    *pResult = 0;
    return FALSE;  // the parent may act on the click as well
}
