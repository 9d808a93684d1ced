#include "CGnomeDialog.h"
#include "CDarkPalette.h"

IMPLEMENT_DYNAMIC(CGnomeDialog, CDialog)

BEGIN_MESSAGE_MAP(CGnomeDialog, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_SETTINGCHANGE, &CGnomeDialog::OnSettingChange)
    ON_MESSAGE(WM_SYSCOLORCHANGE, &CGnomeDialog::OnSysColorChange)
    ON_MESSAGE(WM_THEMECHANGED, &CGnomeDialog::OnThemeChanged)
END_MESSAGE_MAP()

CGnomeDialog::CGnomeDialog() : m_clrBk(CDarkPalette::Window), m_nLook(CDarkPalette::Get().Look()) {}
CGnomeDialog::CGnomeDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_clrBk(CDarkPalette::Window), m_nLook(CDarkPalette::Get().Look())
{
}
CGnomeDialog::CGnomeDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
    : CDialog(lpszTemplateName, pParentWnd), m_clrBk(CDarkPalette::Window), m_nLook(CDarkPalette::Get().Look())
{
}

void CGnomeDialog::SetDlgBKColor(COLORREF clr)
{
    m_clrBk = clr;
    if (m_hWnd && IsWindowVisible())  // else painted whole when it appears
        Invalidate(TRUE);
}

BOOL CGnomeDialog::OnInitDialog()
{
    FollowSystemLook();
    return CDialog::OnInitDialog();
}

LRESULT CGnomeDialog::OnSettingChange(WPARAM wParam, LPARAM)
{
    if (wParam == SPI_SETHIGHCONTRAST)
        FollowSystemLook();
    return Default();
}

LRESULT CGnomeDialog::OnSysColorChange(WPARAM, LPARAM)
{
    FollowSystemLook();
    return Default();
}

LRESULT CGnomeDialog::OnThemeChanged(WPARAM, LPARAM)
{
    FollowSystemLook();
    return Default();
}

void CGnomeDialog::FollowSystemLook()
{
    // One change arrives as up to three messages, at every top-level dialog: the first switches the
    // palette, and each dialog repaints once for each look it has not shown yet.
    CDarkPalette& pal = CDarkPalette::Get();
    pal.Refresh();
    if (!m_hWnd || m_nLook == pal.Look())
        return;
    m_nLook = pal.Look();
    if (!(GetStyle() & WS_CHILD)) {
        // Controls that keep colours of their own (list views) take them again.
        ::EnumChildWindows(m_hWnd, [](HWND hChild, LPARAM) WINAPI -> BOOL {
            ::SendMessageW(hChild, WM_SYSCOLORCHANGE, 0, 0);
            return TRUE;
        }, 0);
    }
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

int CGnomeDialog::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The mode may have changed while no dialog was open to be told: read before anything is drawn.
    CDarkPalette& pal = CDarkPalette::Get();
    pal.Refresh();
    m_nLook = pal.Look();
    return CDialog::OnCreate(lpCreateStruct);
}

void CGnomeDialog::OnDestroy() { CDialog::OnDestroy(); }

BOOL CGnomeDialog::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CDarkPalette::Get().Fill(*pDC, rc, m_clrBk);
    // TRUE tells the system that the background is done, so it does not erase it again.
    return TRUE;
}

HBRUSH CGnomeDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // A kit control that colours itself answers first.
    LRESULT lResult = 0;
    if (pWnd && pWnd->m_hWnd != m_hWnd && SendChildNotifyLastMsg(&lResult) && lResult)
        return reinterpret_cast<HBRUSH>(lResult);
    CDarkPalette& pal = CDarkPalette::Get();
    if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN) {
        // Labels and buttons over the dialog's own colour, greyed while disabled.
        pDC->SetTextColor(pal.TextOn(pWnd && !pWnd->IsWindowEnabled() ? CDarkPalette::DisabledText : CDarkPalette::Text, m_clrBk));
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetBkColor(pal.Shown(m_clrBk));
        return pal.Brush(m_clrBk);
    }
    if (HBRUSH hbr = pal.CtlColor(*pDC, nCtlColor, m_clrBk, CDarkPalette::Edit,
                                  CDarkPalette::Edits | CDarkPalette::ListBoxes | CDarkPalette::Dialog))
        return hbr;
    return reinterpret_cast<HBRUSH>(Default());
}
