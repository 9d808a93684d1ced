// A dark list view (CColorListCtrl) whose columns are given as text and whose rows are appended.
// SetHeadings takes "title,width;title2,width2;" (width in pixels; a missing or bad width gives
// 100, an empty title is kept). AddItem appends a row at the index equal to the previous row
// count and returns that index. A click on a column title sorts the rows by that column's text,
// ascending, then descending on the next click; item data stays with its row.
#pragma once
#include "CColorListCtrl.h"

class DODOVE_API CSortListCtrl : public CColorListCtrl
{
    DECLARE_DYNAMIC(CSortListCtrl)
public:
    // Replaces all columns; returns the number of columns made.
    virtual int SetHeadings(LPCWSTR lpszHeadings);
    // -1 when the list refused the row.
    int AddItem(LPCWSTR lpszText);
    // Sorts by the column's text; bAscending false reverses the order.
    void SortByColumn(int nColumn, bool bAscending);
    int GetSortColumn() const { return m_nSortColumn; }

protected:
    afx_msg BOOL OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    int m_nSortColumn = -1;
    bool m_bAscending = true;
};
