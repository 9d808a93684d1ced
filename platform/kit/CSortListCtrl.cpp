#include "CSortListCtrl.h"
#include "TokenizeCString.h"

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
        int nComma = def.ReverseFind(L',');
        CString strTitle = nComma >= 0 ? def.Left(nComma) : def;
        int nWidth = 100;
        if (nComma >= 0) {
            CString strWidth = def.Mid(nComma + 1);
            strWidth.Trim();
            wchar_t* pEnd = nullptr;
            long n = wcstol(strWidth.GetString(), &pEnd, 10);
            if (pEnd != strWidth.GetString() && n >= 0)
                nWidth = static_cast<int>(n);
        }
        if (InsertColumn(nMade, strTitle, LVCFMT_LEFT, nWidth) >= 0)
            ++nMade;
    }
    m_nSortColumn = -1;
    return nMade;
}

int CSortListCtrl::AddItem(LPCWSTR lpszText)
{
    return InsertItem(GetItemCount(), lpszText ? lpszText : L"");
}

namespace {
struct SortContext { HWND hList; int nColumn; bool bAscending; };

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

int CALLBACK CompareRows(LPARAM lIndex1, LPARAM lIndex2, LPARAM lContext)
{
    auto* pCtx = reinterpret_cast<SortContext*>(lContext);
    int n = TextOf(pCtx->hList, static_cast<int>(lIndex1), pCtx->nColumn)
                .Compare(TextOf(pCtx->hList, static_cast<int>(lIndex2), pCtx->nColumn));
    return pCtx->bAscending ? n : -n;
}
}

void CSortListCtrl::SortByColumn(int nColumn, bool bAscending)
{
    m_nSortColumn = nColumn;
    m_bAscending = bAscending;
    SortContext ctx = {m_hWnd, nColumn, bAscending};
    SendMessage(LVM_SORTITEMSEX, reinterpret_cast<WPARAM>(&ctx), reinterpret_cast<LPARAM>(&CompareRows));
}

BOOL CSortListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    int nColumn = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    SortByColumn(nColumn, nColumn == m_nSortColumn ? !m_bAscending : true);
    *pResult = 0;
    return FALSE;  // the parent may act on the click as well
}
