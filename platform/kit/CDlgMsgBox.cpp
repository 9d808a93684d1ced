/*
 * Builds every message box from one dialog template holding an icon, a text and four buttons, and
 * hides what the style does not ask for. SetMsgPara has to come before DoModal, because
 * OnInitDialog reads the stored text, style and caption once. OnInitDialog attaches the controls,
 * picks the button set and the icon, and hands both to Layout, which derives the window's size
 * from the measured text. Each button handler then ends the dialog with its answer. The default
 * caption is shared by the whole process behind a lock and is copied into a box when SetMsgPara
 * runs.
 */
#include "CDlgMsgBox.h"
#include "CDpiScale.h"
#include "CDarkPalette.h"
#include "KitResource.h"

IMPLEMENT_DYNAMIC(CDlgMsgBox, CGnomeDialog)

BEGIN_MESSAGE_MAP(CDlgMsgBox, CGnomeDialog)
    ON_COMMAND(IDYES, &CDlgMsgBox::OnYes)
    ON_COMMAND(IDNO, &CDlgMsgBox::OnNo)
END_MESSAGE_MAP()

namespace {
// The index is shared with m_buttons: m_buttons[i] is attached to kButtonIds[i], so both must keep
// the same order.
const int kButtonIds[4] = {IDOK, IDYES, IDNO, IDCANCEL};

// Buttons of each button type, in the order shown.
struct ButtonSet { UINT nType; int nCount; int ids[3]; };
// The first entry is also the fallback of OnInitDialog. Only the first nCount ids of an entry are
// read.
const ButtonSet kButtonSets[] = {
    {MB_OK, 1, {IDOK}},
    {MB_OKCANCEL, 2, {IDOK, IDCANCEL}},
    {MB_YESNOCANCEL, 3, {IDYES, IDNO, IDCANCEL}},
    {MB_YESNO, 2, {IDYES, IDNO}},
};

// The icon codes are values of one field and not separate flags (0x30 contains the bits of 0x10
// and 0x20), so the field is masked and compared whole. Style 0x34 gives 0x30, the exclamation
// icon.
LPCWSTR IconOf(UINT nStyle)
{
    switch (nStyle & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// The caption of boxes given none; set once by the program, read on each box's thread.
SRWLOCK g_captionLock = SRWLOCK_INIT;
// Returns a reference to the shared string, so a caller holds g_captionLock for as long as it uses
// it.
CString& DefaultCaption()
{
    static CString s_strCaption;
    return s_strCaption;
}

// Pixel measures of the layout on a 96 DPI screen, scaled to the box's DPI.
const int kMargin = 16, kIconSize = 32, kIconGap = 14, kButtonW = 84, kButtonH = 28, kButtonGap = 10;
const int kMaxTextWidth = 440, kMinClientWidth = 240;
}

CDlgMsgBox::CDlgMsgBox(CWnd* pParentWnd) : CGnomeDialog(DODOVE_MSGBOX_TEMPLATE, pParentWnd)
{
    // The base constructor has already set its own colour, so this assignment has to follow it.
    m_clrBk = CDarkPalette::Panel;
}

void CDlgMsgBox::SetMsgPara(LPCWSTR lpszText, UINT nStyle, LPCWSTR lpszCaption)
{
    m_strText = lpszText ? lpszText : L"";
    m_nStyle = nStyle;
    m_strCaption = lpszCaption && *lpszCaption ? CString(lpszCaption) : GetDefaultCaption();
}

void CDlgMsgBox::SetDefaultCaption(LPCWSTR lpszCaption)
{
    AcquireSRWLockExclusive(&g_captionLock);
    DefaultCaption() = lpszCaption ? lpszCaption : L"";
    ReleaseSRWLockExclusive(&g_captionLock);
}

CString CDlgMsgBox::GetDefaultCaption()
{
    AcquireSRWLockShared(&g_captionLock);
    // Copied under the lock, so the caller's string is unaffected by a later SetDefaultCaption.
    CString strCaption = DefaultCaption();
    ReleaseSRWLockShared(&g_captionLock);
    return strCaption;
}

BOOL CDlgMsgBox::OnInitDialog()
{
    CGnomeDialog::OnInitDialog();
    m_icon.SubclassDlgItem(IDC_DODOVE_MSGBOX_ICON, this);
    m_text.SubclassDlgItem(IDC_DODOVE_MSGBOX_TEXT, this);
    for (int i = 0; i < 4; ++i) {
        // A button that cannot be attached keeps a null m_hWnd, by which Layout passes over it.
        if (!m_buttons[i].SubclassDlgItem(kButtonIds[i], this))
            continue;
        m_buttons[i].setBKColor(CDarkPalette::Button);
        m_buttons[i].setTextColor(CDarkPalette::Text);
    }
    SetWindowText(m_strCaption);
    m_text.SetWindowText(m_strText);

    // Starting at the OK set makes it the answer for a type without an entry, such as 2.
    const ButtonSet* pSet = &kButtonSets[0];
    for (const ButtonSet& s : kButtonSets)
        if (s.nType == (m_nStyle & MB_TYPEMASK))
            pSet = &s;
    m_bHasCancel = false;
    for (int i = 0; i < pSet->nCount; ++i)
        m_bHasCancel = m_bHasCancel || pSet->ids[i] == IDCANCEL;

    bool bIcon = false;
    if (LPCWSTR idIcon = IconOf(m_nStyle)) {
        HICON hIcon = ::LoadIconW(nullptr, idIcon);  // shared system icon: never destroyed
        if (hIcon) {
            m_icon.SetIcon(hIcon);
            bIcon = true;
        }
    }
    Layout(pSet->ids, pSet->nCount, bIcon);

    // Enter answers with the first button, which also has the focus.
    SetDefID(pSet->ids[0]);
    if (CWnd* pFirst = GetDlgItem(pSet->ids[0]))
        pFirst->SetFocus();
    return FALSE;  // focus set here
}

// At 96 DPI, a 300 by 40 text with an icon and two buttons puts the text at x 62 (16 + 32 + 14)
// and makes the client area 380 wide (62 + 302 + 16). The button row is 178 wide and starts at x
// 101; it lies at y 74, and the client height is 116.
void CDlgMsgBox::Layout(const int* pButtons, int nButtons, bool bIcon)
{
    const CDpiScale dpi = CDpiScale::ForWindow(m_hWnd);
    const int nMargin = dpi.Scale(kMargin), nIconSize = dpi.Scale(kIconSize), nIconGap = dpi.Scale(kIconGap);
    const int nButtonW = dpi.Scale(kButtonW), nButtonH = dpi.Scale(kButtonH), nButtonGap = dpi.Scale(kButtonGap);
    // Text size in the dialog's font, wrapped at kMaxTextWidth.
    CRect rcText(0, 0, dpi.Scale(kMaxTextWidth), 0);
    {
        CClientDC dc(&m_text);
        CDCSelect font(dc.m_hDC, CDarkPalette::TextFont(m_text.m_hWnd));
        // DT_CALCRECT only measures and draws nothing; DT_NOPREFIX keeps an ampersand in the text
        // as a character.
        dc.DrawText(m_strText, &rcText, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    }
    int nTextW = rcText.Width() + 2;
    int nTextH = rcText.Height();
    int nTop = nMargin;
    // The taller of icon and text sets the body height and the other is centred in it: a 16 pixel
    // line beside a 32 pixel icon moves down by 8.
    int nBodyH = bIcon && nTextH < nIconSize ? nIconSize : nTextH;
    int nTextX = nMargin + (bIcon ? nIconSize + nIconGap : 0);
    int nRowW = nButtons * nButtonW + (nButtons - 1) * nButtonGap;
    int nClientW = nTextX + nTextW + nMargin;
    if (nClientW < nRowW + 2 * nMargin) nClientW = nRowW + 2 * nMargin;
    if (nClientW < dpi.Scale(kMinClientWidth)) nClientW = dpi.Scale(kMinClientWidth);
    int nButtonY = nTop + nBodyH + dpi.Scale(18);
    int nClientH = nButtonY + nButtonH + nMargin - dpi.Scale(2);

    m_icon.ShowWindow(bIcon ? SW_SHOWNA : SW_HIDE);
    if (bIcon)
        m_icon.SetWindowPos(nullptr, nMargin, nTop + (nBodyH - nIconSize) / 2, nIconSize, nIconSize, SWP_NOZORDER | SWP_NOACTIVATE);
    m_text.SetWindowPos(nullptr, nTextX, nTop + (nBodyH - nTextH) / 2, nTextW, nTextH, SWP_NOZORDER | SWP_NOACTIVATE);

    int x = (nClientW - nRowW) / 2;
    for (int i = 0; i < 4; ++i) {
        if (!m_buttons[i].m_hWnd)
            continue;
        // The button's place in the shown order, which differs from its index here: in a Yes and
        // No box, Yes has index 1 and slot 0.
        int nSlot = -1;
        for (int k = 0; k < nButtons; ++k)
            if (pButtons[k] == kButtonIds[i])
                nSlot = k;
        if (nSlot < 0) {
            m_buttons[i].ShowWindow(SW_HIDE);
            // Hiding alone is not enough: a hidden button can still be reached by its mnemonic
            // key.
            m_buttons[i].EnableWindow(FALSE);
            continue;
        }
        m_buttons[i].SetWindowPos(nullptr, x + nSlot * (nButtonW + nButtonGap), nButtonY, nButtonW, nButtonH,
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    // Tab order follows the shown order.
    for (int k = nButtons - 1; k >= 0; --k)
        if (CWnd* p = GetDlgItem(pButtons[k]))
            ::SetWindowPos(*p, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // The sizes so far are those of the client area; the caption and frame are added before the
    // window is resized.
    CRect rcWindow(0, 0, nClientW, nClientH);
    ::AdjustWindowRectEx(&rcWindow, CWnd::GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, rcWindow.Width(), rcWindow.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centring depends on the final size, so it comes last.
    CenterWindow();
}

void CDlgMsgBox::OnOK() { EndDialog(IDOK); }

void CDlgMsgBox::OnCancel()
{
    // Escape and the close box: a box with only OK answers OK, as the system's message box does.
    EndDialog(!m_bHasCancel && (m_nStyle & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL);
}

void CDlgMsgBox::OnYes() { EndDialog(IDYES); }
void CDlgMsgBox::OnNo() { EndDialog(IDNO); }
