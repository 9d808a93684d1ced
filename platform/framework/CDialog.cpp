#include "CDialog.h"
#include "ExtensionModule.h"
#include "COleControlSite.h"
#include "COleDialogTemplate.h"
#include <algorithm>
#include <vector>

namespace {
volatile LONG g_bContainerEnabled = 0;
}

// Each site is registered under its control's window and given back (Destroy) with the dialog.
struct CDialog::OleSites {
    std::vector<std::pair<HWND, COleControlSite*>> sites;
    OleSites() = default;
    OleSites(const OleSites&) = delete;
    OleSites& operator=(const OleSites&) = delete;
    ~OleSites()
    {
        for (auto& e : sites) {
            AfxUnregisterControlSite(e.first);
            e.second->Destroy();
        }
    }
};

void AFXAPI AfxEnableControlContainer() { InterlockedExchange(&g_bContainerEnabled, 1); }
BOOL AFXAPI AfxIsControlContainerEnabled() { return g_bContainerEnabled != 0; }

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {
LPCDLGTEMPLATEW FindTemplate(LPCWSTR lpszTemplateName, HINSTANCE* phInst)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC hRes = FindResourceW(hInst, lpszTemplateName, RT_DIALOG);
    if (!hRes)
        return nullptr;
    HGLOBAL hGlobal = LoadResource(hInst, hRes);
    if (!hGlobal)
        return nullptr;
    *phInst = hInst;
    return static_cast<LPCDLGTEMPLATEW>(LockResource(hGlobal));
}
}

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;  // everything else is the message map's, through the window procedure
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        return TRUE;
    CDialog* pDlg = static_cast<CDialog*>(pWnd);
    try {
        if (!pDlg->CreatePlacedItems() || !pDlg->CreateTemplateControls()) {
            // As for any control the dialog manager cannot make: the dialog is not created.
            ::DestroyWindow(hWnd);
            return FALSE;
        }
        const BOOL bFocus = pDlg->OnInitDialog();
        pDlg->m_placedWindows.clear();
        return bFocus;
    } catch (...) {
        AfxNoteBoundaryException(L"AfxDlgProc (OnInitDialog)");
        return TRUE;
    }
}

CDialog::CDialog() = default;
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}
CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog()
{
    if (m_hWnd && IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this)
        ::DestroyWindow(m_hWnd);
    DestroyTemplateControls();
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return CreateFromResource(lpszTemplateName, m_pParentWnd);
}

BOOL CDialog::CreateAt(UINT nIDTemplate, CWnd* pParentWnd, const RECT& rcWindow)
{
    m_nIDHelp = nIDTemplate;
    m_lpszTemplateName = MAKEINTRESOURCEW(nIDTemplate);
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    if (m_hWnd)
        return FALSE;
    HINSTANCE hInst = nullptr;
    if (!FindTemplate(m_lpszTemplateName, &hInst))
        return FALSE;
    COleDialogTemplate items;
    if (!items.Load(hInst, m_lpszTemplateName) || !items.GetEmptyTemplate())
        return FALSE;
    if (items.HasOleItems() && !AfxIsControlContainerEnabled()) {
        AfxTrace(L"CDialog: template holds ActiveX controls but containment is not enabled\n");
        return FALSE;
    }
    m_pPlacedItems = &items;
    m_pOleItems = items.HasOleItems() ? &items : nullptr;
    m_rcPlaced = rcWindow;
    BOOL bOK = CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(items.GetEmptyTemplate()), m_pParentWnd, hInst);
    m_pPlacedItems = nullptr;
    m_pOleItems = nullptr;
    return bOK;
}

BOOL CDialog::PlaceItem(UINT, int, int, RECT*) { return FALSE; }

