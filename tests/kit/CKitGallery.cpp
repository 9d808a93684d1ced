/*
 * Builds a dialog that shows one of each custom control at fixed pixel positions with fixed
 * contents, and counts clicks on two of them. Open creates the window, which runs OnInitDialog;
 * there the base class's data exchange must attach the members to their controls before anything
 * is sized, coloured or filled. After that the message handlers colour one edit, count clicks and
 * pass on one list's custom drawing. RectOf gives a control's place in the same client coordinates
 * that the layout uses.
 */
#include "CKitGallery.h"
#include "CDarkPalette.h"
#include "COverlayEditor.h"
#include "KitTestIds.h"

BEGIN_MESSAGE_MAP(CKitGallery, CGnomeDialog)
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_G_CHECK1, &CKitGallery::OnCheck1)
    ON_BN_CLICKED(IDC_G_BUTTON, &CKitGallery::OnButton)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_G_COLORLIST, &CKitGallery::OnCustomDrawCorner)
END_MESSAGE_MAP()

CKitGallery::CKitGallery(CWnd* pParent) : CGnomeDialog(IDD_KIT_GALLERY, pParent), m_tab(0) {}

// Modeless: Create has already run OnInitDialog when it returns, so the controls are set up before
// the window is shown. UpdateWindow then paints the pending area at once instead of waiting for
// the message loop. On failure nothing is shown.
BOOL CKitGallery::Open()
{
    if (!Create(IDD_KIT_GALLERY, nullptr))
        return FALSE;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

CRect CKitGallery::RectOf(const CWnd& child) const
{
    CRect rc;
    child.GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc;
}

// The first exchange subclasses the template's controls into the members; before it they have no
// window, and calls on them would fail.
void CKitGallery::DoDataExchange(CDataExchange* pDX)
{
    CGnomeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_G_GROUP, m_group);
    DDX_Control(pDX, IDC_G_EDIT, m_edit);
    DDX_Control(pDX, IDC_G_BANDEDIT, m_editBand);
    DDX_Control(pDX, IDC_G_BUTTON, m_button);
    DDX_Control(pDX, IDC_G_BITMAPBUTTON, m_bitmapButton);
    DDX_Control(pDX, IDC_G_CHECK1, m_check1);
    DDX_Control(pDX, IDC_G_CHECK2, m_check2);
    DDX_Control(pDX, IDC_G_TAB, m_tab);
    DDX_Control(pDX, IDC_G_SORTLIST, m_listAvailable);
    DDX_Control(pDX, IDC_G_COLORLIST, m_listCorner);
    DDX_Control(pDX, IDC_G_COMBO, m_combo);
    DDX_Control(pDX, IDC_G_COMBO_OFF, m_comboOff);
    DDX_Control(pDX, IDC_G_SLIDER, m_slider);
    DDX_Control(pDX, IDC_G_CHECKLIST, m_checkList);
}

