#include "CHostedDialog.h"
#include "DovarozC.h"

CHostedDialog::CHostedDialog() : m_nThread(GetCurrentThreadId())
{
    // The ECG page's template holds the preview control; a host in C has no framework to call.
    AfxEnableControlContainer();
}

CHostedDialog::~CHostedDialog()
{
    if (IsOpen())
        m_pDialog->DestroyWindow();
    m_pDialog.reset();
    if (AfxGetMainWnd() == &m_notify)
        AfxSetMainWnd(nullptr);
}

void CHostedDialog::SetNotifyWindow(HWND hNotify)
{
    m_notify.m_hWnd = hNotify;
    if (hNotify)
        AfxSetMainWnd(&m_notify);
    else if (AfxGetMainWnd() == &m_notify)
        AfxSetMainWnd(nullptr);
}

void CHostedDialog::MakeDialog(HWND hParent)
{
    // A dialog that was open before has ended: a new object starts from the template again.
    m_pDialog.reset();
    m_parent.m_hWnd = hParent;
    m_pDialog = std::make_unique<CDlgSystemSetting>(&m_parent);
}

int CHostedDialog::ShowModal(HWND hParent, int* pnEndResult)
{
    MakeDialog(hParent);
    m_bModal = true;
    const INT_PTR nResult = m_pDialog->DoModal();
    m_bModal = false;
    if (nResult == -1)
        return DOVAROZ_E_CREATE_FAILED;
    *pnEndResult = static_cast<int>(nResult);
    return DOVAROZ_OK;
}

int CHostedDialog::Show(HWND hParent)
{
    MakeDialog(hParent);
    if (!m_pDialog->Create(CDlgSystemSetting::IDD, &m_parent))
        return DOVAROZ_E_CREATE_FAILED;
    m_pDialog->ShowWindow(SW_SHOW);
    return DOVAROZ_OK;
}

void CHostedDialog::Close()
{
    m_pDialog->SendMessage(WM_CLOSE_SETTING_DLG, 0, 0);
    // Ended modelessly the window is only hidden; a modal loop destroys its own.
    if (!m_bModal && IsOpen())
        m_pDialog->DestroyWindow();
}

bool CHostedDialog::PreTranslate(MSG* pMsg)
{
    const HWND hDialog = Window();
    if (!hDialog || !pMsg->hwnd || (pMsg->hwnd != hDialog && !::IsChild(hDialog, pMsg->hwnd)))
        return false;
    return AfxPreTranslateMessage(pMsg) != FALSE;
}
