#include "CDlgFontSetting.h"
#include "CDpiScale.h"
#include "CKitAccessibleHook.h"
#include "DovarozMessages.h"

IMPLEMENT_DYNAMIC(CDlgFontSetting, CFontDialog)

BEGIN_MESSAGE_MAP(CDlgFontSetting, CFontDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgFontSetting::CDlgFontSetting(LPLOGFONTW lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CFontDialog(lplfInitial, dwFlags, pdcPrinter, pParentWnd), m_registration(WM_SET_DICOM_FONT_HWND)
{
}
CDlgFontSetting::~CDlgFontSetting() = default;

INT_PTR CDlgFontSetting::DoModal()
{
    // The system turns a pixel height into points with the screen's DPI: scaled first, the size
    // shown, the sample and the points chosen are the same on every screen; at 96 DPI nothing moves.
    const CDpiScale dpi = CDpiScale::ForWindow(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
    const LONG nHeight96 = m_lf.lfHeight;
    m_lf.lfHeight = dpi.Scale(nHeight96);
    const INT_PTR nResult = CFontDialog::DoModal();
    m_lf.lfHeight = nResult == IDOK ? dpi.Unscale(m_lf.lfHeight) : nHeight96;
    return nResult;
}

BOOL CDlgFontSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    CKitAccessibleHook::AttachChildren(m_hWnd);  // the system dialog's buttons and lists named for a reader
    m_registration.Register(m_hWnd);
    return TRUE;
}

void CDlgFontSetting::OnDestroy()
{
    CFontDialog::OnDestroy();
    m_registration.Unregister();
}
