/*
 * Hosts the ECG picture as an ActiveX control: a container activates it in place through the OLE
 * interfaces, sets its look by dispatch calls and may also have it drawn into its own device
 * context. An accepted dispatch call changes m_state and marks the picture, and where needed the
 * filtered signal, as stale; the next paint then has DisplaySignal refilter and the renderer
 * redraw. The window finds its object through its user data, so the object destroys the window
 * before it goes away itself. The in-place site is told once of each deactivation, whether the
 * control or the parent destroyed the window. The stream holds the extent but none of the display
 * state, which a container has to set again after loading.
 */
#include "CEcgViewerControl.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cwchar>
#include <new>

#include "EcgViewerIds.h"
#include "EcgViewerModule.h"

namespace {

const wchar_t kWindowClass[] = L"DovarozEcgViewerWindow";

// SETCLIENTSITEFIRST asks the container for its site before Load or InitNew; ACTIVATEWHENVISIBLE
// asks it to activate the control whenever it is visible, not only on a double click.
constexpr DWORD kMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                              OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;

// The dispatch interface: dispatch id, name, argument types in order.
struct Member
{
    // Invoke uses nArgs and args to check and coerce a call before any handler sees it. Four
    // arguments are the limit here and in InvokeMember's local array, so a longer member needs
    // both enlarged.
    DISPID id;
    const wchar_t* pszName;
    UINT nArgs;
    VARTYPE args[4];
};

// A method must be listed here to be callable at all. A setter of one short then needs a row in
// kShortSetters, any other method a case in InvokeMember; otherwise the call ends in
// DISP_E_MEMBERNOTFOUND.
const Member kMembers[] = {
    {ECGDISPID_SetPreviewFlag, L"SetPreviewFlag", 1, {VT_I2}},
    {ECGDISPID_SetDisplayFormat, L"SetDisplayFormat", 1, {VT_I2}},
    {ECGDISPID_SetGridType, L"SetGridType", 1, {VT_I2}},
    {ECGDISPID_GetGridType, L"GetGridType", 0, {}},
    {ECGDISPID_SetItemColor, L"SetItemColor", 2, {VT_I2, VT_UI4}},
    {ECGDISPID_GetItemColor, L"GetItemColor", 1, {VT_I2}},
    {ECGDISPID_SetFilterType, L"SetFilterType", 1, {VT_I2}},
    {ECGDISPID_SetSmoothness, L"SetSmoothness", 1, {VT_I2}},
    {ECGDISPID_SetColorLevel, L"SetColorLevel", 2, {VT_I2, VT_I2}},
    {ECGDISPID_SetBaselineAmplitude, L"SetBaselineAmplitude", 1, {VT_I2}},
    {ECGDISPID_SetSmoothFilter3Params, L"SetSmoothFilter3Params", 4, {VT_R4, VT_R4, VT_I2, VT_R4}},
};

// The entry of a table whose key field holds key; null when none does.
template <class Entry, class Key, size_t N>
const Entry* FindEntry(const Entry (&table)[N], Key Entry::*pKey, Key key)
{
    // Key is deduced from the field and from the argument, so the two types must match exactly to
    // compile. With duplicate keys the first entry would win.
    for (const Entry& entry : table)
        if (entry.*pKey == key)
            return &entry;
    return nullptr;
}

const Member* FindMember(DISPID id) { return FindEntry(kMembers, &Member::id, id); }

// The format codes are not consecutive, so a range test would let through values that stand for no
// layout.
bool IsFormat(short n) { return n == 2 || n == 8 || n == 14 || n == 20 || n == 26 || n == 32; }
bool IsFlag(short n) { return n == 0 || n == 1; }
bool IsFilterType(short n) { return n >= 0 && n <= 3; }
bool IsZeroToTwo(short n) { return n >= 0 && n <= 2; }
// Both ends are accepted; NaN and the infinities are refused, which keeps them out of the filter
// gains and the gamma.
bool InRange(float f, float lo, float hi) { return std::isfinite(f) && f >= lo && f <= hi; }

// The setters of one short: the field each sets, the values it accepts, and whether a change of it
// changes the filtered signal too (not the picture alone).
struct ShortSetter
{
    // InvokeMember handles these setters by one lookup: accepts is asked first, and only then is
    // pField written. bSignal true costs a new filter run over the recording, false only a redraw.
    DISPID id;
    short EcgViewerState::*pField;
    bool (*accepts)(short);
    bool bSignal;
};
// The baseline amplitude and the smoothness count as signal changes even while the current filter
// type does not use them; that costs a needless filter run but never a wrong trace.
const ShortSetter kShortSetters[] = {
    {ECGDISPID_SetPreviewFlag, &EcgViewerState::nPreview, IsFlag, false},
    {ECGDISPID_SetDisplayFormat, &EcgViewerState::nFormat, IsFormat, false},
    {ECGDISPID_SetGridType, &EcgViewerState::nGridType, IsFlag, false},
    {ECGDISPID_SetFilterType, &EcgViewerState::nFilterType, IsFilterType, true},
    {ECGDISPID_SetSmoothness, &EcgViewerState::nSmoothness, IsZeroToTwo, true},
    {ECGDISPID_SetBaselineAmplitude, &EcgViewerState::nBaselineAmplitude, IsZeroToTwo, true},
};

// SetColorLevel's filter types: the field each sets and the three levels it accepts.
struct ColorLevels
{
    // Filter type 3 has no row because its level comes with SetSmoothFilter3Params, as a range of
    // 1 to 8 instead of a list. The same level can be valid for one type only: 8 is accepted for
    // type 1 and refused for type 2.
    short nFilterType;
    short EcgViewerState::*pField;
    short levels[3];
};
const ColorLevels kColorLevels[] = {
    {1, &EcgViewerState::nColorLevel1, {2, 4, 8}},
    {2, &EcgViewerState::nColorLevel2, {32, 64, 256}},
};

// Puts the value together from little-endian bytes, whatever the alignment of p: FA 1A 00 00 gives
// 0x1AFA = 6906, the width InitNew sets.
DWORD ReadDword(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
// The inverse of ReadDword, lowest byte first; Save and Load depend on the two agreeing.
void WriteDword(BYTE* p, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = BYTE(v >> (8 * i));
}

}  // namespace

// Has to succeed before InPlaceActivate can create a window. A class that is already registered
// counts as success, so a repeated call does no harm.
bool CEcgViewerControl::RegisterWindowClass(HINSTANCE hInst)
{
    WNDCLASSEXW wc = {sizeof(wc)};
    // Without CS_HREDRAW and CS_VREDRAW the system does not invalidate the whole window on a
    // resize; the WM_SIZE handler does that.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = hInst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Windows refuses this while a window of the class still exists, so the controls have to be
// deactivated first.
void CEcgViewerControl::UnregisterWindowClass(HINSTANCE hInst) { UnregisterClassW(kWindowClass, hInst); }

// Balanced by EcgObjectDestroyed as the last call of the destructor.
CEcgViewerControl::CEcgViewerControl() { EcgObjectCreated(); }

CEcgViewerControl::~CEcgViewerControl()
{
    // Comes first because the window's user data points to this object: a message after the
    // destructor would reach freed memory. It also hands back the in-place site before the client
    // site is released.
    InPlaceDeactivate();
    SetClientSite(nullptr);
    if (m_pViewSink)
        m_pViewSink->Release();
    if (m_pOleAdviseHolder)
        m_pOleAdviseHolder->Release();
    m_renderer.Free();
    EcgObjectDestroyed();
}

// IUnknown -------------------------------------------------------------------------------------------

STDMETHODIMP CEcgViewerControl::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // IUnknown has to give the same pointer on every query, as COM compares objects by it; here
    // that is the IOleObject base. Each cast selects the base whose method table fits the
    // interface asked for, so a plain cast of this to void* would not do.
    if (riid == IID_IUnknown || riid == IID_IOleObject)
        *ppv = static_cast<IOleObject*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject)
        *ppv = static_cast<IOleInPlaceObject*>(this);
    else if (riid == IID_IOleControl)
        *ppv = static_cast<IOleControl*>(this);
    else if (riid == IID_IViewObject || riid == IID_IViewObject2)
        *ppv = static_cast<IViewObject2*>(this);
    else if (riid == IID_IPersist || riid == IID_IPersistStreamInit)
        *ppv = static_cast<IPersistStreamInit*>(this);
    else if (riid == IID_IDispatch)
        *ppv = static_cast<IDispatch*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CEcgViewerControl::AddRef() { return InterlockedIncrement(&m_cRef); }

STDMETHODIMP_(ULONG) CEcgViewerControl::Release()
{
    // The count is kept in a local because the member no longer exists after the delete.
    LONG n = InterlockedDecrement(&m_cRef);
    if (n == 0)
        delete this;
    return n;
}

// IOleObject -----------------------------------------------------------------------------------------

STDMETHODIMP CEcgViewerControl::SetClientSite(IOleClientSite* pSite)
{
    // The new site is referenced before the old one is released, so setting the same site again
    // cannot drop its last reference. Null just lets go of the site, as the destructor does.
    if (pSite)
        pSite->AddRef();
    if (m_pClientSite)
        m_pClientSite->Release();
    m_pClientSite = pSite;
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::GetClientSite(IOleClientSite** ppSite)
{
    if (!ppSite)
        return E_POINTER;
    *ppSite = m_pClientSite;
    if (m_pClientSite)
        m_pClientSite->AddRef();
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::Close(DWORD dwSaveOption)
{
    // OLECLOSE_PROMPTSAVE saves without asking the user. Dirty means a changed extent, since
    // display settings are not stored. A failed save does not stop the close.
    if ((dwSaveOption == OLECLOSE_SAVEIFDIRTY || dwSaveOption == OLECLOSE_PROMPTSAVE) && m_bDirty && m_pClientSite)
        m_pClientSite->SaveObject();
    InPlaceDeactivate();
    if (m_pOleAdviseHolder)
        m_pOleAdviseHolder->SendOnClose();
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::GetMoniker(DWORD, DWORD, IMoniker** ppmk)
{
    if (ppmk)
        *ppmk = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CEcgViewerControl::GetClipboardData(DWORD, IDataObject** ppData)
{
    if (ppData)
        *ppData = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CEcgViewerControl::DoVerb(LONG iVerb, LPMSG, IOleClientSite* pActiveSite, LONG, HWND hwndParent,
                                       LPCRECT lprcPosRect)
{
    try {
        // The site passed with the verb is adopted only when the container has not set one; an
        // existing site is kept.
        if (!m_pClientSite && pActiveSite)
            SetClientSite(pActiveSite);
        switch (iVerb) {
        // These four verbs all lead to the same plain in-place activation; no menus or toolbars
        // are negotiated for OLEIVERB_UIACTIVATE.
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_INPLACEACTIVATE:
        case OLEIVERB_UIACTIVATE:
            return InPlaceActivate(hwndParent, lprcPosRect, true);
        // Hiding keeps the window and the in-place state, so a later show verb only has to make it
        // visible again.
        case OLEIVERB_HIDE:
            if (m_hWnd)
                ShowWindow(m_hWnd, SW_HIDE);
            return S_OK;
        default:
            // An unknown negative verb is an error, while an unknown positive one gets
            // OLEOBJ_S_INVALIDVERB, which is a success code.
            return iVerb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
        }
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP CEcgViewerControl::EnumVerbs(IEnumOLEVERB** ppEnum) { return OleRegEnumVerbs(CLSID_EcgViewer, ppEnum); }

STDMETHODIMP CEcgViewerControl::GetUserClassID(CLSID* pClsid)
{
    if (!pClsid)
        return E_POINTER;
    *pClsid = CLSID_EcgViewer;
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::GetUserType(DWORD dwFormOfType, LPOLESTR* pszUserType)
{
    return OleRegGetUserType(CLSID_EcgViewer, dwFormOfType, pszUserType);
}

// Stores the size in HIMETRIC (0.01 mm) and marks the object dirty only when it differs. The
// window is not resized here; SetObjectRects does that.
STDMETHODIMP CEcgViewerControl::SetExtent(DWORD dwDrawAspect, SIZEL* psizel)
{
    if (dwDrawAspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!psizel || psizel->cx <= 0 || psizel->cy <= 0)
        return E_INVALIDARG;
    if (m_extent.cx != psizel->cx || m_extent.cy != psizel->cy)
        m_bDirty = true;
    m_extent = *psizel;
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::GetExtent(DWORD dwDrawAspect, SIZEL* psizel)
{
    if (dwDrawAspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!psizel)
        return E_POINTER;
    *psizel = m_extent;
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::Advise(IAdviseSink* pSink, DWORD* pdwConnection)
{
    // The holder is created with the first connection, so the other advise methods must cope with
    // a null one. Close uses it to announce itself.
    if (!m_pOleAdviseHolder) {
        HRESULT hr = CreateOleAdviseHolder(&m_pOleAdviseHolder);
        if (FAILED(hr))
            return hr;
    }
    return m_pOleAdviseHolder->Advise(pSink, pdwConnection);
}

STDMETHODIMP CEcgViewerControl::Unadvise(DWORD dwConnection)
{
    return m_pOleAdviseHolder ? m_pOleAdviseHolder->Unadvise(dwConnection) : OLE_E_NOCONNECTION;
}

STDMETHODIMP CEcgViewerControl::EnumAdvise(IEnumSTATDATA** ppEnum)
{
    if (ppEnum)
        *ppEnum = nullptr;
    return m_pOleAdviseHolder ? m_pOleAdviseHolder->EnumAdvise(ppEnum) : E_FAIL;
}

STDMETHODIMP CEcgViewerControl::GetMiscStatus(DWORD, DWORD* pdwStatus)
{
    if (!pdwStatus)
        return E_POINTER;
    *pdwStatus = kMiscStatus;
    return S_OK;
}

// In-place activation --------------------------------------------------------------------------------

HRESULT CEcgViewerControl::InPlaceActivate(HWND hwndParent, LPCRECT lprcPosRect, bool bShow)
{
    // Activating twice is allowed: an existing window is only shown, with SW_SHOWNA so that it
    // does not take the activation.
    if (m_hWnd) {
        if (bShow)
            ShowWindow(m_hWnd, SW_SHOWNA);
        return S_OK;
    }
    if (!m_pClientSite)
        return E_UNEXPECTED;
    // This reference ends in m_pInPlaceSite on success; every failure after this point has to
    // release it.
    IOleInPlaceSite* pSite = nullptr;
    HRESULT hr = m_pClientSite->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&pSite));
    if (FAILED(hr))
        return hr;
    // Compared with S_OK because a site says no with S_FALSE, which SUCCEEDED would let through.
    if (pSite->CanInPlaceActivate() != S_OK) {
        pSite->Release();
        return E_FAIL;
    }
    // From here the site counts the control as active, so a failure to create the window must be
    // followed by OnInPlaceDeactivate.
    pSite->OnInPlaceActivate();
    HWND hParent = nullptr;
    if (FAILED(pSite->GetWindow(&hParent)) || !hParent)
        hParent = hwndParent;
    // The caller's rectangle is the starting value, which GetWindowContext may replace. With
    // neither, the window starts with no size and waits for SetObjectRects.
    RECT rcPos = lprcPosRect ? *lprcPosRect : RECT{0, 0, 0, 0}, rcClip = rcPos;
    IOleInPlaceFrame* pFrame = nullptr;
    IOleInPlaceUIWindow* pDoc = nullptr;
    OLEINPLACEFRAMEINFO info = {sizeof(info)};
    // The frame and document pointers are of no use here, but they arrive with a reference each
    // and have to be released.
    if (SUCCEEDED(pSite->GetWindowContext(&pFrame, &pDoc, &rcPos, &rcClip, &info))) {
        if (pFrame)
            pFrame->Release();
        if (pDoc)
            pDoc->Release();
    }
    // The last argument carries this object to WM_NCCREATE, where WndProc ties it to the window.
    m_hWnd = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_CLIPSIBLINGS | (bShow ? WS_VISIBLE : 0), rcPos.left,
                             rcPos.top, rcPos.right - rcPos.left, rcPos.bottom - rcPos.top, hParent, nullptr,
                             EcgModuleInstance(), this);
    if (!m_hWnd) {
        // The error is read before the site is called, since that call could overwrite it. A last
        // error of 0 would turn into S_OK, hence the fallback to E_FAIL on return.
        hr = HRESULT_FROM_WIN32(GetLastError());
        pSite->OnInPlaceDeactivate();
        pSite->Release();
        return FAILED(hr) ? hr : E_FAIL;
    }
    // Set only after the window exists: if creation fails half-way, OnWindowGone finds no site and
    // the failure branch alone reports the deactivation.
    m_pInPlaceSite = pSite;
    m_bPictureStale = true;
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::GetWindow(HWND* phwnd)
{
    if (!phwnd)
        return E_POINTER;
    *phwnd = m_hWnd;
    return m_hWnd ? S_OK : E_FAIL;
}

// Can be called in any state; what is already gone is skipped. Close and the destructor both rely
// on that.
STDMETHODIMP CEcgViewerControl::InPlaceDeactivate()
{
    if (m_hWnd) {
        // DestroyWindow sends WM_NCDESTROY before it returns, which runs OnWindowGone. The flag
        // keeps that call from notifying the site, which is done below.
        m_bDestroyingWindow = true;
        DestroyWindow(m_hWnd);
        m_bDestroyingWindow = false;
        m_hWnd = nullptr;
    }
    m_renderer.Free();
    if (m_pInPlaceSite) {
        // The member is cleared before the site is called, so a call back into InPlaceDeactivate
        // finds nothing left to report or release.
        IOleInPlaceSite* pSite = m_pInPlaceSite;
        m_pInPlaceSite = nullptr;
        pSite->OnInPlaceDeactivate();
        pSite->Release();
    }
    return S_OK;
}

// The window went away without us (its parent dialog was destroyed): leave the active state too.
void CEcgViewerControl::OnWindowGone()
{
    m_hWnd = nullptr;
    m_renderer.Free();
    // False when InPlaceDeactivate is destroying the window, because that method notifies the site
    // itself.
    if (!m_bDestroyingWindow && m_pInPlaceSite) {
        IOleInPlaceSite* pSite = m_pInPlaceSite;
        m_pInPlaceSite = nullptr;
        pSite->OnInPlaceDeactivate();
        pSite->Release();
    }
}

// Moves the window within its parent; a new size comes back as WM_SIZE and makes the picture
// stale. The clip rectangle is ignored, and without a window the position is not remembered.
STDMETHODIMP CEcgViewerControl::SetObjectRects(LPCRECT lprcPosRect, LPCRECT)
{
    if (!lprcPosRect)
        return E_POINTER;
    if (m_hWnd && !SetWindowPos(m_hWnd, nullptr, lprcPosRect->left, lprcPosRect->top,
                                lprcPosRect->right - lprcPosRect->left, lprcPosRect->bottom - lprcPosRect->top,
                                SWP_NOZORDER | SWP_NOACTIVATE))
        return HRESULT_FROM_WIN32(GetLastError());
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::GetControlInfo(CONTROLINFO* pCI)
{
    if (!pCI)
        return E_POINTER;
    pCI->cb = sizeof(CONTROLINFO);
    pCI->hAccel = nullptr;
    pCI->cAccel = 0;
    pCI->dwFlags = 0;
    return S_OK;
}

// Window ---------------------------------------------------------------------------------------------

LRESULT CALLBACK CEcgViewerControl::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    try {
        // Messages that come before the object is tied to the window find null user data and go to
        // DefWindowProcW.
        if (msg == WM_NCCREATE) {
            auto* pcs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pcs->lpCreateParams));
        }
        auto* pThis = reinterpret_cast<CEcgViewerControl*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (pThis) {
            if (msg == WM_NCDESTROY) {
                // Cleared first, so that later messages for this window no longer reach the
                // object. Control then falls through to DefWindowProcW, which touches only hWnd.
                SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
                pThis->OnWindowGone();
            } else {
                // OnMessage works with m_hWnd, which InPlaceActivate assigns only when
                // CreateWindowExW has returned.
                if (!pThis->m_hWnd)
                    pThis->m_hWnd = hWnd;  // messages sent during CreateWindowEx
                return pThis->OnMessage(msg, wParam, lParam);
            }
        }
    } catch (...) {
        // A failed repaint leaves the old picture; nothing may cross the window procedure.
    }
    return DefWindowProcW(hWnd, msg, wParam, lParam);
}

LRESULT CEcgViewerControl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
    case WM_SIZE:
        m_bPictureStale = true;
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(m_hWnd, &ps);
        if (hdc) {
            RECT rc;
            GetClientRect(m_hWnd, &rc);
            const SIZE dpi = WindowDpi(hdc);
            // Size and DPI are compared as well as the flag, because the DPI can change, for
            // instance on a move to another monitor, without any change of state.
            if (m_bPictureStale || m_renderer.Width() != rc.right || m_renderer.Height() != rc.bottom ||
                m_renderer.DpiX() != dpi.cx || m_renderer.DpiY() != dpi.cy) {
                if (m_renderer.Render(DrawnState(), DisplaySignal(), rc.right, rc.bottom, dpi.cx, dpi.cy))
                    m_bPictureStale = false;
            }
            // After a failed render the flag stays set: nothing is copied, and the next paint
            // tries again.
            if (!m_bPictureStale)
                BitBlt(hdc, 0, 0, rc.right, rc.bottom, m_renderer.GetDC(), 0, 0, SRCCOPY);
            EndPaint(m_hWnd, &ps);
        }
        return 0;
    }
    case WM_MOUSEACTIVATE:
        // A click in the picture does not activate the window, but the click message itself is
        // still delivered.
        return MA_NOACTIVATE;
    default:
        // Its container forwards these to it (a child window is not sent them by the system).
        if (CHighContrastMode::IsChangeMessage(msg, wParam)) {
            // The picture is redrawn even if the mode is still on, as the system colours
            // themselves may have changed. DrawnState reads them anew.
            m_bHighContrast = CHighContrastMode::IsOn();
            m_bPictureStale = true;
            InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return DefWindowProcW(m_hWnd, msg, wParam, lParam);
    }
}

EcgViewerState CEcgViewerControl::DrawnState() const
{
    // The trace, the lead texts and the marks as text is drawn, the grid as disabled text, on the
    // window colour.
    static constexpr int kSystemColors[ECGITEM_COUNT] = {COLOR_WINDOWTEXT, COLOR_GRAYTEXT, COLOR_WINDOW,
                                                          COLOR_WINDOWTEXT, COLOR_WINDOWTEXT};
    // Works on a copy, so m_state keeps its own colours for GetItemColor and for when high
    // contrast is turned off. A colour the caller has set explicitly is kept even in high
    // contrast.
    EcgViewerState st = m_state;
    if (m_bHighContrast)
        for (int i = 0; i < ECGITEM_COUNT; ++i)
            if (!st.colorSet[i])
                st.colors[i] = GetSysColor(kSystemColors[i]);
    return st;
}

SIZE CEcgViewerControl::WindowDpi(HDC hdc) const
{
    // The window's own DPI where the system keeps one per window (the host lays its dialog out by
    // it), otherwise the DC's logical pixels per inch.
    typedef UINT(WINAPI * GetDpiForWindowFn)(HWND);
    // Looked up at run time, once per process, because older Windows versions do not export the
    // function and a static import would keep the module from loading there.
    static const GetDpiForWindowFn pfn = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (pfn && m_hWnd) {
        const int nDpi = int(pfn(m_hWnd));
        if (nDpi > 0)
            return {nDpi, nDpi};
    }
    return {GetDeviceCaps(hdc, LOGPIXELSX), GetDeviceCaps(hdc, LOGPIXELSY)};
}

// Called after m_state has been changed. It only sets flags and asks for a repaint, so several
// setters in a row cost one filter run and one redraw at the next paint. The view sink is told
// even when there is no window.
void CEcgViewerControl::StateChanged(bool bSignal)
{
    if (bSignal)
        m_bSignalStale = true;
    m_bPictureStale = true;
    if (m_hWnd)
        InvalidateRect(m_hWnd, nullptr, FALSE);
    if (m_pViewSink)
        m_pViewSink->OnViewChange(DVASPECT_CONTENT, -1);
}

// Returns the cached filtered signal, recomputing it only when needed. The reference is to a
// member, so a later call can change what it shows.
const CEcgSignal& CEcgViewerControl::DisplaySignal()
{
    CEcgSignal::Filter f;
    f.nType = m_state.nFilterType;
    // Only the parameters the type uses are copied and the rest keep their defaults: type 1 with
    // baseline 2 and smoothness 1 gives {1, 2.0, 1, 1.0}, and type 2 uses none of them.
    switch (f.nType) {
    case 0: f.dBaseline = m_state.nBaselineAmplitude; break;
    case 1: f.dBaseline = m_state.nBaselineAmplitude; f.nSmoothness = m_state.nSmoothness; break;
    case 3: f.dBaseline = m_state.fBaseline3; f.dQrs = m_state.fQrsAmplitude; break;
    default: break;
    }
    if (m_bSignalStale || !(f == m_displayFilter)) {
        // The filter always starts from the source recording, never from the previous result, so
        // effects do not pile up. If it throws, the key and the flag below stay as they were and
        // the next call tries again.
        m_display = CEcgSignal::Source().Filtered(f);
        m_displayFilter = f;
        m_bSignalStale = false;
    }
    return m_display;
}

// IViewObject2 ---------------------------------------------------------------------------------------

STDMETHODIMP CEcgViewerControl::Draw(DWORD dwDrawAspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC hdcDraw,
                                     LPCRECTL lprcBounds, LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR)
{
    if (dwDrawAspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!hdcDraw || !lprcBounds)
        return E_INVALIDARG;
    int cx = lprcBounds->right - lprcBounds->left, cy = lprcBounds->bottom - lprcBounds->top;
    if (cx <= 0 || cy <= 0)
        return E_INVALIDARG;
    try {
        // The millimetres of the device drawn on: a printer's are not the screen's.
        CEcgRenderer renderer;
        if (!renderer.Render(DrawnState(), DisplaySignal(), cx, cy, GetDeviceCaps(hdcDraw, LOGPIXELSX),
                             GetDeviceCaps(hdcDraw, LOGPIXELSY)))
            return E_OUTOFMEMORY;
        if (!BitBlt(hdcDraw, lprcBounds->left, lprcBounds->top, cx, cy, renderer.GetDC(), 0, 0, SRCCOPY))
            return E_FAIL;
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

// Holds one sink at a time: a new one replaces the old, null removes it. The new sink is
// referenced first in case both are the same.
STDMETHODIMP CEcgViewerControl::SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* pAdvSink)
{
    if (pAdvSink)
        pAdvSink->AddRef();
    if (m_pViewSink)
        m_pViewSink->Release();
    m_pViewSink = pAdvSink;
    m_dwViewAspects = aspects;
    m_dwViewAdvf = advf;
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::GetAdvise(DWORD* pAspects, DWORD* pAdvf, IAdviseSink** ppAdvSink)
{
    // Each output is optional; a returned sink carries a reference the caller must release.
    if (pAspects)
        *pAspects = m_dwViewAspects;
    if (pAdvf)
        *pAdvf = m_dwViewAdvf;
    if (ppAdvSink) {
        *ppAdvSink = m_pViewSink;
        if (m_pViewSink)
            m_pViewSink->AddRef();
    }
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::GetExtent(DWORD dwDrawAspect, LONG, DVTARGETDEVICE*, LPSIZEL lpsizel)
{
    return GetExtent(dwDrawAspect, lpsizel);
}

// IPersistStreamInit ---------------------------------------------------------------------------------

STDMETHODIMP CEcgViewerControl::GetClassID(CLSID* pClassID) { return GetUserClassID(pClassID); }

STDMETHODIMP CEcgViewerControl::Load(LPSTREAM pStm)
{
    if (!pStm)
        return E_POINTER;
    // A stream that says how long it is must hold exactly our 20 bytes from here on.
    STATSTG stat = {};
    // A stream that cannot give its length skips this test and depends on the byte count of the
    // read below.
    if (SUCCEEDED(pStm->Stat(&stat, STATFLAG_NONAME))) {
        LARGE_INTEGER zero = {};
        ULARGE_INTEGER pos = {};
        // Seeking by 0 only reports the position, as the data may start inside a larger stream:
        // length 52 at position 32 leaves 20 and passes. The smaller-than test comes first because
        // the unsigned difference would wrap.
        if (SUCCEEDED(pStm->Seek(zero, STREAM_SEEK_CUR, &pos)) &&
            (stat.cbSize.QuadPart < pos.QuadPart || stat.cbSize.QuadPart - pos.QuadPart != kStreamBytes))
            return E_FAIL;
    }
    BYTE data[kStreamBytes];
    ULONG cbRead = 0;
    HRESULT hr = pStm->Read(data, kStreamBytes, &cbRead);
    if (FAILED(hr))
        return hr;
    // A read can succeed and still deliver fewer bytes than asked for.
    if (cbRead != kStreamBytes)
        return E_FAIL;
    // Layout in DWORDs: flags at 0, version at 4, width at 8, height at 12, reserved at 16. Save
    // writes the same.
    DWORD flags = ReadDword(data), version = ReadDword(data + 4), reserved = ReadDword(data + 16);
    // As LONG, values from 0x80000000 up turn negative and fail the test for positive sizes.
    LONG cx = LONG(ReadDword(data + 8)), cy = LONG(ReadDword(data + 12));
    // One metre of HIMETRIC is more than any dialog holds: larger values are not ours.
    if (flags != 0 || version != kStreamVersion || reserved != 0 || cx <= 0 || cy <= 0 || cx > 100000 || cy > 100000)
        return E_UNEXPECTED;
    // Reached only when every field has passed, so a refused stream leaves the extent and the
    // dirty flag as they were.
    m_extent = {cx, cy};
    m_bDirty = false;
    m_bInitialised = true;
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::Save(LPSTREAM pStm, BOOL fClearDirty)
{
    if (!pStm)
        return E_POINTER;
    // The zeros stand for the flags and the reserved field, which Load requires to be 0.
    BYTE data[kStreamBytes] = {};
    WriteDword(data + 4, kStreamVersion);
    WriteDword(data + 8, DWORD(m_extent.cx));
    WriteDword(data + 12, DWORD(m_extent.cy));
    ULONG cbWritten = 0;
    HRESULT hr = pStm->Write(data, kStreamBytes, &cbWritten);
    if (FAILED(hr))
        return hr;
    // A short write can come with a success code; the object then stays dirty.
    if (cbWritten != kStreamBytes)
        return STG_E_MEDIUMFULL;
    if (fClearDirty)
        m_bDirty = false;
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::GetSizeMax(ULARGE_INTEGER* pCbSize)
{
    if (!pCbSize)
        return E_POINTER;
    pCbSize->QuadPart = kStreamBytes;
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::InitNew()
{
    // In HIMETRIC, so 69.06 x 59.27 mm; at 96 DPI that is 6906 * 96 / 2540 = 261 by 224 pixels.
    m_extent = {6906, 5927};
    m_bDirty = false;
    m_bInitialised = true;
    return S_OK;
}

// IDispatch ------------------------------------------------------------------------------------------

STDMETHODIMP CEcgViewerControl::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP CEcgViewerControl::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
}

STDMETHODIMP CEcgViewerControl::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId)
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (!rgszNames || !rgDispId || cNames == 0)
        return E_INVALIDARG;
    HRESULT hr = S_OK;
    rgDispId[0] = DISPID_UNKNOWN;
    // Names are compared without regard to case, as automation clients may change it.
    for (const Member& m : kMembers)
        if (rgszNames[0] && _wcsicmp(rgszNames[0], m.pszName) == 0)
            rgDispId[0] = m.id;
    if (rgDispId[0] == DISPID_UNKNOWN)
        hr = DISP_E_UNKNOWNNAME;
    // Arguments are positional only.
    for (UINT i = 1; i < cNames; ++i) {
        rgDispId[i] = DISPID_UNKNOWN;
        hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

STDMETHODIMP CEcgViewerControl::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                       VARIANT* pVarResult, EXCEPINFO*, UINT* puArgErr)
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    const Member* pMember = FindMember(dispIdMember);
    // A bit test, so a caller that combines DISPATCH_METHOD with DISPATCH_PROPERTYGET gets
    // through, while a pure property access does not.
    if (!pMember || !(wFlags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none = {};
    DISPPARAMS* pdp = pDispParams ? pDispParams : &none;
    if (pdp->cNamedArgs != 0)
        return DISP_E_NONAMEDARGS;
    // There are no optional arguments. The exact count also keeps InvokeMember's loop within both
    // argument arrays.
    if (pdp->cArgs != pMember->nArgs)
        return DISP_E_BADPARAMCOUNT;
    try {
        return InvokeMember(dispIdMember, pdp, pVarResult, puArgErr);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

// Expects what Invoke has checked: a listed id and the exact argument count. A value out of range
// is no COM error: the call returns S_OK with ECGRESULT_REFUSED as its result and leaves the state
// alone.
HRESULT CEcgViewerControl::InvokeMember(DISPID id, DISPPARAMS* pdp, VARIANT* pResult, UINT* puArgErr)
{
    const Member* pMember = FindMember(id);
    // Coerce every argument first, so that a bad one changes nothing.
    VARIANT args[4];
    for (UINT i = 0; i < pMember->nArgs; ++i) {
        VariantInit(&args[i]);
        UINT uArgErr = 0;
        // Position i counts from the first argument. Types are converted where possible, so a
        // script's long 8 becomes a short, but 70000 does not fit and fails.
        HRESULT hr = DispGetParam(pdp, i, pMember->args[i], &args[i], &uArgErr);
        if (FAILED(hr)) {
            // Of four arguments, a bad second one (i = 1) is reported as 4 - 1 - 1 = 2.
            if (puArgErr)
                *puArgErr = pdp->cArgs - 1 - i;  // index into rgvarg, which holds the arguments in reverse
            for (UINT j = 0; j < i; ++j)
                VariantClear(&args[j]);
            return hr;
        }
    }
    EcgViewerState& st = m_state;
    short result = ECGRESULT_REFUSED;
    bool bColor = false;
    COLORREF crResult = CLR_INVALID;
    bool bChanged = false, bSignal = false;
    // Sets one field when the value is accepted; the result says whether it was.
    auto set = [&](short EcgViewerState::*pField, short value, bool bSignalToo) {
        // Compared before the write; setting the value a field already has is accepted but causes
        // no repaint.
        bChanged = st.*pField != value;
        bSignal = bChanged && bSignalToo;
        st.*pField = value;
        result = ECGRESULT_ACCEPTED;
    };
    if (const ShortSetter* pSetter = FindEntry(kShortSetters, &ShortSetter::id, id)) {
        if (pSetter->accepts(args[0].iVal))
            set(pSetter->pField, args[0].iVal, pSetter->bSignal);
    } else {
        switch (id) {
        case ECGDISPID_GetGridType:
            result = st.nGridType;
            break;
        case ECGDISPID_SetItemColor:
            // The limit refuses COLORREFs with a high byte, such as palette indexes and
            // CLR_INVALID.
            if (args[0].iVal >= 0 && args[0].iVal < ECGITEM_COUNT && args[1].ulVal <= 0x00FFFFFF) {
                // A first explicit set counts as a change even with the same colour, since in high
                // contrast it replaces the system colour in the picture.
                bChanged = st.colors[args[0].iVal] != args[1].ulVal || !st.colorSet[args[0].iVal];
                st.colors[args[0].iVal] = args[1].ulVal;
                st.colorSet[args[0].iVal] = true;
                result = ECGRESULT_ACCEPTED;
            }
            break;
        case ECGDISPID_GetItemColor:
            // Returns the stored colour, not the system colour high contrast may draw instead; an
            // unknown item gives CLR_INVALID.
            bColor = true;
            if (args[0].iVal >= 0 && args[0].iVal < ECGITEM_COUNT)
                crResult = st.colors[args[0].iVal];
            break;
        case ECGDISPID_SetColorLevel: {
            const ColorLevels* pLevels = FindEntry(kColorLevels, &ColorLevels::nFilterType, args[0].iVal);
            const short level = args[1].iVal;
            if (pLevels && std::count(std::begin(pLevels->levels), std::end(pLevels->levels), level) != 0)
                set(pLevels->pField, level, false);
            break;
        }
        case ECGDISPID_SetSmoothFilter3Params: {
            float qrs = args[0].fltVal, baseline = args[1].fltVal, gamma = args[3].fltVal;
            short level = args[2].iVal;
            // The four values are taken together or not at all: one out of range refuses the whole
            // call.
            if (InRange(qrs, 0.0f, 4.0f) && InRange(baseline, 0.0f, 4.0f) && level >= 1 && level <= 8 &&
                InRange(gamma, 0.01f, 10.0f)) {
                bChanged = st.fQrsAmplitude != qrs || st.fBaseline3 != baseline || st.nColorLevel3 != level ||
                           st.fGamma != gamma;
                // The level and the gamma affect only how the trace is drawn, so changing them
                // alone does not run the filter again.
                bSignal = st.fQrsAmplitude != qrs || st.fBaseline3 != baseline;
                st.fQrsAmplitude = qrs;
                st.fBaseline3 = baseline;
                st.nColorLevel3 = level;
                st.fGamma = gamma;
                result = ECGRESULT_ACCEPTED;
            }
            break;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }
    // Runs after the whole state has been written, because the view sink it calls could ask for a
    // drawing at once.
    if (bChanged)
        StateChanged(bSignal);
    if (pResult) {
        // The result is treated as uninitialised memory: an earlier content is overwritten, not
        // released. A caller may also pass null to ignore it.
        VariantInit(pResult);
        if (bColor) {
            pResult->vt = VT_UI4;
            pResult->ulVal = crResult;
        } else {
            pResult->vt = VT_I2;
            pResult->iVal = result;
        }
    }
    return S_OK;
}
