// The system font dialog, registered with the main dialog while it is open.
#pragma once
#include "Afx.h"
#include "DovarozApi.h"

class DOVAROZ_API CDlgFontSetting : public CFontDialog
{
    DECLARE_DYNAMIC(CDlgFontSetting)
public:
    explicit CDlgFontSetting(LPLOGFONTW lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                             CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
    ~CDlgFontSetting() override;
protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
