// The system font dialog, registered with the main dialog while it is open.
#pragma once
#include "Afx.h"
#include "CPopupRegistration.h"
#include "DovarozApi.h"

class DOVAROZ_API CDlgFontSetting : public CFontDialog
{
    DECLARE_DYNAMIC(CDlgFontSetting)
public:
    explicit CDlgFontSetting(LPLOGFONTW lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                             CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
    ~CDlgFontSetting() override;
    // The caller's font height is in pixels of a 96 DPI screen: the picker shows it, and draws its
    // sample, at the screen's DPI, and hands the chosen height back in 96 DPI pixels.
    INT_PTR DoModal() override;
protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
private:
    CPopupRegistration m_registration;
};
