#include "CWnd.h"
#include "AfxTemporaries.h"
#include "CDataExchange.h"
#include "ExtensionModule.h"
#include "COleControlSite.h"
#include <memory>
#include <unordered_map>
#include <cstdarg>

struct AfxWndMaps {
    SRWLOCK lock = SRWLOCK_INIT;
    std::unordered_map<HWND, CWnd*> permanent;
};

namespace {
AfxWndMaps& Maps()
{
    static AfxWndMaps* p = new AfxWndMaps;  // never destroyed: windows may outlive static teardown
    return *p;
}
volatile LONG g_attached = 0;

struct ThreadState {
    CWnd* pMainWnd = nullptr;
    CWnd* pWndInit = nullptr;  // object waiting for the next window created on this thread
    HHOOK hHookCreate = nullptr;
    MSG lastMsg = {};
    int nDispatchDepth = 0;
    std::unordered_map<HWND, std::unique_ptr<CWnd>>* pTemporary = nullptr;  // borrowed wrappers
};
thread_local ThreadState t_state;

void PurgeTemporaryWindows()
{
    if (!t_state.pTemporary)
        return;
    for (auto& e : *t_state.pTemporary)
        e.second->m_hWnd = nullptr;  // the wrapper goes, the window stays
    t_state.pTemporary->clear();
}

void RemoveCreateHook()
{
    if (t_state.hHookCreate) {
        UnhookWindowsHookEx(t_state.hHookCreate);
        t_state.hHookCreate = nullptr;
    }
}

LRESULT CALLBACK CbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode != HCBT_CREATEWND || !t_state.pWndInit)
        return CallNextHookEx(t_state.hHookCreate, nCode, wParam, lParam);
    CWnd* pWnd = t_state.pWndInit;
    t_state.pWndInit = nullptr;
    try {
        pWnd->SubclassWindow(reinterpret_cast<HWND>(wParam));
    } catch (...) {
        // No window without its object: refusing it makes the creation fail.
        AfxNoteBoundaryException(L"CbtFilterHook");
        RemoveCreateHook();
        return 1;
    }
    const LRESULT lResult = CallNextHookEx(t_state.hHookCreate, nCode, wParam, lParam);
    // The window has its object: the hook goes at once. Each call of a hook is a few round trips to
    // the server under Wine, and a dialog's controls (and child dialogs, which hook again for
    // themselves) are all created while its own creation is still under way.
    RemoveCreateHook();
    return lResult;
}
}

void AfxPurgeTemporaries()
{
    PurgeTemporaryWindows();
    AfxPurgeTemporaryDCs();
    AfxPurgeTemporaryGdiObjects();
}

bool AfxInWindowProcedure() { return t_state.nDispatchDepth > 0; }

// The hook is set for one window at a time: from here until that window is created (the hook then
// removes itself) or the creation has failed (AfxUnhookWindowCreate removes it).
void AFXAPI AfxHookWindowCreate(CWnd* pWnd)
{
    if (!t_state.hHookCreate) {
        t_state.hHookCreate = SetWindowsHookExW(WH_CBT, CbtFilterHook, nullptr, GetCurrentThreadId());
        if (!t_state.hHookCreate)
            AfxTrace(L"AfxHookWindowCreate: SetWindowsHookEx failed (%lu)\n", GetLastError());
    }
    t_state.pWndInit = pWnd;
}

BOOL AFXAPI AfxUnhookWindowCreate()
{
    BOOL bAttached = t_state.pWndInit == nullptr;
    t_state.pWndInit = nullptr;
    RemoveCreateHook();
    return bAttached;
}

