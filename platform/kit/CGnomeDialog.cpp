#include "CGnomeDialog.h"
#include "CKitAccessibleHook.h"
#include "CDarkPalette.h"

IMPLEMENT_DYNAMIC(CGnomeDialog, CDialog)

BEGIN_MESSAGE_MAP(CGnomeDialog, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CGnomeDialog::CGnomeDialog() : m_clrBk(CDarkPalette::Window) {}
CGnomeDialog::CGnomeDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_clrBk(CDarkPalette::Window)
{
}
CGnomeDialog::CGnomeDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
    : CDialog(lpszTemplateName, pParentWnd), m_clrBk(CDarkPalette::Window)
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
    const BOOL bFocus = CDialog::OnInitDialog();
    // Plain buttons and lists of the template answer a reader as the kit's controls do.
    CKitAccessibleHook::AttachChildren(m_hWnd);
    return bFocus;
}

int CGnomeDialog::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CDialog::OnCreate(lpCreateStruct); }

void CGnomeDialog::OnDestroy() { CDialog::OnDestroy(); }

BOOL CGnomeDialog::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CDarkPalette::Get().Fill(*pDC, rc, m_clrBk);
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
        pDC->SetTextColor(pWnd && !pWnd->IsWindowEnabled() ? CDarkPalette::DisabledText : CDarkPalette::Text);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetBkColor(m_clrBk);
        return pal.Brush(m_clrBk);
    }
    if (HBRUSH hbr = pal.CtlColor(*pDC, nCtlColor, m_clrBk, CDarkPalette::Edit,
                                  CDarkPalette::Edits | CDarkPalette::ListBoxes | CDarkPalette::Dialog))
        return hbr;
    return reinterpret_cast<HBRUSH>(Default());
}
