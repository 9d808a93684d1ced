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
#include <utility>
#include <vector>

class COleDialogTemplate;
struct CDialogItem;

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
    // A child dialog made at its final place: the window is put at rcWindow (in the parent's client
    // coordinates) before any item exists, and the template's items are then created by the
    // framework, each where PlaceItem says for the client size the dialog has there (at its template
    // place otherwise), as the dialog manager creates them, before OnInitDialog. Nothing is moved
    // a second time.
    BOOL CreateAt(UINT nIDTemplate, CWnd* pParentWnd, const RECT& rcWindow);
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
    // Where the item nID goes in a client area of cx x cy pixels, for CreateAt; FALSE keeps the
    // template's place.
    virtual BOOL PlaceItem(UINT nID, int cx, int cy, RECT* pRect);
    // Creates the template's ordinary items (CreateAt); FALSE when one cannot be made.
    BOOL CreatePlacedItems();
    // Makes one of them at rc with the styles the dialog manager would give it, and returns the
    // window that then gets the dialog's font; a dialog can make an item its own way here.
    virtual HWND CreateItem(const CDialogItem& item, const RECT& rc, DWORD dwStyle, DWORD dwExStyle);
public:
    // While a dialog made by CreateAt initialises: the child window with the id that GetDlgItem
    // would find, from what the framework made (no search among the windows), or null.
    HWND FindPlacedItem(int nID) const;

protected:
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
    // The template whose items CreatePlacedItems makes, and where the window goes first (CreateAt).
    const COleDialogTemplate* m_pPlacedItems = nullptr;
    RECT m_rcPlaced = {};
    // The children made by CreatePlacedItems and CreateTemplateControls, in their Z order, with
    // their ids; kept until OnInitDialog has returned.
    std::vector<std::pair<int, HWND>> m_placedWindows;
    struct OleSites;
    std::unique_ptr<OleSites> m_pOleSites;
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
};

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog templates may hold ActiveX controls only once the application has enabled containment
// (after initialising OLE), as a host does at start-up.
AFX_FW_API void AFXAPI AfxEnableControlContainer();
AFX_FW_API BOOL AFXAPI AfxIsControlContainerEnabled();
