/*
 * An owner-drawn list box with a tick box in front of each item. The ticks live in m_checks, one
 * entry per item, and WindowProc shifts them as strings are added, inserted or deleted. Mouse and
 * Space input goes through Toggle, which flips the entry with SetCheck and notifies the parent;
 * DrawItem then reads it back through GetCheck. Box geometry is worked out both in GetCheckBoxRect
 * for clicks and in DrawItem for painting, so the two must stay equal.
 */
#include "CCustomCheckListBox.h"
#include "CDpiScale.h"
#include "CDarkPalette.h"

IMPLEMENT_DYNAMIC(CCustomCheckListBox, CListBox)

BEGIN_MESSAGE_MAP(CCustomCheckListBox, CListBox)
    ON_WM_NCPAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CCustomCheckListBox::CCustomCheckListBox()
    : m_clrBk(CDarkPalette::Edit), m_clrText(CDarkPalette::Text)
{
}

CCustomCheckListBox::~CCustomCheckListBox()
{
    // Destroying the window here, while m_checks and this class's overrides still exist, keeps its
    // last messages from arriving at a half-destroyed object.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CCustomCheckListBox::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    // Items already in the list start unticked.
    int n = static_cast<int>(::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0));
    m_checks.assign(n > 0 ? n : 0, 0);
    int nHeight = static_cast<int>(::SendMessageW(m_hWnd, LB_GETITEMHEIGHT, 0, 0));
    if (nHeight < 18)
        ::SendMessageW(m_hWnd, LB_SETITEMHEIGHT, 0, 18);
}

LRESULT CCustomCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The list acts first because its result is the index the item really got, which in a sorted
    // list isn't known beforehand.
    LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
    // Keep the check states in step with the items.
    std::vector<int>& checks = m_checks;
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        // With ticks {1,0}, a string sorted to the front returns 0 and gives {0,1,0}, so the old
        // tick stays with its item. Errors are negative and change nothing.
        if (lResult >= 0 && static_cast<size_t>(lResult) <= checks.size())
            checks.insert(checks.begin() + lResult, 0);
        break;
    case LB_DELETESTRING:
        // The result here is the number of items left, so the index comes from wParam; being
        // unsigned, a -1 turns huge and fails the range test.
        if (lResult != LB_ERR && wParam < checks.size())
            checks.erase(checks.begin() + static_cast<int>(wParam));
        break;
    case LB_RESETCONTENT:
        checks.clear();
        break;
    default:
        break;
    }
    return lResult;
}

int CCustomCheckListBox::GetCheck(int nIndex) const
{
    // -1 means no such item, distinct from 0 for unticked; Toggle relies on this.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_checks.size())
        return -1;
    return m_checks[nIndex];
}

BOOL CCustomCheckListBox::SetCheck(int nIndex, int nCheck)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_checks.size())
        return FALSE;
    // Any non-zero value is stored as 1, because DrawItem compares with 1. The parent isn't told
    // here; Toggle does that for the user's changes.
    m_checks[nIndex] = nCheck ? 1 : 0;
    CRect rc;
    if (GetItemRect(nIndex, &rc) != LB_ERR)
        InvalidateRect(&rc, FALSE);
    return TRUE;
}

void CCustomCheckListBox::SetBkColor(COLORREF clr)
{
    m_clrBk = clr;
    if (m_hWnd && IsWindowVisible())  // else painted whole when it appears
        Invalidate(TRUE);
}

void CCustomCheckListBox::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    if (m_hWnd && IsWindowVisible())
        Invalidate(FALSE);
}

CRect CCustomCheckListBox::GetCheckBoxRect(int nIndex) const
{
    CRect rc;
    if (GetItemRect(nIndex, &rc) == LB_ERR)
        return CRect();
    const CDpiScale dpi = CDpiScale::ForWindow(m_hWnd);
    // At 96 DPI an 18 pixel row gives a box of 12, placed 3 below the row's top; a 30 pixel row
    // would give 24 and is held to 13.
    int nBox = rc.Height() - dpi.Scale(6);
    if (nBox > dpi.Scale(13)) nBox = dpi.Scale(13);
    int y = rc.top + (rc.Height() - nBox) / 2;
    return CRect(rc.left + dpi.Scale(3), y, rc.left + dpi.Scale(3) + nBox, y + nBox);
}

