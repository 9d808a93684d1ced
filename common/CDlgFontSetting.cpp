#include "CDlgFontSetting.h"
#include "DovarozMessages.h"

IMPLEMENT_DYNAMIC(CDlgFontSetting, CFontDialog)

BEGIN_MESSAGE_MAP(CDlgFontSetting, CFontDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgFontSetting::CDlgFontSetting(LPLOGFONTW lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CFontDialog(lplfInitial, dwFlags, pdcPrinter, pParentWnd)
{
}
CDlgFontSetting::~CDlgFontSetting() = default;

BOOL CDlgFontSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The parent the system reports is the owner: the main dialog.
    ::SendMessageW(::GetParent(m_hWnd), WM_SET_DICOM_FONT_HWND, reinterpret_cast<WPARAM>(m_hWnd), 0);
    return TRUE;
}

void CDlgFontSetting::OnDestroy()
{
    CFontDialog::OnDestroy();
    ::SendMessageW(::GetParent(m_hWnd), WM_SET_DICOM_FONT_HWND, 0, 0);
}
