// The system colour dialog, registered with the main dialog while it is open.
#pragma once
#include "Afx.h"
#include "CPopupRegistration.h"
#include "DovarozApi.h"

class DOVAROZ_API CDlgColorSetting : public CColorDialog
{
    DECLARE_DYNAMIC(CDlgColorSetting)
public:
    explicit CDlgColorSetting(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    ~CDlgColorSetting() override;
protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
private:
    CPopupRegistration m_registration;
};
