#include "CColorListCtrl.h"
#include "CKitAccessible.h"
#include "CDarkPalette.h"
#include "CListViewport.h"

IMPLEMENT_DYNAMIC(CColorListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CColorListCtrl, CListCtrl)
    ON_WM_CREATE()
    ON_WM_NCPAINT()
    ON_NOTIFY_REFLECT_EX(NM_CUSTOMDRAW, &CColorListCtrl::OnCustomDraw)
    ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, &CColorListCtrl::OnItemChanged)
    ON_MESSAGE(WM_GETOBJECT, &CColorListCtrl::OnGetObject)
END_MESSAGE_MAP()

LRESULT CColorListCtrl::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    return CKitAccessible::Answer(m_hWnd, CKitAccessible::List, wParam, lParam, lResult) ? lResult : Default();
}

BOOL CColorListCtrl::OnItemChanged(NMHDR* pNMHDR, LRESULT*)
{
    const auto* pChange = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (pChange->iItem >= 0 && (pChange->uChanged & LVIF_STATE)) {
        const UINT nGained = pChange->uNewState & ~pChange->uOldState;
        if (nGained & LVIS_SELECTED)
            CKitAccessible::Notify(m_hWnd, EVENT_OBJECT_SELECTION, pChange->iItem + 1);
        if ((nGained & LVIS_FOCUSED) && ::GetFocus() == m_hWnd)
            CKitAccessible::Notify(m_hWnd, EVENT_OBJECT_FOCUS, pChange->iItem + 1);
    }
    return FALSE;  // the parent sees LVN_ITEMCHANGED too
}

CColorListCtrl::CColorListCtrl()
    : m_clrBk(CDarkPalette::List), m_clrText(CDarkPalette::Text), m_clrSelection(CDarkPalette::Selection)
{
}

void CColorListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    ApplyColours();
    SkinHeader();
}

int CColorListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    int n = CListCtrl::OnCreate(lpCreateStruct);
    if (n != -1) {
        ApplyColours();
        SkinHeader();
    }
    return n;
}

void CColorListCtrl::ApplyColours()
{
    // The list view keeps the colours it is given: given again when the look switches.
    const CDarkPalette& pal = CDarkPalette::Get();
    CListCtrl::SetBkColor(pal.Shown(m_clrBk));
    CListCtrl::SetTextBkColor(pal.Shown(m_clrBk));
    CListCtrl::SetTextColor(pal.TextOn(m_clrText, m_clrBk));
}

void CColorListCtrl::SkinHeader()
{
    if (m_header.m_hWnd)
        return;
    HWND hHeader = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, LVM_GETHEADER, 0, 0));
    if (hHeader && m_header.SubclassWindow(hHeader))
        m_header.SetColors(CDarkPalette::Header, CDarkPalette::Text);
}

LRESULT CColorListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = CListCtrl::WindowProc(message, wParam, lParam);
    if (message == LVM_INSERTCOLUMNW || message == WM_STYLECHANGED || message == LVM_SETVIEW)
        SkinHeader();
    if (message == WM_SYSCOLORCHANGE)
        ApplyColours();
    if (message == WM_SETFOCUS) {
        // The focus came to the list: a reader wants the row it is on (the list view may have
        // moved its focus row before it had the focus).
        const int nFocused = GetNextItem(-1, LVNI_FOCUSED);
        if (nFocused >= 0)
            CKitAccessible::Notify(m_hWnd, EVENT_OBJECT_FOCUS, nFocused + 1);
    }
    return lResult;
}

BOOL CColorListCtrl::SetBkColor(COLORREF clr)
{
    m_clrBk = clr;
    if (!m_hWnd)
        return TRUE;  // applied when the window is attached
    BOOL b = CListCtrl::SetBkColor(CDarkPalette::Get().Shown(clr));
    CListCtrl::SetTextBkColor(CDarkPalette::Get().Shown(clr));
    if (IsWindowVisible())  // else painted whole when it appears
        Invalidate(TRUE);
    return b;
}

BOOL CColorListCtrl::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    if (!m_hWnd)
        return TRUE;
    BOOL b = CListCtrl::SetTextColor(CDarkPalette::Get().TextOn(clr, m_clrBk));
    if (IsWindowVisible())
        Invalidate(FALSE);
    return b;
}

void CColorListCtrl::SetSelectionColor(COLORREF clr)
{
    m_clrSelection = clr;
    if (m_hWnd && IsWindowVisible())
        Invalidate(FALSE);
}

void CColorListCtrl::SetHeaderColors(COLORREF clrBk, COLORREF clrText)
{
    SkinHeader();
    if (m_header.m_hWnd)
        m_header.SetColors(clrBk, clrText);
}

void CColorListCtrl::OnNcPaint()
{
    Default();
    // The client edge in the look's colours instead of the system's light 3-D frame.
    CDarkPalette::Get().FieldFrame(m_hWnd, CDarkPalette::Blend(m_clrBk, CDarkPalette::Black, 30));
}

BOOL CColorListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The list's own colours first; a parent that handles NM_CUSTOMDRAW itself (row colours) then
    // sees the notification too and its answer is the one the list gets.
    const BOOL bParentToo = ParentDrawsToo();
    auto* pCD = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    switch (pCD->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        return !bParentToo;
    case CDDS_ITEMPREPAINT: {
        int nItem = static_cast<int>(pCD->nmcd.dwItemSpec);
        bool bSelected = (GetItemState(nItem, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        if (bSelected)  // our selection colour replaces the system's highlight
            pCD->nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
        const CDarkPalette& pal = CDarkPalette::Get();
        const COLORREF clrRow = bSelected ? m_clrSelection : m_clrBk;
        pCD->clrTextBk = pal.Shown(clrRow);
        pCD->clrText = pal.TextOn(IsWindowEnabled() ? m_clrText : CDarkPalette::DisabledText, clrRow);
        *pResult = CDRF_NEWFONT;
        return !bParentToo;
    }
    default:
        *pResult = CDRF_DODEFAULT;
        return !bParentToo;
    }
}

BOOL CColorListCtrl::ParentDrawsToo() const
{
    HWND hParent = ::GetParent(m_hWnd);
    // A viewport holding the list passes its notifications on to the dialog it sits in.
    if (CListViewport::FromList(m_hWnd))
        hParent = ::GetParent(hParent);
    CWnd* pParent = CWnd::FromHandlePermanent(hParent);
    return pParent && pParent->FindMessageEntry(WM_NOTIFY, NM_CUSTOMDRAW, static_cast<UINT>(GetDlgCtrlID())) != nullptr;
}
