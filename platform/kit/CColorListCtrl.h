// A list view in the dark look: background and text colours set together (SetBkColor colours the
// cells' text background too), white text, a dark header painted by itself, selected rows in a
// muted selection colour and a dark client edge.
#pragma once
#include "CDarkHeaderCtrl.h"

class DODOVE_API CColorListCtrl : public CListCtrl
{
    DECLARE_DYNAMIC(CColorListCtrl)
public:
    CColorListCtrl();

    BOOL SetBkColor(COLORREF clr);
    BOOL SetTextColor(COLORREF clr);
    void SetSelectionColor(COLORREF clr);
    void SetHeaderColors(COLORREF clrBk, COLORREF clrText);
    COLORREF GetListBkColor() const { return m_clrBk; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnNcPaint();
    afx_msg BOOL OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The header is made by the list view when it enters report view: skin it once it exists.
    void SkinHeader();
    void ApplyColours();
    // The parent's message map has its own NM_CUSTOMDRAW entry for this list.
    BOOL ParentDrawsToo() const;
    // A frame around the focused row, drawn after each paint while the list has the focus.
    void DrawFocusCue();

    CDarkHeaderCtrl m_header;
    COLORREF m_clrBk;
    COLORREF m_clrText;
    COLORREF m_clrSelection;
};
