#include "CMultiModeButton.h"
#include "CDpiScale.h"
#include "CDarkPalette.h"
#include "CKitAccessible.h"
#include <algorithm>

IMPLEMENT_DYNAMIC(CMultiModeButton, CButton)

BEGIN_MESSAGE_MAP(CMultiModeButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CMultiModeButton::OnClicked)
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(BM_GETCHECK, &CMultiModeButton::OnGetCheck)
    ON_MESSAGE(BM_SETCHECK, &CMultiModeButton::OnSetCheck)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_GETOBJECT, &CMultiModeButton::OnGetObject)
END_MESSAGE_MAP()

CMultiModeButton::CMultiModeButton() : m_clrBk(CDarkPalette::Button), m_clrText(CDarkPalette::Text) {}

// MFC calls this before its own window procedure is in place, so BM_GETCHECK still reaches the
// native button and not OnGetCheck, which would answer with the unset field. The state must be
// read before ModifyStyle removes the check type; an indeterminate state (2) is kept as ticked.
void CMultiModeButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    DWORD dwType = GetStyle() & BS_TYPEMASK;
    if (dwType == BS_CHECKBOX || dwType == BS_AUTOCHECKBOX || dwType == BS_3STATE || dwType == BS_AUTO3STATE) {
        m_nType = TypeCheck;
        m_nCheck = static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0)) ? 1 : 0;
    }
    // Owner-drawn buttons keep no check state and paint only through DrawItem.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

// A button not on the screen is painted whole when it appears: nothing to ask for before.
void CMultiModeButton::Redraw()
{
    // The setters may run before the window exists; the new value is then just stored and used at
    // the first paint.
    if (m_hWnd && IsWindowVisible())
        Invalidate(FALSE);
}

void CMultiModeButton::setBKColor(COLORREF clr) { m_clrBk = clr; Redraw(); }
void CMultiModeButton::setTextColor(COLORREF clr) { m_clrText = clr; Redraw(); }
void CMultiModeButton::set3DLookOffset(int nOffset) { m_n3DOffset = nOffset < 0 ? 0 : nOffset; Redraw(); }
void CMultiModeButton::setType(int nType) { m_nType = nType; Redraw(); }
void CMultiModeButton::setTextStyle(int nStyle) { m_nTextStyle = nStyle; Redraw(); }
void CMultiModeButton::setCheck(int nCheck)
{
    const int nOld = m_nCheck;
    m_nCheck = nCheck ? 1 : 0;
    Redraw();
    if (m_nCheck != nOld && m_hWnd)
        CKitAccessible::Notify(m_hWnd, EVENT_OBJECT_STATECHANGE);
}

LRESULT CMultiModeButton::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    const CKitAccessible::Kind kind = m_nType == TypeCheck ? CKitAccessible::CheckButton : CKitAccessible::PushButton;
    return CKitAccessible::Answer(m_hWnd, kind, wParam, lParam, lResult) ? lResult : Default();
}

BOOL CMultiModeButton::setBitmapId(UINT nID, COLORREF clrTransparent)
{
    // The old bitmap has to go first, since a CBitmap can hold only one handle. If loading then
    // fails, the button is left with no bitmap, not with the previous one.
    m_bitmap.DeleteObject();
    m_clrTransparent = clrTransparent;
    BOOL bLoaded = m_bitmap.LoadBitmap(nID);
    Redraw();
    return bLoaded;
}

BOOL CMultiModeButton::OnClicked()
{
    // The toggle comes before the parent's handler, so check() read there gives the new state.
    if (m_nType == TypeCheck)
        setCheck(!m_nCheck);
    return FALSE;  // the parent sees BN_CLICKED too
}

