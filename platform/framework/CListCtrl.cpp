/*
 * Builds the structures that the list view messages expect and unpacks their answers. Each
 * structure starts zeroed, and mask bits tell the control which fields to read, so a field set
 * without its bit is ignored. Selected items are walked with GetFirstSelectedItemPosition followed
 * by repeated GetNextSelectedItem calls until the position is null.
 */
#include "CListCtrl.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

int CListCtrl::InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT | LVCF_FMT;
    // The structure also serves for reading, so its pointer is not const; an insert only reads the
    // text.
    col.pszText = const_cast<LPWSTR>(lpszColumnHeading);
    col.fmt = nFormat;
    // -1 means not given: the mask bit stays off and the control uses its own default.
    if (nWidth != -1) {
        col.mask |= LVCF_WIDTH;
        col.cx = nWidth;
    }
    if (nSubItem != -1) {
        col.mask |= LVCF_SUBITEM;
        col.iSubItem = nSubItem;
    }
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, nCol, reinterpret_cast<LPARAM>(&col)));
}

int CListCtrl::InsertItem(int nItem, LPCWSTR lpszItem)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = const_cast<LPWSTR>(lpszItem);
    return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCWSTR lpszText)
{
    LVITEMW item = {};
    // The row goes in wParam and only the column in the structure; this message needs no mask.
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPWSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    CString s;
    for (int nCap = 256;; nCap *= 4) {
        LVITEMW item = {};
        item.iSubItem = nSubItem;
        item.cchTextMax = nCap;
        item.pszText = s.GetBufferSetLength(nCap);
        int n = static_cast<int>(SendMessage(LVM_GETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&item)));
        // A result that fills the buffer may be cut short, so the read is repeated with four times
        // the room. A text of 300 characters returns 255 at size 256, then 300 at size 1024.
        // Growth ends at 262144, whose result is accepted even if full.
        if (n < nCap - 1 || nCap > 65536) {
            s.ReleaseBuffer(n);
            return s;
        }
    }
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // If the call fails, the zeroed structure makes this 0, the same as an item whose data is 0.
    return static_cast<DWORD_PTR>(item.lParam);
}

// A position is the selected index plus one, so that the first item is not the null position.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    // With nothing selected this is -1, which becomes position 0, the null that ends the caller's
    // loop.
    int n = GetNextItem(-1, LVNI_SELECTED);
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(n + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    // With items 0 and 3 selected, position 1 returns item 0 and moves on to 4; position 4 returns
    // item 3 and moves on to null. The next index is looked up before returning, so deleting the
    // returned item makes pos stale.
    int nItem = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    int nNext = GetNextItem(nItem, LVNI_SELECTED);
    pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(nNext + 1));
    return nItem;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMW item = {};
    // Only bits set in nMask change; the rest of the item's state is kept.
    item.state = nState;
    item.stateMask = nMask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, nItem, reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO hti = {};
    hti.pt = pt;
    int n = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hti)));
    if (pFlags)
        *pFlags = hti.flags;
    return n;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    // The message reads the wanted part of the item (LVIR_ code) from left before overwriting the
    // rectangle with the answer.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(lpRect)));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    return static_cast<CHeaderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER))));
}