CWnd* AFXAPI AfxGetMainWnd() { return t_state.pMainWnd; }
void AFXAPI AfxSetMainWnd(CWnd* pMainWnd) { t_state.pMainWnd = pMainWnd; }

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd)
        return DefWindowProcW(hWnd, message, wParam, lParam);
    MSG saved = t_state.lastMsg;
    t_state.lastMsg.hwnd = hWnd;
    t_state.lastMsg.message = message;
    t_state.lastMsg.wParam = wParam;
    t_state.lastMsg.lParam = lParam;
    ++t_state.nDispatchDepth;
    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        // Nothing may unwind into the system's code that called us.
        AfxNoteBoundaryException(L"AfxWndProc");
        lResult = 0;
    }
    if (message == WM_NCDESTROY) {
        // The window is gone: the object and the window part here.
        if (pWnd->m_bOwnsCtrlSite && pWnd->m_pCtrlSite) {
            AfxUnregisterControlSite(hWnd);
            pWnd->m_pCtrlSite->Destroy();
            pWnd->m_bOwnsCtrlSite = false;
        }
        pWnd->m_pCtrlSite = nullptr;
        WNDPROC pfnSuper = pWnd->m_pfnSuper;
        pWnd->Detach();
        pWnd->m_pfnSuper = nullptr;
        if (pfnSuper && IsWindow(hWnd))
            SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSuper));
        try {
            pWnd->PostNcDestroy();
        } catch (...) {
            AfxNoteBoundaryException(L"AfxWndProc (PostNcDestroy)");
        }
    }
    --t_state.nDispatchDepth;
    t_state.lastMsg = saved;
    if (t_state.nDispatchDepth == 0)
        AfxPurgeTemporaries();
    return lResult;
}

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (m_hWnd && !m_bTemporary) {
        // An object dying before its window: destroy the window rather than leave it pointing here.
        HWND h = m_hWnd;
        if (IsWindow(h) && FromHandlePermanent(h) == this)
            ::DestroyWindow(h);
        if (m_hWnd)
            Detach();
    }
}

LONG PASCAL CWnd::GetAttachedCount() { return g_attached; }

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    AfxWndMaps& m = Maps();
    AcquireSRWLockShared(&m.lock);
    auto it = m.permanent.find(hWnd);
    CWnd* p = it == m.permanent.end() ? nullptr : it->second;
    ReleaseSRWLockShared(&m.lock);
    return p;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd))
        return p;
    if (!t_state.pTemporary)
        t_state.pTemporary = new std::unordered_map<HWND, std::unique_ptr<CWnd>>;
    auto it = t_state.pTemporary->find(hWnd);
    if (it != t_state.pTemporary->end())
        return it->second.get();
    auto p = std::make_unique<CWnd>();
    p->m_hWnd = hWnd;
    p->m_bTemporary = true;
    return t_state.pTemporary->emplace(hWnd, std::move(p)).first->second.get();
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || m_hWnd)
        return FALSE;
    AfxWndMaps& m = Maps();
    AcquireSRWLockExclusive(&m.lock);
    bool bInserted = m.permanent.emplace(hWndNew, this).second;
    ReleaseSRWLockExclusive(&m.lock);
    if (!bInserted)
        return FALSE;
    m_hWnd = hWndNew;
    InterlockedIncrement(&g_attached);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (!h)
        return nullptr;
    if (!m_bTemporary) {
        AfxWndMaps& m = Maps();
        AcquireSRWLockExclusive(&m.lock);
        auto it = m.permanent.find(h);
        if (it != m.permanent.end() && it->second == this) {
            m.permanent.erase(it);
            InterlockedDecrement(&g_attached);
        }
        ReleaseSRWLockExclusive(&m.lock);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    try {
        PreSubclassWindow();
    } catch (...) {
        Detach();  // object and window do not meet after all
        throw;
    }
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (!pfnOld) {
        Detach();
        return FALSE;
    }
    if (pfnOld != &AfxWndProc)
        m_pfnSuper = pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hControl = pParent ? ::GetDlgItem(pParent->m_hWnd, nID) : nullptr;
    return hControl ? SubclassWindow(hControl) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper)
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}
BOOL CWnd::PreCreateWindow(CREATESTRUCTW&) { return TRUE; }

LPCWSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // One class per combination, named after it, registered once per process in the framework.
    static thread_local wchar_t name[96];
    wsprintfW(name, L"AfxLite:%x:%x:%x:%x", nClassStyle, reinterpret_cast<UINT_PTR>(hCursor),
              reinterpret_cast<UINT_PTR>(hbrBackground), reinterpret_cast<UINT_PTR>(hIcon));
    WNDCLASSW wc = {};
    HINSTANCE hInst = AFX_THIS_MODULE;
    if (!GetClassInfoW(hInst, name, &wc)) {
        // Global to the process: callers create windows of it with their own instance handle.
        wc.style = nClassStyle | CS_GLOBALCLASS;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = hInst;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = name;
        if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return nullptr;
    }
    return name;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd)
        return FALSE;
    CREATESTRUCTW cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName ? lpszClassName : AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x; cs.y = y; cs.cx = nWidth; cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    // The framework's own classes are registered by the framework's module.
    cs.hInstance = lpszClassName ? AfxGetInstanceHandle() : AFX_THIS_MODULE;
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs))
        return FALSE;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    if (!hWnd)
        return FALSE;
    return m_hWnd == hWnd;
}

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void*)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

const MSG* PASCAL CWnd::GetCurrentMessage() { return &t_state.lastMsg; }

LRESULT CWnd::Default()
{
    const MSG& m = t_state.lastMsg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

namespace {
bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The child window that a message from a parent's point of view is about, for reflection.
HWND ReflectTarget(UINT message, WPARAM wParam, LPARAM lParam, HWND hParent)
{
    if (IsCtlColor(message))
        return reinterpret_cast<HWND>(lParam);
    switch (message) {
    case WM_DRAWITEM: {
        auto* p = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        return p->CtlType == ODT_MENU ? nullptr : p->hwndItem;
    }
    case WM_MEASUREITEM: {
        auto* p = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        return p->CtlType == ODT_MENU ? nullptr : ::GetDlgItem(hParent, p->CtlID);
    }
    case WM_DELETEITEM: return reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)->hwndItem;
    case WM_COMPAREITEM: return reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)->hwndItem;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: return reinterpret_cast<HWND>(lParam);
    default: return nullptr;
    }
}
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lDummy = 0;
    if (!pResult)
        pResult = &lDummy;
    UINT nCode = 0;
    UINT nKey = message;
    if (message == WM_COMMAND)
        nCode = HIWORD(wParam);
    else if (message == WM_NOTIFY)
        nCode = reinterpret_cast<NMHDR*>(lParam)->code;
    else if (IsCtlColor(message))
        nKey = WM_CTLCOLOR;
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + nKey, nCode, 0);
    if (!e)
        return FALSE;
    return e->pfn(this, message, wParam, lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    const MSG& m = t_state.lastMsg;
    HWND hChild = ReflectTarget(m.message, m.wParam, m.lParam, m_hWnd);
    CWnd* pChild = FromHandlePermanent(hChild);
    return pChild ? pChild->OnChildNotify(m.message, m.wParam, m.lParam, pResult) : FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    HWND hCtrl = reinterpret_cast<HWND>(lParam);
    LRESULT lResult = 0;
    if (hCtrl) {
        if (CWnd* pChild = FromHandlePermanent(hCtrl))
            if (pChild->OnChildNotify(WM_COMMAND, wParam, lParam, &lResult))
                return TRUE;
    } else if (nCode > 1) {
        return FALSE;  // not a menu command or accelerator
    } else {
        nCode = 0;  // menus and accelerators are plain commands
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_COMMAND, nCode, nID);
    return e ? e->pfn(this, WM_COMMAND, wParam, lParam, &lResult) : FALSE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (!pNMHDR)
        return FALSE;
    if (CWnd* pChild = FromHandlePermanent(pNMHDR->hwndFrom))
        if (pChild != this && pChild->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
            return TRUE;
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_NOTIFY, pNMHDR->code, static_cast<UINT>(pNMHDR->idFrom));
    return e ? e->pfn(this, WM_NOTIFY, wParam, lParam, pResult) : FALSE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT lResult = 0;
        if (!OnNotify(wParam, lParam, &lResult))
            return FALSE;
        *pResult = lResult;
        return TRUE;
    }
    UINT nKey = IsCtlColor(message) ? WM_CTLCOLOR : message;
    if (const AFX_MSGMAP_ENTRY* e = FindMessageEntry(nKey, 0, 0))
        return e->pfn(this, message, wParam, lParam, pResult);
    // No handler of our own: a child may still draw or colour itself.
    if (HWND hChild = ReflectTarget(message, wParam, lParam, m_hWnd))
        if (CWnd* pChild = FromHandlePermanent(hChild))
            if (pChild != this && pChild->OnChildNotify(message, wParam, lParam, pResult))
                return TRUE;
    return FALSE;
}

