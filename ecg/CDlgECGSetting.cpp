#include "CDlgECGSetting.h"
#include "DovarozMessages.h"

IMPLEMENT_DYNCREATE(CDlgECGSetting, CDialog)

BEGIN_MESSAGE_MAP(CDlgECGSetting, CDialog)
END_MESSAGE_MAP()

CDlgECGSetting::CDlgECGSetting() : CDialog(IDD, nullptr) {}
CDlgECGSetting::~CDlgECGSetting() = default;

BOOL CDlgECGSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadECGSetting();
    return TRUE;
}

void CDlgECGSetting::SetChanged(int bChanged)
{
    m_bChanged = bChanged;
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_SETTING_CHANGED, 0, 0);
}

void CDlgECGSetting::MarkChanged() { SetChanged(1); }

int CDlgECGSetting::SaveECGSetting()
{
    // The page holds no settings of its own yet: there is nothing to write.
    SetChanged(0);
    return 5702;
}

int CDlgECGSetting::LoadECGSetting()
{
    SetChanged(0);
    return 1;
}
