// Dialogs from templates found along the module chain, modal or modeless.
//
// DoModal does not use DialogBox: it runs the framework's own modal loop so that every message
// passes PreTranslateMessage of its window and that window's parents first, as a host's loop
// does for a modeless dialog. Messages reach the dialog's message map through its subclassed
// window procedure; the dialog procedure itself only answers WM_INITDIALOG (OnInitDialog's
// result decides whether the system sets the focus) and leaves everything else to the map.
#pragma once
#include "CWnd.h"
#include <memory>

class COleDialogTemplate;

class AFX_FW_API CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    BOOL IsInModalLoop() const { return m_bContinueModal; }
    // The result EndDialog was given (IDOK, IDCANCEL, ...), -1 while the dialog has not ended.
    int GetEndResult() const { return m_nModalResult; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void GotoDlgCtrl(CWnd* pWndCtrl) { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1); }
    void SetDefID(UINT nID) { ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0); }
    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

    UINT m_nIDHelp = 0;
    LPCWSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    // Creates the ActiveX controls the template describes; called before OnInitDialog.
    BOOL CreateTemplateControls();
    void DestroyTemplateControls();
    afx_msg void OnNcDestroy();
    HWND PreModal();
    BOOL CreateFromResource(LPCWSTR lpszTemplateName, CWnd* pParentWnd);
    int RunModalLoop();

    int m_nModalResult = -1;
    BOOL m_bContinueModal = FALSE;
    // The template's ActiveX items while the window is being created (borrowed from the creator),
    // then their sites, which live as long as the dialog window.
    const COleDialogTemplate* m_pOleItems = nullptr;
    struct OleSites;
    std::unique_ptr<OleSites> m_pOleSites;
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
};

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog templates may hold ActiveX controls only once the application has enabled containment
// (after initialising OLE), as a host does at start-up.
AFX_FW_API void AFXAPI AfxEnableControlContainer();
AFX_FW_API BOOL AFXAPI AfxIsControlContainerEnabled();