BOOL CDialog::CreatePlacedItems()
{
    const COleDialogTemplate* pItems = m_pPlacedItems;
    if (!pItems)
        return TRUE;
    // Still empty and hidden: the move costs no control any work.
    ::SetWindowPos(m_hWnd, nullptr, m_rcPlaced.left, m_rcPlaced.top, m_rcPlaced.right - m_rcPlaced.left,
                   m_rcPlaced.bottom - m_rcPlaced.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS);
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    // As the dialog manager makes them: in template order (which is the Z and tab order), never
    // telling the dialog of their creation, each given the dialog's font without redraw.
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    // The dialog's base units; the dialog manager scales a place and a size each on its own.
    RECT rcBase = {0, 0, 4, 8};
    ::MapDialogRect(m_hWnd, &rcBase);
    for (const CDialogItem& item : pItems->GetItems()) {
        RECT rc;
        if (!PlaceItem(item.nID, rcClient.right, rcClient.bottom, &rc)) {
            const RECT& du = item.rcDialogUnits;
            rc.left = ::MulDiv(du.left, rcBase.right, 4);
            rc.top = ::MulDiv(du.top, rcBase.bottom, 8);
            rc.right = rc.left + ::MulDiv(du.right - du.left, rcBase.right, 4);
            rc.bottom = rc.top + ::MulDiv(du.bottom - du.top, rcBase.bottom, 8);
        }
        // A bordered item gets the sunken client edge instead, as from the dialog manager.
        DWORD dwStyle = item.dwStyle | WS_CHILD, dwExStyle = item.dwExStyle | WS_EX_NOPARENTNOTIFY;
        if (dwStyle & WS_BORDER) {
            dwStyle &= ~WS_BORDER;
            dwExStyle |= WS_EX_CLIENTEDGE;
        }
        HWND hCtrl = CreateItem(item, rc, dwStyle, dwExStyle);
        if (!hCtrl) {
            AfxTrace(L"CDialog: item %lu could not be created (%lu)\n", item.nID, GetLastError());
            if (::GetWindowLongW(m_hWnd, GWL_STYLE) & DS_NOFAILCREATE)
                continue;
            return FALSE;
        }
        if (hFont)
            ::SendMessageW(hCtrl, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), 0);
        if (::SendMessageW(hCtrl, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            ::SendMessageW(m_hWnd, DM_SETDEFID, item.nID, 0);
        // The item's own window among the children: an item made its own way may sit inside one.
        HWND hChild = hCtrl;
        while (hChild && ::GetParent(hChild) != m_hWnd)
            hChild = ::GetParent(hChild);
        if (hChild)
            m_placedWindows.push_back({static_cast<int>(item.nID), hChild});
    }
    return TRUE;
}

HWND CDialog::FindPlacedItem(int nID) const
{
    for (const auto& placed : m_placedWindows)
        if (placed.first == nID && ::IsWindow(placed.second))
            return placed.second;
    return nullptr;
}

HWND CDialog::CreateItem(const CDialogItem& item, const RECT& rc, DWORD dwStyle, DWORD dwExStyle)
{
    if (!item.pszClass)  // a class ordinal no dialog manager knows
        return nullptr;
    HINSTANCE hInst = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(m_hWnd, GWLP_HINSTANCE));
    HMENU hId = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.nID));
    return ::CreateWindowExW(dwExStyle, item.pszClass, item.pszTitle, dwStyle, rc.left, rc.top, rc.right - rc.left,
                             rc.bottom - rc.top, m_hWnd, hId, hInst, const_cast<void*>(item.pCreateData));
}