BOOL CKitGallery::OnInitDialog()
{
    CGnomeDialog::OnInitDialog();
    SetDlgBKColor(CDarkPalette::Panel);
    // The constants are the client size. AdjustWindowRectEx moves the left and top below zero to
    // make room for the frame, so the width and height are taken, not the right and bottom.
    CRect rcWindow(0, 0, kClientWidth, kClientHeight);
    ::AdjustWindowRectEx(&rcWindow, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 20, 20, rcWindow.Width(), rcWindow.Height(), SWP_NOZORDER | SWP_NOACTIVATE);

    m_group.MoveWindow(10, 10, 300, 64);
    LOGFONTW lf = {};
    lf.lfHeight = 100;  // tenths of a point, as the module gives it
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcscpy(lf.lfFaceName, L"Microsoft Sans Serif");
    m_group.SetFont(&lf);
    GetDlgItem(IDC_G_LABEL)->MoveWindow(20, 38, 100, 20);
    m_edit.MoveWindow(130, 36, 70, 24);
    m_edit.SetRange(1, 60);
    m_edit.SetWindowText(L"5");
    m_editBand.MoveWindow(215, 36, 70, 24);
    m_editBand.SetWindowText(L"30");

    m_button.MoveWindow(330, 16, 75, 30);
    m_bitmapButton.MoveWindow(415, 16, 30, 30);
    for (CMultiModeButton* p : {&m_button, &m_bitmapButton}) {
        p->setTextColor(CDarkPalette::Text);
        p->setBKColor(CDarkPalette::Button);
    }
    m_bBitmapLoaded = m_bitmapButton.setBitmapId(IDB_KIT_ARROW, 0xFF00FF);
    m_bitmapButton.set3DLookOffset(0);

    m_check1.MoveWindow(330, 56, 120, 22);
    m_check2.MoveWindow(460, 56, 120, 22);
    for (CMultiModeButton* p : {&m_check1, &m_check2}) {
        p->setTextColor(CDarkPalette::Text);
        p->setTextStyle(1);
        p->setType(9);
        p->setBKColor(CDarkPalette::Panel);
    }
    m_check2.SetCheck(BST_CHECKED);

    m_tab.MoveWindow(10, 86, 300, 62);
    m_tab.InsertItem(0, L"  影 像 设 置  ");
    m_tab.InsertItem(1, L"  心 电 设 置  ");
    m_tab.SetCurSel(0);
    m_tab.SetBkgndColor(CDarkPalette::Window);
    m_tab.EnableDraw(2);
    m_tab.EnableCustomLook(0x28283B, 0x13);

    m_listAvailable.MoveWindow(10, 160, 200, 160);
    m_listAvailable.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    m_listAvailable.SetBkColor(CDarkPalette::List);
    CRect rcList;
    m_listAvailable.GetClientRect(&rcList);
    CString strHeading;
    // Measured after the move and while the list has no rows, so a vertical scroll bar that the
    // rows might bring is not taken off.
    m_nHeadingWidth = rcList.Width();
    // The heading text and its width travel in one string: a width of 196 gives "可用病人信息,196;".
    strHeading.Format(L"可用病人信息,%d;", m_nHeadingWidth);
    m_listAvailable.SetHeadings(strHeading);
    for (int i = 0; i < kAvailableItems; ++i) {
        CString s;
        s.Format(L"病人属性 %02d", i);
        int n = m_listAvailable.AddItem(s);
        // The data goes to the index AddItem returned, not to i, so it stays with its text
        // wherever the row lands: "病人属性 10" carries 0x0010000A.
        m_listAvailable.SetItemData(n, 0x00100000u + static_cast<DWORD_PTR>(i));
    }

    m_listCorner.MoveWindow(220, 160, 150, 160);
    m_listCorner.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    m_listCorner.SetBkColor(CDarkPalette::List);
    m_listCorner.InsertColumn(0, L"左上角", LVCFMT_LEFT, 140);
    m_listCorner.InsertItem(0, L"Patient's Name");
    m_listCorner.InsertItem(1, L"Patient ID");
    m_listCorner.InsertItem(2, L"空行");

    // A drop-down combo's height includes its open list, so 200 here does not make the closed box
    // cover the one 32 pixels below.
    m_combo.MoveWindow(390, 90, 140, 200);
    m_comboOff.MoveWindow(390, 122, 140, 200);
    for (CColorCombo* p : {&m_combo, &m_comboOff}) {
        for (LPCWSTR s : {L"12x1", L"6x2", L"3x4+1"})
            p->AddString(s);
        p->SetCurSel(0);
        p->SetBKColor(CDarkPalette::Edit);
        p->SetButtonColor(CDarkPalette::Button);
        p->SetTextColor(CDarkPalette::Text);
    }

    m_slider.MoveWindow(390, 160, 200, 30);
    m_slider.SetRange(0, 100);
    m_slider.SetPos(40);

    m_checkList.MoveWindow(390, 200, 200, 120);
    for (LPCWSTR s : {L"CT", L"MR", L"CR", L"DX", L"US", L"XA", L"NM", L"PT", L"MG", L"RF"})
        m_checkList.AddString(s);
    // Index 1 is MR in the order added; a list box that sorts would have CT there.
    m_checkList.SetCheck(1, 1);

    m_skinAvailable.SkinWindow(&m_listAvailable, nullptr);
    m_skinCheckList.SkinWindow(&m_checkList, nullptr);
    return TRUE;
}

// The base class answers first, and its brush stands for every control but the band edit. Handles
// are compared because MFC may pass a temporary CWnd for a window.
HBRUSH CKitGallery::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CGnomeDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->m_hWnd == m_editBand.m_hWnd) {
        // The main dialog's band edits, as the module colours them.
        pDC->SetTextColor(CDarkPalette::Text);
        // Colours the background behind the characters; the brush fills the rest of the edit. Both
        // need the same colour, or the text would sit in a box of another shade.
        pDC->SetBkColor(CDarkPalette::EditBand);
        return CDarkPalette::Get().Brush(CDarkPalette::EditBand);
    }
    return hbr;
}

void CKitGallery::OnCheck1() { ++m_nClicks1; }
void CKitGallery::OnButton() { ++m_nButtonClicks; }

// The shared drawing code writes the answer to pResult itself, so nothing is set here.
void CKitGallery::OnCustomDrawCorner(NMHDR* pNMHDR, LRESULT* pResult)
{
    COverlayEditor::OnCustomDraw(pNMHDR, pResult, true);
}
