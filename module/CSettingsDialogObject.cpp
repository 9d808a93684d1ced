#include "CSettingsDialogObject.h"
#include <olectl.h>

namespace {
const wchar_t kWindowClass[] = L"DovarozSettingsDialogObject";

// The thread's message hook while it has modeless objects, and the first of them (the list runs
// through the objects). Plain values: a thread-local with a destructor would run it from a module
// that COM may have unloaded by the thread's end.
thread_local HHOOK t_hHook = nullptr;
thread_local CSettingsDialogObject* t_pFirstHooked = nullptr;

HWND WindowOf(LONG nWindow) { return reinterpret_cast<HWND>(static_cast<LONG_PTR>(nWindow)); }
LONG LongOf(HWND hWnd) { return static_cast<LONG>(reinterpret_cast<LONG_PTR>(hWnd)); }
}  // namespace

HRESULT CSettingsDialogObject::Create(REFIID riid, void** ppv)
{
    CSettingsDialogObject* pObject = new (std::nothrow) CSettingsDialogObject;
    if (!pObject)
        return E_OUTOFMEMORY;
    HRESULT hr = pObject->Init();
    if (SUCCEEDED(hr))
        hr = pObject->QueryInterface(riid, ppv);
    pObject->Release();
    return hr;
}

CSettingsDialogObject::CSettingsDialogObject() : m_saved(*this) { CAutomationServer::ObjectCreated(); }

HRESULT CSettingsDialogObject::Init()
{
    // The ECG preview inside the dialog is an ActiveX control: a script host initialises COM only.
    m_bOleInitialized = SUCCEEDED(OleInitialize(nullptr));
    const HINSTANCE hInstance = CAutomationServer::Module();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = kWindowClass;
    if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return CAutomationServer::Fail(HRESULT_FROM_WIN32(GetLastError()), IID_ISettingsDialog,
                                       L"The object's window class could not be registered.");
    m_hOwnWindow = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"Dovaroz.SettingsDialog", WS_POPUP, 0, 0, 0, 0,
                                   nullptr, nullptr, hInstance, this);
    if (!m_hOwnWindow)
        return CAutomationServer::Fail(HRESULT_FROM_WIN32(GetLastError()), IID_ISettingsDialog,
                                       L"The object's window could not be made.");
    HRESULT hr = CAutomationServer::FromCode(DovarozDialogCreate(&m_hDialog), IID_ISettingsDialog);
    if (SUCCEEDED(hr))
        hr = CAutomationServer::FromCode(DovarozDialogSetNotifyWindow(m_hDialog, m_hOwnWindow), IID_ISettingsDialog);
    return hr;
}

CSettingsDialogObject::~CSettingsDialogObject()
{
    HookMessages(false);
    // The last reference cannot go while the dialog runs modally: ShowModal's caller holds one.
    if (m_hDialog)
        DovarozDialogDestroy(m_hDialog);
    if (m_hOwnWindow)
        DestroyWindow(m_hOwnWindow);
    if (m_pOnSaved)
        m_pOnSaved->Release();
    if (m_bOleInitialized)
        OleUninitialize();
    CAutomationServer::ObjectDestroyed();
}

STDMETHODIMP CSettingsDialogObject::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ISettingsDialog)
        *ppv = static_cast<ISettingsDialog*>(this);
    else if (riid == IID_IConnectionPointContainer)
        *ppv = static_cast<IConnectionPointContainer*>(this);
    else if (riid == IID_IProvideClassInfo || riid == IID_IProvideClassInfo2)
        *ppv = static_cast<IProvideClassInfo2*>(this);
    else if (riid == IID_ISupportErrorInfo)
        *ppv = static_cast<ISupportErrorInfo*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CSettingsDialogObject::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_nRefs)); }

STDMETHODIMP_(ULONG) CSettingsDialogObject::Release()
{
    const LONG n = InterlockedDecrement(&m_nRefs);
    if (n == 0)
        delete this;
    return static_cast<ULONG>(n);
}

HWND CSettingsDialogObject::ParentOf(LONG nParentWindow) const
{
    return nParentWindow ? WindowOf(nParentWindow) : m_hOwnWindow;
}