BOOL CDialog::CreateFromResource(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
{
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEW pTemplate = FindTemplate(lpszTemplateName, &hInst);
    if (!pTemplate)
        return FALSE;
    // ActiveX items cannot be made by the dialog manager: they are taken out of the template and
    // created with their sites once the dialog window exists.
    COleDialogTemplate ole;
    if (!ole.Load(hInst, lpszTemplateName))
        return FALSE;
    if (!ole.HasOleItems())
        return CreateIndirect(pTemplate, pParentWnd, hInst);
    if (!AfxIsControlContainerEnabled()) {
        AfxTrace(L"CDialog: template holds ActiveX controls but containment is not enabled\n");
        return FALSE;
    }
    m_pOleItems = &ole;
    BOOL bOK = CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(ole.GetTemplate()), pParentWnd, hInst);
    m_pOleItems = nullptr;
    return bOK;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (m_hWnd)
        return FALSE;
    HWND hParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(hInst, lpDialogTemplate, hParent, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (!hWnd) {
        AfxTrace(L"CDialog::CreateIndirect failed (%lu)\n", GetLastError());
        return FALSE;
    }
    return m_hWnd == hWnd;
}

BOOL CDialog::CreateTemplateControls()
{
    const COleDialogTemplate* pOle = m_pOleItems;
    if (!pOle)
        return TRUE;
    // The other items were made in template order: the k-th child is the k-th item left in the
    // template. Each ActiveX control goes back to its place in that order (tab order). The framework
    // knows the children it made; those of the dialog manager are listed only when a control has
    // to go before one of them (each step of the list is a round trip to the server under Wine).
    const bool bPlaced = m_pPlacedItems != nullptr;
    std::vector<HWND> children;
    bool bListed = bPlaced;
    if (bPlaced) {
        for (const auto& placed : m_placedWindows)
            children.push_back(placed.second);
    }
    if (!m_pOleSites)
        m_pOleSites = std::make_unique<OleSites>();
    OleSites* pSites = m_pOleSites.get();
    auto listChildren = [&] {
        if (bListed)
            return;
        bListed = true;
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            // The template's ordinary items only: not the controls made before this one.
            const bool bSite = std::any_of(pSites->sites.begin(), pSites->sites.end(),
                                           [h](const std::pair<HWND, COleControlSite*>& e) { return e.first == h; });
            if (!bSite)
                children.push_back(h);
        }
    };
    const int nAllItems = pOle->GetItemCount() + static_cast<int>(pOle->GetOleItems().size());
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    int nOleBefore = 0;
    for (const COleDialogItem& item : pOle->GetOleItems()) {
        RECT rc;
        if (!bPlaced || !PlaceItem(item.nID, rcClient.right, rcClient.bottom, &rc)) {
            rc = item.rcDialogUnits;
            ::MapDialogRect(m_hWnd, &rc);
        }
        HRESULT hr = S_OK;
        COleControlSite* pSite = COleControlSite::Create(item.clsid, m_hWnd, rc, item.nID, item.dwStyle,
                                                         item.initData.empty() ? nullptr : item.initData.data(),
                                                         static_cast<UINT>(item.initData.size()), &hr);
        if (!pSite) {
            AfxTrace(L"CDialog: ActiveX control %lu could not be created (0x%08lx)\n", item.nID, hr);
            return FALSE;
        }
        HWND hCtrl = pSite->GetWindow();
        pSites->sites.push_back({hCtrl, pSite});
        AfxRegisterControlSite(hCtrl, pSite);
        const int nPrev = item.nTemplateIndex - nOleBefore - 1;
        ++nOleBefore;
        // The template's last item, made last: it is at the end of the order already.
        if (item.nTemplateIndex == nAllItems - 1 && !::GetWindow(hCtrl, GW_HWNDNEXT)) {
            if (bPlaced)
                m_placedWindows.push_back({static_cast<int>(item.nID), hCtrl});
            continue;
        }
        listChildren();
        HWND hAfter = (nPrev >= 0 && nPrev < static_cast<int>(children.size())) ? children[nPrev] : HWND_TOP;
        ::SetWindowPos(hCtrl, hAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (bPlaced) {
            // Among the made windows at its place in the whole template (those before it are in).
            const size_t nAt = std::min(static_cast<size_t>(item.nTemplateIndex), m_placedWindows.size());
            m_placedWindows.insert(m_placedWindows.begin() + static_cast<std::ptrdiff_t>(nAt),
                                   {static_cast<int>(item.nID), hCtrl});
        }
    }
    return TRUE;
}

void CDialog::DestroyTemplateControls() { m_pOleSites.reset(); }

void CDialog::OnNcDestroy()
{
    Default();
    DestroyTemplateControls();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bContinueModal = FALSE;
    if (m_hWnd) {
        ::EndDialog(m_hWnd, nResult);
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);  // wake the modal loop
    }
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    bool bInput = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                  (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    if (!bInput || !m_hWnd)
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

HWND CDialog::PreModal()
{
    HWND hParent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!hParent) {
        CWnd* pMain = AfxGetMainWnd();
        hParent = pMain ? pMain->m_hWnd : nullptr;
    }
    if (hParent)
        hParent = ::GetAncestor(hParent, GA_ROOT);  // the owner of a popup is a top-level window
    return hParent;
}

int CDialog::RunModalLoop()
{
    MSG msg;
    while (m_bContinueModal && m_hWnd && ::IsWindow(m_hWnd)) {
        BOOL r = ::GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop ends too
            break;
        }
        if (r == -1)
            break;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        AfxPurgeTemporaryGdiObjects();
    }
    return m_nModalResult;
}

INT_PTR CDialog::DoModal()
{
    HINSTANCE hInst = nullptr;
    if (!FindTemplate(m_lpszTemplateName, &hInst))
        return -1;
    HWND hOwner = PreModal();
    bool bEnableOwner = false;
    if (hOwner && ::IsWindowEnabled(hOwner)) {
        ::EnableWindow(hOwner, FALSE);
        bEnableOwner = true;
    }
    m_nModalResult = -1;
    m_bContinueModal = TRUE;
    CWnd* pSavedParent = m_pParentWnd;
    if (CreateFromResource(m_lpszTemplateName, CWnd::FromHandle(hOwner))) {
        if (m_bContinueModal) {
            if (!(GetStyle() & WS_VISIBLE))
                ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
            RunModalLoop();
        }
    } else {
        m_bContinueModal = FALSE;
    }
    m_bContinueModal = FALSE;
    // Re-enable the owner before the dialog goes, so that activation returns to it.
    if (bEnableOwner)
        ::EnableWindow(hOwner, TRUE);
    if (m_hWnd) {
        if (hOwner && ::GetActiveWindow() == m_hWnd)
            ::SetActiveWindow(hOwner);
        ::DestroyWindow(m_hWnd);
    }
    m_pParentWnd = pSavedParent;
    return m_nModalResult;
}
