/*
 * Opens the system colour picker and keeps the owner window informed of its handle: OnInitDialog
 * registers the window once it exists, and OnDestroy withdraws it, so the owner does not hold a
 * handle to a picker that is gone.
 */
#include "CDlgColorSetting.h"
#include "DovarozMessages.h"
#include "CKitAccessibleHook.h"

IMPLEMENT_DYNAMIC(CDlgColorSetting, CColorDialog)

BEGIN_MESSAGE_MAP(CDlgColorSetting, CColorDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgColorSetting::CDlgColorSetting(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CColorDialog(clrInit, dwFlags, pParentWnd), m_registration(WM_SET_DICOM_COLOR_HWND)
{
}
CDlgColorSetting::~CDlgColorSetting() = default;

BOOL CDlgColorSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    CKitAccessibleHook::AttachChildren(m_hWnd);  // the system dialog's buttons and lists named for a reader
    m_registration.Register(m_hWnd);
    return TRUE;
}

void CDlgColorSetting::OnDestroy()
{
    CColorDialog::OnDestroy();
    m_registration.Unregister();
}