STDMETHODIMP CSettingsDialogObject::ShowModal(LONG nParentWindow, LONG* pnResult)
{
    if (!pnResult)
        return E_POINTER;
    return CAutomationServer::Guarded(IID_ISettingsDialog, [&] {
        int nEnd = 0;
        const HRESULT hr = CAutomationServer::FromCode(
            DovarozDialogShowModal(m_hDialog, ParentOf(nParentWindow), &nEnd), IID_ISettingsDialog);
        *pnResult = SUCCEEDED(hr) ? nEnd : 0;
        return hr;
    });
}

STDMETHODIMP CSettingsDialogObject::Show(LONG nParentWindow)
{
    const HRESULT hr =
        CAutomationServer::FromCode(DovarozDialogShow(m_hDialog, ParentOf(nParentWindow)), IID_ISettingsDialog);
    if (SUCCEEDED(hr))
        HookMessages(true);
    return hr;
}

STDMETHODIMP CSettingsDialogObject::Save()
{
    return CAutomationServer::FromCode(DovarozDialogSave(m_hDialog), IID_ISettingsDialog);
}

STDMETHODIMP CSettingsDialogObject::Cancel()
{
    return CAutomationServer::FromCode(DovarozDialogCancel(m_hDialog), IID_ISettingsDialog);
}

STDMETHODIMP CSettingsDialogObject::Close()
{
    const HRESULT hr = CAutomationServer::FromCode(DovarozDialogClose(m_hDialog), IID_ISettingsDialog);
    HookMessages(false);
    return hr;
}

void CSettingsDialogObject::HookMessages(bool bHook)
{
    if (bHook == m_bHooked)
        return;
    if (bHook) {
        if (!t_hHook)
            t_hHook = SetWindowsHookExW(WH_GETMESSAGE, GetMessageHook, nullptr, GetCurrentThreadId());
        m_pNextHooked = t_pFirstHooked;
        t_pFirstHooked = this;
    } else {
        for (CSettingsDialogObject** pp = &t_pFirstHooked; *pp; pp = &(*pp)->m_pNextHooked) {
            if (*pp == this) {
                *pp = m_pNextHooked;
                break;
            }
        }
        m_pNextHooked = nullptr;
        if (!t_pFirstHooked && t_hHook) {
            UnhookWindowsHookEx(t_hHook);
            t_hHook = nullptr;
        }
    }
    m_bHooked = bHook;
}

LRESULT CALLBACK CSettingsDialogObject::GetMessageHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && wParam == PM_REMOVE) {
        auto* pMsg = reinterpret_cast<MSG*>(lParam);
        CSettingsDialogObject* p = t_pFirstHooked;
        while (p) {
            p->AddRef();  // a save's event handler may let the object go
            int bHandled = 0;
            const bool bTaken = DovarozDialogPreTranslateMessage(p->m_hDialog, pMsg, &bHandled) == DOVAROZ_OK && bHandled;
            CSettingsDialogObject* pNext = p->m_pNextHooked;
            p->Release();
            if (bTaken) {
                pMsg->message = WM_NULL;  // a message the dialog took reaches the host's loop as nothing to do
                break;
            }
            p = pNext;
        }
    }
    return CallNextHookEx(t_hHook, nCode, wParam, lParam);
}

STDMETHODIMP CSettingsDialogObject::get_IsChanged(VARIANT_BOOL* pbChanged)
{
    if (!pbChanged)
        return E_POINTER;
    int bChanged = 0;
    const HRESULT hr = CAutomationServer::FromCode(DovarozDialogIsChanged(m_hDialog, &bChanged), IID_ISettingsDialog);
    *pbChanged = bChanged ? VARIANT_TRUE : VARIANT_FALSE;
    return hr;
}

STDMETHODIMP CSettingsDialogObject::get_Window(LONG* pnWindow)
{
    if (!pnWindow)
        return E_POINTER;
    HWND hWnd = nullptr;
    const HRESULT hr = CAutomationServer::FromCode(DovarozDialogGetWindow(m_hDialog, &hWnd), IID_ISettingsDialog);
    *pnWindow = LongOf(hWnd);
    return hr;
}

