#include "CDlgDicomImageSetting.h"
#include "DovarozMessages.h"

IMPLEMENT_DYNCREATE(CDlgDicomImageSetting, CDialog)

BEGIN_MESSAGE_MAP(CDlgDicomImageSetting, CDialog)
END_MESSAGE_MAP()

CDlgDicomImageSetting::CDlgDicomImageSetting() : CDialog(IDD, nullptr) {}
CDlgDicomImageSetting::~CDlgDicomImageSetting() = default;

BOOL CDlgDicomImageSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetChanged(0);
    return TRUE;
}

void CDlgDicomImageSetting::SetChanged(BOOL bChanged)
{
    m_bSettingChanged = bChanged;
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_SETTING_CHANGED, 0, 0);
}

void CDlgDicomImageSetting::MarkChanged() { SetChanged(1); }

int CDlgDicomImageSetting::SaveModalitySettings()
{
    // The page holds no settings of its own yet: there is nothing to write.
    SetChanged(0);
    return 5702;
}

void CDlgDicomImageSetting::ReloadModalitySettings() { SetChanged(0); }
