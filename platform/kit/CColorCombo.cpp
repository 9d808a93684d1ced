/*
 * Draws a combo box in palette colours and reports its value changes to accessibility clients.
 * Messages enter through WindowProc, which lets the standard combo act first and then forces a
 * repaint where the combo may have drawn its own field. OnPaint leads to Paint, which picks
 * colours through the GetCurrent functions, while the list and edit children get theirs through
 * OnCtlColor and CtlColor. The setters store a colour and invalidate the window, so the members
 * are the single source for the next paint.
 */
#include "CColorCombo.h"
#include "CKitAccessible.h"
#include "CDarkPalette.h"

IMPLEMENT_DYNAMIC(CColorCombo, CComboBox)

BEGIN_MESSAGE_MAP(CColorCombo, CComboBox)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_CTLCOLOR_REFLECT()
    ON_MESSAGE(WM_GETOBJECT, &CColorCombo::OnGetObject)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &CColorCombo::OnSelChange)
END_MESSAGE_MAP()

CColorCombo::CColorCombo()
    : m_clrBk(CDarkPalette::Edit), m_clrText(CDarkPalette::Text), m_clrArrow(CDarkPalette::Text),
      m_clrButton(CDarkPalette::Button), m_clrBkOff(CDarkPalette::FieldOff), m_clrTextOff(CDarkPalette::DisabledText),
      m_clrArrowOff(CDarkPalette::ArrowOff), m_clrButtonOff(CDarkPalette::ButtonOff)
{
}

// A window not on the screen is painted whole when it appears: nothing to ask for before.
void CColorCombo::Redraw()
{
    // The handle is tested first because IsWindowVisible needs a window; colours set before
    // creation are simply stored.
    if (m_hWnd && IsWindowVisible())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CColorCombo::SetBKColor(COLORREF clr) { m_clrBk = clr; Redraw(); }
void CColorCombo::SetTextColor(COLORREF clr) { m_clrText = clr; Redraw(); }
void CColorCombo::SetArrowColor(COLORREF clr) { m_clrArrow = clr; Redraw(); }
void CColorCombo::SetButtonColor(COLORREF clr) { m_clrButton = clr; Redraw(); }
void CColorCombo::SetDisabledBKColor(COLORREF clr) { m_clrBkOff = clr; Redraw(); }
void CColorCombo::SetDisabledTextColor(COLORREF clr) { m_clrTextOff = clr; Redraw(); }
void CColorCombo::SetDisabledArrowColor(COLORREF clr) { m_clrArrowOff = clr; Redraw(); }
void CColorCombo::SetDisabledButtonColor(COLORREF clr) { m_clrButtonOff = clr; Redraw(); }

// These four ask the window for its enabled state at each call, so the window must exist;
// WM_ENABLE in WindowProc triggers the repaint that shows the other set.
COLORREF CColorCombo::GetCurrentBKColor() const { return IsWindowEnabled() ? m_clrBk : m_clrBkOff; }
COLORREF CColorCombo::GetCurrentTextColor() const { return IsWindowEnabled() ? m_clrText : m_clrTextOff; }
COLORREF CColorCombo::GetCurrentButtonColor() const { return IsWindowEnabled() ? m_clrButton : m_clrButtonOff; }
COLORREF CColorCombo::GetCurrentArrowColor() const { return IsWindowEnabled() ? m_clrArrow : m_clrArrowOff; }

LRESULT CColorCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto pass = [&] { return CComboBox::WindowProc(message, wParam, lParam); };
    // A choice made by the program: the user's own come as CBN_SELCHANGE.
    const bool bChoice = message == CB_SETCURSEL || message == CB_SELECTSTRING || message == CB_RESETCONTENT;
    // The result is kept until after the repaint below, so the caller gets the combo's own answer.
    LRESULT lResult = bChoice ? CKitAccessible::Watching(m_hWnd, CB_GETCURSEL, EVENT_OBJECT_VALUECHANGE, pass) : pass();
    // The combo repaints its field directly (not through WM_PAINT) on these: paint it over.
    switch (message) {
    case CB_SETCURSEL:
    case CB_SELECTSTRING:
    case CB_RESETCONTENT:
    case CB_SHOWDROPDOWN:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_MOUSEWHEEL:
    case WM_CAPTURECHANGED:
        // The handle is checked again because handling the message may have destroyed the window.
        // RDW_UPDATENOW paints before returning, so the combo's own drawing is covered at once.
        // WM_PAINT and the queries Paint sends, such as CB_GETCURSEL, are not in the list above,
        // so this doesn't recurse.
        if (m_hWnd && ::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd))
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        break;
    default:
        break;
    }
    return lResult;
}