STDMETHODIMP CSettingsDialogObject::get_NotifyWindow(LONG* pnWindow)
{
    if (!pnWindow)
        return E_POINTER;
    *pnWindow = LongOf(m_hNotify);
    return S_OK;
}

STDMETHODIMP CSettingsDialogObject::put_NotifyWindow(LONG nWindow)
{
    const HWND hWnd = WindowOf(nWindow);
    if (hWnd && !IsWindow(hWnd))
        return CAutomationServer::FromCode(DOVAROZ_E_INVALID_ARG, IID_ISettingsDialog);
    m_hNotify = hWnd;
    return S_OK;
}

STDMETHODIMP CSettingsDialogObject::get_OnSaved(IDispatch** ppHandler)
{
    if (!ppHandler)
        return E_POINTER;
    *ppHandler = m_pOnSaved;
    if (m_pOnSaved)
        m_pOnSaved->AddRef();
    return S_OK;
}

STDMETHODIMP CSettingsDialogObject::put_OnSaved(IDispatch* pHandler)
{
    if (pHandler)
        pHandler->AddRef();
    if (m_pOnSaved)
        m_pOnSaved->Release();
    m_pOnSaved = pHandler;
    return S_OK;
}

STDMETHODIMP CSettingsDialogObject::EnumConnectionPoints(IEnumConnectionPoints** ppEnum)
{
    if (ppEnum)
        *ppEnum = nullptr;
    return E_NOTIMPL;  // its one point is found by the events' IID, which IProvideClassInfo2 gives
}

STDMETHODIMP CSettingsDialogObject::FindConnectionPoint(REFIID riid, IConnectionPoint** ppPoint)
{
    if (!ppPoint)
        return E_POINTER;
    if (riid != DIID_DSettingsDialogEvents) {
        *ppPoint = nullptr;
        return CONNECT_E_NOCONNECTION;
    }
    *ppPoint = &m_saved;
    m_saved.AddRef();
    return S_OK;
}

STDMETHODIMP CSettingsDialogObject::GetClassInfo(ITypeInfo** ppInfo)
{
    return CAutomationServer::TypeInfo(CLSID_SettingsDialog, ppInfo);
}

STDMETHODIMP CSettingsDialogObject::GetGUID(DWORD nKind, GUID* pGuid)
{
    if (!pGuid)
        return E_POINTER;
    if (nKind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
        *pGuid = GUID_NULL;
        return E_INVALIDARG;
    }
    *pGuid = DIID_DSettingsDialogEvents;
    return S_OK;
}

STDMETHODIMP CSettingsDialogObject::InterfaceSupportsErrorInfo(REFIID riid)
{
    return riid == IID_ISettingsDialog ? S_OK : S_FALSE;
}

void CSettingsDialogObject::OnSettingSaved(WPARAM nGroup, LPARAM lParam)
{
    AddRef();  // a handler may let the last reference go
    const long nGroupArg = static_cast<long>(nGroup);
    m_saved.FireSaved(nGroupArg);
    if (IDispatch* pHandler = m_pOnSaved) {
        pHandler->AddRef();
        VARIANT arg;
        VariantInit(&arg);
        V_VT(&arg) = VT_I4;
        V_I4(&arg) = nGroupArg;
        DISPPARAMS params = {&arg, nullptr, 1, 0};
        pHandler->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr,
                         nullptr);
        pHandler->Release();
    }
    if (m_hNotify && IsWindow(m_hNotify))
        SendMessageW(m_hNotify, WM_SETTING_SAVED, nGroup, lParam);
    Release();
}

LRESULT CALLBACK CSettingsDialogObject::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hWnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* pObject = reinterpret_cast<CSettingsDialogObject*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (message == WM_SETTING_SAVED && pObject) {
        try {
            pObject->OnSettingSaved(wParam, lParam);
        } catch (...) {
            // no exception leaves a window procedure; the save itself has happened
        }
        return 0;
    }
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    return DefWindowProcW(hWnd, message, wParam, lParam);
}
