// A list box with a tick box in front of every item. The list box must be owner-drawn with strings
// (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS); it may sort. A click on an item's tick box, or Space,
// toggles the item (the caret item) and sends the parent WM_COMMAND with CLBN_CHKCHANGE; GetCheck
// reads 1 for a ticked item, 0 for an unticked one, -1 for no such item. Check states follow their
// items when the list sorts, inserts or deletes; item data stays free for the caller.
#pragma once
#include "DodOveApi.h"
#include <vector>

#ifndef CLBN_CHKCHANGE
#define CLBN_CHKCHANGE 40
#endif

class DODOVE_API CCustomCheckListBox : public CListBox
{
    DECLARE_DYNAMIC(CCustomCheckListBox)
public:
    CCustomCheckListBox();
    ~CCustomCheckListBox() override;

    int GetCheck(int nIndex) const;
    // FALSE for no such item.
    BOOL SetCheck(int nIndex, int nCheck);
    void SetBkColor(COLORREF clr);
    void SetTextColor(COLORREF clr);
    // The tick box of an item, in client coordinates.
    CRect GetCheckBoxRect(int nIndex) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnNcPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    bool ToggleAt(CPoint point);
    void Toggle(int nIndex);

    std::vector<int> m_checks;  // one entry per item, in list order
    COLORREF m_clrBk;
    COLORREF m_clrText;
};