// Default handlers: a derived class's handler calls these to get the standard behaviour.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    if (pWnd && SendChildNotifyLastMsg(&lResult))
        return reinterpret_cast<HBRUSH>(lResult);
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    if (!SendChildNotifyLastMsg())
        Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    if (!SendChildNotifyLastMsg())
        Default();
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT)
{
    if (!SendChildNotifyLastMsg())
        Default();
}
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT)
{
    if (!SendChildNotifyLastMsg())
        Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (...) {
        AfxTrace(L"UpdateData: data exchange failed\n");
        return FALSE;
    }
    return dx.m_bFailed ? FALSE : TRUE;
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* PASCAL CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* PASCAL CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* PASCAL CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    HWND hAfter = pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr;
    // MFC lets the constants wndTop/wndBottom/... stand for HWND_TOP/HWND_BOTTOM/...
    return ::SetWindowPos(m_hWnd, hAfter, x, y, cx, cy, nFlags);
}

void CWnd::ScreenToClient(LPRECT r) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(r), 2); }
void CWnd::ClientToScreen(LPRECT r) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(r), 2); }

void CWnd::GetWindowText(CString& rString) const
{
    int n = ::GetWindowTextLengthW(m_hWnd);
    ::GetWindowTextW(m_hWnd, rString.GetBufferSetLength(n), n + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    HWND h = ::GetDlgItem(m_hWnd, nID);
    if (!h) {
        rString.Empty();
        return 0;
    }
    FromHandle(h)->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
}

namespace {
BOOL ModifyStyleImpl(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLongW(hWnd, nIndex));
    DWORD dwNew = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNew)
        return FALSE;
    ::SetWindowLongW(hWnd, nIndex, static_cast<LONG>(dwNew));
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyStyleImpl(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyStyleImpl(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags); }

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    HWND hOwner = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    RECT rcArea, rc;
    if (hOwner)
        ::GetWindowRect(hOwner, &rcArea);
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcArea, 0);
    ::GetWindowRect(m_hWnd, &rc);
    int x = (rcArea.left + rcArea.right - (rc.right - rc.left)) / 2;
    int y = (rcArea.top + rcArea.bottom - (rc.bottom - rc.top)) / 2;
    if ((GetStyle() & WS_CHILD) && ::GetParent(m_hWnd)) {
        POINT p = {x, y};
        ::ScreenToClient(::GetParent(m_hWnd), &p);
        x = p.x; y = p.y;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::CreateControl(REFCLSID clsid, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, IStream* pPersist, BOOL, BSTR)
{
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    HRESULT hr = S_OK;
    COleControlSite* pSite = pPersist
        ? COleControlSite::CreateFromStream(clsid, pParentWnd->m_hWnd, rect, nID, dwStyle, pPersist, &hr)
        : COleControlSite::Create(clsid, pParentWnd->m_hWnd, rect, nID, dwStyle, nullptr, 0, &hr);
    if (!pSite) {
        AfxTrace(L"CWnd::CreateControl failed (0x%08lx)\n", hr);
        return FALSE;
    }
    HWND hCtrl = pSite->GetWindow();
    if (!hCtrl || !SubclassWindow(hCtrl)) {
        pSite->Destroy();
        return FALSE;
    }
    if (lpszWindowName)
        ::SetWindowTextW(hCtrl, lpszWindowName);
    m_pCtrlSite = pSite;
    m_bOwnsCtrlSite = true;
    AfxRegisterControlSite(hCtrl, pSite);
    return TRUE;
}

HRESULT CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...)
{
    if (!m_pCtrlSite)
        return E_UNEXPECTED;  // not a contained control
    va_list args;
    va_start(args, pbParamInfo);
    HRESULT hr = m_pCtrlSite->InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
    va_end(args);
    return hr;
}

IDispatch* CWnd::GetControlDispatch() const { return m_pCtrlSite ? m_pCtrlSite->GetDispatch() : nullptr; }