void CMultiModeButton::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // An owner-drawn button turns a quick second click into BN_DOUBLECLICKED; treat it as a press
    // so that every click toggles and clicks.
    DefWindowProc(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

LRESULT CMultiModeButton::OnGetCheck(WPARAM, LPARAM) { return m_nCheck ? BST_CHECKED : BST_UNCHECKED; }

LRESULT CMultiModeButton::OnSetCheck(WPARAM wParam, LPARAM)
{
    setCheck(wParam == BST_CHECKED ? 1 : 0);
    return 0;
}

BOOL CMultiModeButton::OnEraseBkgnd(CDC*) { return TRUE; }  // DrawItem paints every pixel

void CMultiModeButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC dc;
    dc.Attach(lpDIS->hDC);
    int nSaved = dc.SaveDC();
    // A button that was given no font answers null, and the DC's current font is used.
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (hFont)
        dc.SelectObject(hFont);
    dc.SetBkMode(TRANSPARENT);
    CRect rc(lpDIS->rcItem);
    if (m_nType == TypeCheck)
        DrawCheck(dc, rc, lpDIS->itemState);
    else
        DrawPush(dc, rc, lpDIS->itemState);
    // Restoring takes the button's font out of the DC again; detaching keeps the CDC destructor
    // from deleting a DC that belongs to the caller.
    dc.RestoreDC(nSaved);
    dc.Detach();
}

namespace {
// High contrast draws a picture as one colour: its shape (every pixel but the transparent ones) in
// the colour of the text beside it. The button pictures are a few hundred pixels.
void DrawShape(HDC hdc, int x, int y, HDC hdcPicture, const BITMAP& bm, COLORREF clrKey, COLORREF clr)
{
    for (int py = 0; py < bm.bmHeight; ++py)
        for (int px = 0; px < bm.bmWidth; ++px)
            if (::GetPixel(hdcPicture, px, py) != clrKey)
                ::SetPixel(hdc, x + px, y + py, clr);
}
}

void CMultiModeButton::DrawPush(CDC& dc, CRect rc, UINT nState)
{
    CDarkPalette& pal = CDarkPalette::Get();
    const bool bDisabled = (nState & ODS_DISABLED) != 0;
    const bool bPressed = (nState & ODS_SELECTED) != 0;
    COLORREF clrFace = bDisabled ? CDarkPalette::Blend(m_clrBk, CDarkPalette::Window, 40)
                                 : bPressed ? CDarkPalette::Tint(m_clrBk, CDarkPalette::Black, 20) : m_clrBk;
    pal.Fill(dc, rc, clrFace);
    // Raised edge: light top-left, dark bottom-right; sunk while pressed.
    COLORREF clrLight = CDarkPalette::Blend(clrFace, CDarkPalette::White, 25);
    COLORREF clrDark = CDarkPalette::Blend(clrFace, CDarkPalette::Black, 45);
    for (int i = 0; i < m_n3DOffset; ++i) {
        CRect e(rc.left + i, rc.top + i, rc.right - i, rc.bottom - i);
        dc.Draw3dRect(&e, pal.Shown(bPressed ? clrDark : clrLight), pal.Shown(bPressed ? clrLight : clrDark));
    }
    if (m_n3DOffset == 0)
        pal.Frame(dc, rc, CDarkPalette::Blend(clrFace, bPressed ? CDarkPalette::Black : CDarkPalette::White, 15));
    CRect content = rc;
    content.DeflateRect(m_n3DOffset + 2, m_n3DOffset + 1);
    if (bPressed)
        content.OffsetRect(m_n3DOffset > 0 ? m_n3DOffset : 1, m_n3DOffset > 0 ? m_n3DOffset : 1);

    CString strText;
    GetWindowText(strText);
    BITMAP bm = {};
    const bool bBitmap = m_bitmap.m_hObject && m_bitmap.GetBitmap(&bm);
    int nTextWidth = strText.IsEmpty() ? 0 : dc.GetTextExtent(strText).cx;
    if (bBitmap) {
        // The bitmap alone is centred; with text it sits left of the text, the pair centred.
        int nGap = strText.IsEmpty() ? 0 : 4;
        int nTotal = bm.bmWidth + nGap + nTextWidth;
        int x = m_nTextStyle == TextLeft ? content.left : content.left + (content.Width() - nTotal) / 2;
        int y = content.top + (content.Height() - bm.bmHeight) / 2;
        CDC mem;
        if (mem.CreateCompatibleDC(&dc)) {
            CDCSelect sel(mem, m_bitmap);
            if (pal.IsHighContrast())
                DrawShape(dc, x, y, mem, bm, m_clrTransparent, pal.TextOn(bDisabled ? CDarkPalette::DisabledText : m_clrText, clrFace));
            else
                ::TransparentBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, bm.bmWidth, bm.bmHeight, m_clrTransparent);
        }
        if (bDisabled && !pal.IsHighContrast()) {
            // Dim the picture toward the face colour.
            CDC tint;
            CBitmap one;
            if (tint.CreateCompatibleDC(&dc) && one.CreateCompatibleBitmap(&dc, 1, 1)) {
                CDCSelect sel(tint, one);
                ::SetPixel(tint, 0, 0, pal.Shown(clrFace));
                BLENDFUNCTION bf = {AC_SRC_OVER, 0, 150, 0};
                ::AlphaBlend(dc, x, y, bm.bmWidth, bm.bmHeight, tint, 0, 0, 1, 1, bf);
            }
        }
        content.left = x + bm.bmWidth + nGap;
        if (strText.IsEmpty())
            return;
    }
    dc.SetTextColor(pal.TextOn(bDisabled ? CDarkPalette::DisabledText : m_clrText, clrFace));
    UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    nFormat |= (bBitmap || m_nTextStyle == TextLeft) ? DT_LEFT : DT_CENTER;
    if (m_nTextStyle == TextLeft && !bBitmap)
        content.left += 4;
    dc.DrawText(strText, &content, nFormat);
    if ((nState & ODS_FOCUS) && !(nState & ODS_NOFOCUSRECT)) {
        CRect f = rc;
        f.DeflateRect(m_n3DOffset + 1, m_n3DOffset + 1);
        pal.Frame(dc, f, CDarkPalette::Blend(clrFace, CDarkPalette::White, 45));
    }
}

