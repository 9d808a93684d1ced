// A tab control drawn on a background colour (SetBkgndColor) with white captions.
// EnableDraw chooses who draws: 0 the system, 1 the tabs are owner-drawn by this class, 2 this class
// paints the whole control (tab row and the frame of the page area) and the system nothing.
// EnableCustomLook(clrSelected, nFlags) sets the look of drawing modes 1 and 2:
//  - clrSelected: fill colour of the selected tab, used with LookSelectedColour;
//  - nFlags: LookFrame (0x01) frames the tabs and the page area, LookSelectedColour (0x02) fills the
//    selected tab with clrSelected (else with the page colour), LookAccent (0x10) draws a bright line
//    along the top of the selected tab. The module's 0x13 is all three.
// Ctrl+Tab and Ctrl+PageDown choose the next tab, Ctrl+Shift+Tab and Ctrl+PageUp the one before,
// wherever the focus is in the row's window (its pages included), as a click on the tab would: the
// selection, then TCN_SELCHANGE to the parent. The keys are taken from the thread's messages before
// any dialog's own keys see them (a page would take Ctrl+Tab for a plain Tab).
#pragma once
#include "DodOveApi.h"

class DODOVE_API CColorTabCtrl : public CTabCtrl
{
    DECLARE_DYNAMIC(CColorTabCtrl)
public:
    enum { DrawSystem = 0, DrawItems = 1, DrawAll = 2 };
    enum { LookFrame = 0x01, LookSelectedColour = 0x02, LookAccent = 0x10 };

    // nStyle is kept for the caller (GetCtrlStyle); the look is chosen by the calls below.
    explicit CColorTabCtrl(int nStyle = 0);
    ~CColorTabCtrl() override;

    void SetBkgndColor(COLORREF clr);
    void SetTextColor(COLORREF clr);
    void EnableDraw(int nMode);
    void EnableCustomLook(int clrSelected, int nFlags);

    COLORREF GetBkgndColor() const { return m_clrBk; }
    int GetDrawMode() const { return m_nDrawMode; }
    int GetLookFlags() const { return m_nLookFlags; }
    int GetCtrlStyle() const { return m_nCtrlStyle; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The tab step a key message asks for: 1 the next tab, -1 the one before, 0 none.
    static int SwitchStep(const MSG& msg);
    // Chooses the tab nStep away (round the row) as a click on it would; FALSE with one tab or none.
    BOOL SwitchBy(int nStep);

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    void DrawTab(CDC& dc, int nItem, CRect rc, bool bSelected);
    void Redraw();

    int m_nCtrlStyle;
    COLORREF m_clrBk;
    COLORREF m_clrText;
    COLORREF m_clrSelected;
    int m_nDrawMode = DrawSystem;
    int m_nLookFlags = 0;
    bool m_bSwitching = false;  // SwitchBy's selection raised its event already
};
