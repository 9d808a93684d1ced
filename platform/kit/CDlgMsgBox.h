// The kit's message box: a modal dialog owned by its parent, with the caption, text and style
// given to SetMsgPara, drawn in the dark look and sized to its text.
// Styles are the message-box style bits: the low four bits choose the buttons (0 OK, 1 OK and
// Cancel, 3 Yes, No and Cancel, 4 Yes and No; others show OK), 0x10 / 0x20 / 0x30 / 0x40 add the
// stop, question, warning or information icon. DoModal returns the id of the button pressed
// (IDOK, IDCANCEL, IDYES 6, IDNO 7); Escape or the close box give IDCANCEL, or IDOK on a box that
// has only OK.
#pragma once
#include "CGnomeDialog.h"
#include "CMultiModeButton.h"

class DODOVE_API CDlgMsgBox : public CGnomeDialog
{
    DECLARE_DYNAMIC(CDlgMsgBox)
public:
    explicit CDlgMsgBox(CWnd* pParentWnd = nullptr);

    // A null or empty caption gives the default caption below.
    void SetMsgPara(LPCWSTR lpszText, UINT nStyle, LPCWSTR lpszCaption);
    // The caption of every box given none, for the whole process: empty until the program that
    // uses the kit sets its own (the kit knows no program's name).
    static void SetDefaultCaption(LPCWSTR lpszCaption);
    static CString GetDefaultCaption();
    const CString& GetText() const { return m_strText; }
    const CString& GetCaption() const { return m_strCaption; }
    UINT GetMsgStyle() const { return m_nStyle; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void OnYes();
    afx_msg void OnNo();
    DECLARE_MESSAGE_MAP()

private:
    void Layout(const int* pButtons, int nButtons, bool bIcon);

    CString m_strText;
    CString m_strCaption;
    UINT m_nStyle = MB_OK;
    CStatic m_icon;
    CStatic m_text;
    CMultiModeButton m_buttons[4];  // OK, Yes, No, Cancel as in the template
    bool m_bHasCancel = false;
};
