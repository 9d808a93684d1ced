/*
 * Tells the owner which window is the open colour picker: the handle goes out once the dialog is
 * initialised, and zero follows on destruction so that no stale handle is kept.
 */
#include "CDlgColorSetting.h"
#include "DovarozMessages.h"

IMPLEMENT_DYNAMIC(CDlgColorSetting, CColorDialog)

BEGIN_MESSAGE_MAP(CDlgColorSetting, CColorDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgColorSetting::CDlgColorSetting(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CColorDialog(clrInit, dwFlags, pParentWnd)
{
}
CDlgColorSetting::~CDlgColorSetting() = default;

BOOL CDlgColorSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The parent the system reports is the owner: the main dialog.
    ::SendMessageW(::GetParent(m_hWnd), WM_SET_DICOM_COLOR_HWND, reinterpret_cast<WPARAM>(m_hWnd), 0);
    return TRUE;
}

void CDlgColorSetting::OnDestroy()
{
    // The handle outlives this call, until WM_NCDESTROY, so GetParent still works below.
    CColorDialog::OnDestroy();
    ::SendMessageW(::GetParent(m_hWnd), WM_SET_DICOM_COLOR_HWND, 0, 0);
}
