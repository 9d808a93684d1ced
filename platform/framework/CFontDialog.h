/*
 * Holds the settings and the chosen font of a font dialog, with getters that read them after
 * DoModal.
 */
#pragma once
#include "CCommonDialog.h"
#include <commdlg.h>

class AFX_FW_API CFontDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(LPLOGFONTW lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    /* Writes through lplf unchecked, so it must not be null. */
    void GetCurrentFont(LPLOGFONTW lplf) const { *lplf = m_lf; }
    CString GetFaceName() const { return CString(m_lf.lfFaceName); }
    /* In tenths of a point: 120 means 12 points. It stays zero until a choice is confirmed. */
    int GetSize() const { return m_cf.iPointSize; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsItalic() const { return m_lf.lfItalic; }

    /* DoModal copies this on each run, so changes made before the call take effect, except to
       hwndOwner and lpLogFont, which it sets itself. */
    CHOOSEFONTW m_cf;
    LOGFONTW m_lf;

protected:
    DECLARE_MESSAGE_MAP()
};