LRESULT CColorCombo::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    return CKitAccessible::Answer(m_hWnd, CKitAccessible::Combo, wParam, lParam, lResult) ? lResult : Default();
}

BOOL CColorCombo::OnSelChange()
{
    // CB_SETCURSEL sends no CBN_SELCHANGE, so this path and the one in WindowProc don't report the
    // same change twice.
    CKitAccessible::Notify(m_hWnd, EVENT_OBJECT_VALUECHANGE);
    return FALSE;  // the parent sees CBN_SELCHANGE too
}

// TRUE tells Windows the background is done although nothing was drawn, which avoids a flash
// before the paint.
BOOL CColorCombo::OnEraseBkgnd(CDC*) { return TRUE; }

void CColorCombo::OnPaint()
{
    // The low two style bits hold the combo type as a value, not as flags: CBS_DROPDOWNLIST is 3,
    // CBS_DROPDOWN 2 and CBS_SIMPLE 1, so the whole value is compared.
    if ((GetStyle() & 0x3) != CBS_DROPDOWNLIST) {
        // The edit draws its own text; the frame and the button are ours.
        Default();
        // Default has already validated the update region, so a CPaintDC here would be clipped to
        // nothing; a client DC can still draw over the result.
        CClientDC dc(this);
        Paint(dc);
        return;
    }
    CPaintDC dc(this);
    Paint(dc);
}

void CColorCombo::Paint(CDC& dc)
{
    CDarkPalette& pal = CDarkPalette::Get();
    const bool bList = (GetStyle() & 0x3) == CBS_DROPDOWNLIST;
    CRect rc;
    GetClientRect(&rc);
    int nButton = ::GetSystemMetrics(SM_CXVSCROLL);
    // With a client width of 120 and a scroll bar width of 17 the button spans x 102 to 119 and
    // the field 1 to 102, leaving one pixel round the edge for the border.
    CRect rcButton(rc.right - nButton - 1, rc.top + 1, rc.right - 1, rc.bottom - 1);
    CRect rcField(rc.left + 1, rc.top + 1, rcButton.left, rc.bottom - 1);
    const COLORREF clrBk = GetCurrentBKColor();
    if (bList) {
        pal.Fill(dc, rcField, clrBk);
        int nSel = GetCurSel();
        CString strText;
        // With no selection GetCurSel gives -1 and the field is drawn with empty text.
        if (nSel >= 0)
            GetLBText(nSel, strText);
        CDCSelect font(dc.m_hDC, CDarkPalette::TextFont(m_hWnd));
        // The focus tint is left out while the list is dropped down.
        bool bFocus = ::GetFocus() == m_hWnd && !GetDroppedState();
        CRect rcText = rcField;
        rcText.DeflateRect(2, 2);
        if (bFocus)
            pal.Fill(dc, rcText, CDarkPalette::Tint(clrBk, CDarkPalette::Black, 25));
        rcText.left += 2;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(pal.TextOn(GetCurrentTextColor(), clrBk));
        dc.DrawText(strText, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    pal.Frame(dc, rc, CDarkPalette::DarkBorder);
    if (bList) {
        CRect inner = rc;
        inner.DeflateRect(1, 1);
        inner.right = rcButton.left;
        pal.Frame(dc, inner, clrBk);
    }
    const bool bPressed = GetDroppedState() != FALSE;
    COLORREF clrButton = GetCurrentButtonColor();
    pal.Fill(dc, rcButton, bPressed ? CDarkPalette::Tint(clrButton, CDarkPalette::Black, 25) : clrButton);
    pal.Line(dc, rcButton.left, rcButton.top, rcButton.left, rcButton.bottom, CDarkPalette::Blend(clrButton, CDarkPalette::Black, 35));
    pal.Arrow(dc, rcButton, CDarkPalette::Down, GetCurrentArrowColor(), 4);
}

HBRUSH CColorCombo::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor)
{
    // The drop-down list and the edit of the combo ask the combo first.
    if (nCtlColor == CTLCOLOR_LISTBOX || nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_STATIC)
        return CtlColor(pDC, nCtlColor);
    // Other control types keep the standard answer, whose result is the brush itself.
    return reinterpret_cast<HBRUSH>(Default());
}

HBRUSH CColorCombo::CtlColor(CDC* pDC, UINT)
{
    const CDarkPalette& pal = CDarkPalette::Get();
    pDC->SetTextColor(pal.TextOn(GetCurrentTextColor(), GetCurrentBKColor()));
    // The background colour goes behind the letters and the brush fills the rest, so both start
    // from the same member or the text would sit in a patch.
    pDC->SetBkColor(pal.Shown(GetCurrentBKColor()));
    return CDarkPalette::Get().Brush(GetCurrentBKColor());
}
