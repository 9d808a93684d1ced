// A dialog painted in its own background colour (SetDlgBKColor, 0x282828 unless set), with the
// dark look's colours for the controls that ask it through WM_CTLCOLOR*: white text on transparent
// statics and buttons, white on 0x868686 for edits and list boxes. A kit control that colours
// itself (ON_WM_CTLCOLOR_REFLECT) is asked first. Derived dialogs call OnCreate, OnInitDialog,
// OnDestroy and OnCtlColor from their own handlers. When the system's high-contrast mode or its
// colours change (WM_SETTINGCHANGE for SPI_SETHIGHCONTRAST, WM_SYSCOLORCHANGE, WM_THEMECHANGED,
// which only top-level windows are sent), the dialog switches the palette, tells every window
// inside it with WM_SYSCOLORCHANGE and repaints them all.
#pragma once
#include "DodOveApi.h"

class DODOVE_API CGnomeDialog : public CDialog
{
    DECLARE_DYNAMIC(CGnomeDialog)
public:
    CGnomeDialog();
    explicit CGnomeDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CGnomeDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    // Takes effect at once when the window exists.
    void SetDlgBKColor(COLORREF clr);
    COLORREF GetDlgBKColor() const { return m_clrBk; }

    BOOL OnInitDialog() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSysColorChange(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnThemeChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    COLORREF m_clrBk;

private:
    void FollowSystemLook();
    int m_nLook;  // the palette's look this dialog was last painted in
};