void CCustomCheckListBox::Toggle(int nIndex)
{
    if (GetCheck(nIndex) < 0)
        return;
    SetCheck(nIndex, !GetCheck(nIndex));
    // Sent after the new state is stored, so a parent that calls GetCheck in its handler sees the
    // new tick.
    if (CWnd* pParent = GetParent())
        ::SendMessageW(*pParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

bool CCustomCheckListBox::ToggleAt(CPoint point)
{
    LRESULT r = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    if (HIWORD(r))
        return false;  // outside every item
    int nIndex = LOWORD(r);
    CRect box = GetCheckBoxRect(nIndex);
    box.InflateRect(2, 2);
    // LB_ITEMFROMPOINT gives the nearest item, even for the blank area below the last one, so the
    // box itself must be tested. The two pixel margin makes it easier to hit.
    if (!box.PtInRect(point))
        return false;
    Toggle(nIndex);
    return true;
}

void CCustomCheckListBox::OnNcPaint()
{
    Default();
    CDarkPalette::Get().FieldFrame(m_hWnd, CDarkPalette::Border);
}

void CCustomCheckListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The tick changes, and the parent hears of it, before the list moves its selection.
    ToggleAt(point);
    Default();  // selection and focus as usual
}

// Passing the second click on as WM_LBUTTONDOWN makes the list treat it as a new press, so quick
// ticking isn't taken for a double click on the item.
void CCustomCheckListBox::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A quick second click on the box toggles again; elsewhere it is a double click.
    if (ToggleAt(point))
        DefWindowProc(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
    else
        Default();
}

void CCustomCheckListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Space acts on the caret item, selected or not, and isn't passed on to the list's own key
    // handling.
    if (nChar == VK_SPACE) {
        int nCaret = static_cast<int>(SendMessage(LB_GETCARETINDEX));
        if (nCaret >= 0)
            Toggle(nCaret);
        return;
    }
    Default();
}

HBRUSH CCustomCheckListBox::CtlColor(CDC* pDC, UINT)
{
    const CDarkPalette& pal = CDarkPalette::Get();
    pDC->SetTextColor(pal.TextOn(m_clrText, m_clrBk));
    pDC->SetBkColor(pal.Shown(m_clrBk));
    // This brush covers the part of the list below the last item, which DrawItem doesn't reach.
    return CDarkPalette::Get().Brush(m_clrBk);
}

void CCustomCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    // 18 pixels of a 96 DPI screen; asked while the list is made, possibly before it has a window.
    const CDpiScale dpi = m_hWnd ? CDpiScale::ForWindow(m_hWnd) : CDpiScale::ForScreen();
    lpMIS->itemHeight = dpi.Scale(18);
}

void CCustomCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDarkPalette& pal = CDarkPalette::Get();
    CRect rc(lpDIS->rcItem);
    const bool bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const bool bEnabled = IsWindowEnabled() != FALSE;
    pal.Fill(lpDIS->hDC, rc, bSelected ? CDarkPalette::Selection : m_clrBk);
    // An itemID of -1 stands for no item; the background is already filled by then, and there is
    // no text to fetch.
    if (static_cast<int>(lpDIS->itemID) < 0)
        return;  // empty list with the focus
    int nIndex = static_cast<int>(lpDIS->itemID);
    const CDpiScale dpi = CDpiScale::ForWindow(m_hWnd);
    int nBox = rc.Height() - dpi.Scale(6);
    if (nBox > dpi.Scale(13)) nBox = dpi.Scale(13);
    const int nBoxLeft = rc.left + dpi.Scale(3), nBoxTop = rc.top + (rc.Height() - nBox) / 2;
    CRect box(nBoxLeft, nBoxTop, nBoxLeft + nBox, nBoxTop + nBox);
    pal.CheckBox(lpDIS->hDC, box, GetCheck(nIndex) == 1, bEnabled);
    CString strText;
    GetText(nIndex, strText);
    CRect text(box.right + dpi.Scale(6), rc.top, rc.right - dpi.Scale(2), rc.bottom);
    // The DC is the list's, so its text mode and colour are saved here and put back after the
    // text.
    int nMode = ::SetBkMode(lpDIS->hDC, TRANSPARENT);
    COLORREF clrOld = ::SetTextColor(lpDIS->hDC, pal.TextOn(bEnabled ? m_clrText : CDarkPalette::DisabledText,
                                                            bSelected ? CDarkPalette::Selection : m_clrBk));
    ::DrawTextW(lpDIS->hDC, strText, strText.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SetTextColor(lpDIS->hDC, clrOld);
    ::SetBkMode(lpDIS->hDC, nMode);
    // Drawn last, so the focus frame lies over the row's fill and text.
    if ((lpDIS->itemState & ODS_FOCUS))
        pal.Frame(lpDIS->hDC, rc, CDarkPalette::Blend(bSelected ? CDarkPalette::Selection : m_clrBk, CDarkPalette::White, 35));
}