void CMultiModeButton::DrawCheck(CDC& dc, CRect rc, UINT nState)
{
    CDarkPalette& pal = CDarkPalette::Get();
    const bool bDisabled = (nState & ODS_DISABLED) != 0;
    TEXTMETRICW tm = {};
    dc.GetTextMetrics(&tm);
    // The square follows the text, within limits in pixels of a 96 DPI screen scaled to the DC's.
    const CDpiScale dpi(dc.GetDeviceCaps(LOGPIXELSY));
    int nBox = tm.tmHeight > 0 ? tm.tmHeight - 2 : dpi.Scale(13);
    if (nBox > dpi.Scale(15)) nBox = dpi.Scale(15);
    if (nBox < dpi.Scale(11)) nBox = dpi.Scale(11);
    if (nBox > rc.Height()) nBox = rc.Height();
    CRect box(rc.left + 1, rc.top + (rc.Height() - nBox) / 2, rc.left + 1 + nBox, rc.top + (rc.Height() - nBox) / 2 + nBox);
    // The line of text, where DT_VCENTER puts it.
    const int nLine = tm.tmHeight > 0 && tm.tmHeight < rc.Height() ? tm.tmHeight : rc.Height();
    const int nLineTop = rc.top + rc.Height() / 2 - nLine / 2;
    // Only the band of the box and the text (with the focus frame around it) is the check box's:
    // above and below it, the window may lie over a neighbour's drawing, such as a group's frame.
    CRect band(rc.left, std::min<LONG>(box.top, nLineTop - 1), rc.right, std::max<LONG>(box.bottom, nLineTop + nLine + 1));
    band.IntersectRect(&band, &rc);
    pal.Fill(dc, band, m_clrBk);
    pal.CheckBox(dc, box, m_nCheck != 0, !bDisabled);

    CString strText;
    GetWindowText(strText);
    CRect text(box.right + dpi.Scale(5), rc.top, rc.right, rc.bottom);
    dc.SetTextColor(pal.TextOn(bDisabled ? CDarkPalette::DisabledText : m_clrText, m_clrBk));
    UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (m_nTextStyle == TextLeft ? DT_LEFT : DT_CENTER);
    dc.DrawText(strText, &text, nFormat);
    if ((nState & ODS_FOCUS) && !(nState & ODS_NOFOCUSRECT)) {
        CRect f(text.left, nLineTop, text.right, nLineTop + nLine);
        CRect calc = text;
        dc.DrawText(strText, &calc, nFormat | DT_CALCRECT);
        if (m_nTextStyle == TextLeft)
            f.right = f.left + calc.Width() + 2;
        // Around the line of text, inside the band.
        f.left -= 1;
        f.top -= 1;
        f.bottom += 1;
        CRect framed = f;
        f.IntersectRect(&framed, &band);
        pal.Frame(dc, f, CDarkPalette::Border);
    }
}
