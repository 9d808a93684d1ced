/*
 * Hosts one ActiveX control in a parent window. Create wraps saved bytes in a stream,
 * CreateFromStream builds the site, and CreateControl loads the control, activates it in place and
 * records its window. During activation the control calls back through the site interfaces for its
 * parent, frame and position. Afterwards callers reach its methods and properties through
 * InvokeHelper, which packs a C argument list into VARIANTs. Destroy is the way out: it closes the
 * control first, so that the control's references to the site can go, and then drops the site's
 * own.
 */
#include "COleControlSite.h"
#include "CScreenDC.h"
#include <memory>
#include <new>

namespace {

// Only these bits are carried over from the requested style; the others stay as the control chose
// them.
constexpr DWORD kAppliedStyles = WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_DISABLED | WS_BORDER;

// Pixels of the screen to HIMETRIC (0.01 mm).
SIZEL PixelsToHimetric(int cx, int cy)
{
    CScreenDC screen;
    // There are 2540 units of 0.01 mm to the inch: at 96 dpi, 96 pixels give 2540 and 200 give
    // 5292, as MulDiv rounds.
    return {MulDiv(cx, 2540, screen.GetDpi(LOGPIXELSX)), MulDiv(cy, 2540, screen.GetDpi(LOGPIXELSY))};
}

// Fills one argument from the caller's list; false for a VT code we do not pass.
bool TakeArgument(VARTYPE vt, va_list& args, VARIANT& v)
{
    // On failure v is left VT_EMPTY and owns nothing.
    VariantInit(&v);
    v.vt = vt;
    switch (vt) {
    // C promotes small integers to int and float to double in a variable argument list, so va_arg
    // must name the promoted type.
    case VT_I2: v.iVal = static_cast<SHORT>(va_arg(args, int)); return true;
    case VT_I4: v.lVal = va_arg(args, long); return true;
    case VT_R4: v.fltVal = static_cast<float>(va_arg(args, double)); return true;
    case VT_R8: v.dblVal = va_arg(args, double); return true;
    case VT_BSTR: {
        const wchar_t* psz = va_arg(args, const wchar_t*);
        // SysAllocString returns null for a null pointer, which the next test would take for lack
        // of memory, hence the substitute literal.
        v.bstrVal = SysAllocString(psz ? psz : L"");
        if (!v.bstrVal) {
            v.vt = VT_EMPTY;
            return false;
        }
        return true;
    }
    case VT_ERROR: v.scode = va_arg(args, SCODE); return true;
    // Turns any nonzero BOOL into VARIANT_TRUE, which is -1 and not 1.
    case VT_BOOL: v.boolVal = va_arg(args, BOOL) ? VARIANT_TRUE : VARIANT_FALSE; return true;
    case VT_VARIANT: {
        const VARIANT* pv = va_arg(args, const VARIANT*);
        // VariantCopy clears its target first, so the target must be a valid empty VARIANT.
        v.vt = VT_EMPTY;
        return pv && SUCCEEDED(VariantCopy(&v, const_cast<VARIANT*>(pv)));
    }
    case VT_UI1: v.bVal = static_cast<BYTE>(va_arg(args, int)); return true;
    case VT_UI2: v.uiVal = static_cast<USHORT>(va_arg(args, int)); return true;
    case VT_UI4: v.ulVal = va_arg(args, unsigned long); return true;
    default: v.vt = VT_EMPTY; return false;
    }
}

// Writes the result to pvRet as the C type that matches vtRet. The target is treated as raw
// memory: an old BSTR or VARIANT there is overwritten, not freed. The caller must free a returned
// BSTR or clear a returned VARIANT.
HRESULT StoreResult(VARIANT& res, VARTYPE vtRet, void* pvRet)
{
    if (vtRet == VT_VARIANT) {
        VariantInit(static_cast<VARIANT*>(pvRet));
        return VariantCopy(static_cast<VARIANT*>(pvRet), &res);
    }
    // Converts in place, so a control that answers VT_I2 5 still satisfies a caller asking for
    // VT_I4.
    HRESULT hr = VariantChangeType(&res, &res, 0, vtRet);
    if (FAILED(hr))
        return hr;
    switch (vtRet) {
    case VT_I2: *static_cast<SHORT*>(pvRet) = res.iVal; break;
    case VT_I4: *static_cast<LONG*>(pvRet) = res.lVal; break;
    case VT_UI4: *static_cast<ULONG*>(pvRet) = res.ulVal; break;
    case VT_R4: *static_cast<float*>(pvRet) = res.fltVal; break;
    case VT_R8: *static_cast<double*>(pvRet) = res.dblVal; break;
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = res.boolVal != VARIANT_FALSE; break;
    case VT_BSTR:
        *static_cast<BSTR*>(pvRet) = res.bstrVal;
        res.vt = VT_EMPTY;  // ownership passes to the caller
        break;
    default: return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

}  // namespace

COleControlSite::COleControlSite(REFCLSID clsid, HWND hWndParent, const RECT& rc, UINT nID, DWORD dwStyle)
    : m_clsid(clsid), m_hWndParent(hWndParent), m_rect(rc), m_nID(nID), m_dwStyle(dwStyle)
{
}

COleControlSite::~COleControlSite() { ReleaseControl(); }

// Returns null on failure, with the reason in *phr if given. With no initial data the stream stays
// null and the control starts with its defaults.
COleControlSite* COleControlSite::Create(REFCLSID clsid, HWND hWndParent, const RECT& rc, UINT nID, DWORD dwStyle,
                                         const BYTE* pInitData, UINT cbInitData, HRESULT* phr)
{
    IStream* pStream = nullptr;
    if (pInitData && cbInitData > 0) {
        // TRUE ties the memory block to the stream, so the last Release frees both.
        HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &pStream);
        ULONG cbWritten = 0;
        if (SUCCEEDED(hr))
            hr = pStream->Write(pInitData, cbInitData, &cbWritten);
        LARGE_INTEGER zero = {};
        // The write left the position at the end; without the seek the control would read nothing.
        // A short write counts as failure.
        if (SUCCEEDED(hr))
            hr = cbWritten == cbInitData ? pStream->Seek(zero, STREAM_SEEK_SET, nullptr) : STG_E_MEDIUMFULL;
        if (FAILED(hr)) {
            if (pStream)
                pStream->Release();
            if (phr)
                *phr = hr;
            return nullptr;
        }
    }
    COleControlSite* pSite = CreateFromStream(clsid, hWndParent, rc, nID, dwStyle, pStream, phr);
    if (pStream)
        pStream->Release();
    return pSite;
}

COleControlSite* COleControlSite::CreateFromStream(REFCLSID clsid, HWND hWndParent, const RECT& rc, UINT nID,
                                                   DWORD dwStyle, IStream* pPersist, HRESULT* phr)
{
    COleControlSite* pSite = new (std::nothrow) COleControlSite(clsid, hWndParent, rc, nID, dwStyle);
    HRESULT hr = pSite ? pSite->CreateControl(pPersist) : E_OUTOFMEMORY;
    if (phr)
        *phr = hr;
    if (FAILED(hr)) {
        // A half-created control may already hold references to the site, so it is taken down
        // through Destroy rather than deleted.
        if (pSite)
            pSite->Destroy();
        return nullptr;
    }
    return pSite;
}

// The steps follow the order that controls expect: create, set the site, load the state, set the
// size, activate, then find the window. A failure returns at once and leaves what was acquired in
// the members, for ReleaseControl to undo.
HRESULT COleControlSite::CreateControl(IStream* pPersist)
{
    if (!IsWindow(m_hWndParent))
        return E_INVALIDARG;
    HRESULT hr = CoCreateInstance(m_clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(&m_pObject));
    if (FAILED(hr)) {
        m_pObject = nullptr;
        return hr;
    }
    DWORD dwMisc = 0;
    if (FAILED(m_pObject->GetMiscStatus(DVASPECT_CONTENT, &dwMisc)))
        dwMisc = 0;
    // Some controls read ambient properties while loading and ask for the site before their state;
    // the others get it after.
    const bool bSiteFirst = (dwMisc & OLEMISC_SETCLIENTSITEFIRST) != 0;
    if (bSiteFirst && FAILED(hr = m_pObject->SetClientSite(this)))
        return hr;

    IPersistStreamInit* pInit = nullptr;
    if (SUCCEEDED(m_pObject->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&pInit)))) {
        // A control must get either Load or InitNew, and not both.
        hr = pPersist ? pInit->Load(pPersist) : pInit->InitNew();
        pInit->Release();
        if (FAILED(hr))
            return hr;
    } else if (pPersist) {
        // The older interface has no InitNew, so it matters only when there is state to load. A
        // control with neither interface then fails.
        IPersistStream* pStm = nullptr;
        hr = m_pObject->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&pStm));
        if (FAILED(hr))
            return hr;
        hr = pStm->Load(pPersist);
        pStm->Release();
        if (FAILED(hr))
            return hr;
    }
    if (!bSiteFirst && FAILED(hr = m_pObject->SetClientSite(this)))
        return hr;
    m_pObject->SetHostNames(L"AfxLite", nullptr);
    SIZEL extent = PixelsToHimetric(m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
    m_pObject->SetExtent(DVASPECT_CONTENT, &extent);  // a control with a fixed size may refuse

    // Not fatal: the control can still be shown, and InvokeHelperV later reports E_NOINTERFACE.
    if (FAILED(m_pObject->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_pDispatch))))
        m_pDispatch = nullptr;
    // The control may call GetWindow, GetWindowContext and OnInPlaceActivate on this site before
    // DoVerb returns, so m_hWndParent and m_rect must already be set.
    hr = m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, m_hWndParent, &m_rect);
    if (FAILED(hr))
        return hr;
    hr = m_pObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_pInPlaceObject));
    if (FAILED(hr)) {
        m_pInPlaceObject = nullptr;
        return hr;
    }
    HWND hWnd = nullptr;
    if (FAILED(m_pInPlaceObject->GetWindow(&hWnd)) || !IsWindow(hWnd))
        return E_FAIL;  // a windowless control cannot stand in for a dialog item
    m_hWndCtrl = hWnd;
    // Gives the window its control ID, so that GetDlgItem on its parent can find it.
    SetWindowLongPtrW(hWnd, GWLP_ID, static_cast<LONG_PTR>(m_nID));
    DWORD dwOld = static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_STYLE));
    // Clears the carried bits, sets the requested ones and keeps the current visibility, since
    // changing WS_VISIBLE here would bypass ShowWindow. For example, a control with WS_BORDER
    // asked for only WS_TABSTOP loses the border and gains the tab stop.
    DWORD dwNew = (dwOld & ~kAppliedStyles) | (m_dwStyle & kAppliedStyles & ~WS_VISIBLE) | (dwOld & WS_VISIBLE);
    if (dwNew != dwOld) {
        SetWindowLongPtrW(hWnd, GWL_STYLE, static_cast<LONG_PTR>(dwNew));
        // Windows caches frame data, so a changed border shows only after SWP_FRAMECHANGED.
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // SW_SHOWNA shows the window without taking activation from the current one.
    ShowWindow(hWnd, (m_dwStyle & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    return S_OK;
}

// Undoes CreateControl at whatever point it stopped. Each pointer is tested and then cleared, so a
// second call, such as the one from the destructor after Destroy, does nothing.
void COleControlSite::ReleaseControl()
{
    if (m_pInPlaceObject) {
        m_pInPlaceObject->InPlaceDeactivate();
        m_pInPlaceObject->Release();
        m_pInPlaceObject = nullptr;
    }
    if (m_pDispatch) {
        m_pDispatch->Release();
        m_pDispatch = nullptr;
    }
    if (m_pObject) {
        // Close comes while the site is still set, so the control can notify it. Clearing the site
        // then makes the control drop its references, which would otherwise keep both objects
        // alive.
        m_pObject->Close(OLECLOSE_NOSAVE);
        m_pObject->SetClientSite(nullptr);
        m_pObject->Release();
        m_pObject = nullptr;
    }
    m_hWndCtrl = nullptr;
}

void COleControlSite::Destroy()
{
    ReleaseControl();
    // May delete this object, so the pointer must not be used after Destroy.
    Release();
}

// The control's own window, unlike the IOleInPlaceSite method of the same name, which gives the
// parent. The check covers a window that has been destroyed meanwhile.
HWND COleControlSite::GetWindow() const { return m_hWndCtrl && IsWindow(m_hWndCtrl) ? m_hWndCtrl : nullptr; }

// pbParamInfo is a list of one-byte VT codes ended by zero, and args must match it in number and
// type. Null means no arguments. With vtRet VT_EMPTY the result is not requested and pvRet may be
// null.
HRESULT COleControlSite::InvokeHelperV(DISPID dispid, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list args)
{
    m_uLastArgErr = 0;
    if (!m_pDispatch)
        return E_NOINTERFACE;
    if (vtRet != VT_EMPTY && !pvRet)
        return E_POINTER;
    UINT cArgs = 0;
    while (pbParamInfo && pbParamInfo[cArgs])
        ++cArgs;
    std::unique_ptr<VARIANT[]> pArgs(cArgs ? new (std::nothrow) VARIANT[cArgs] : nullptr);
    VARIANT* rgvarg = pArgs.get();
    if (cArgs && !rgvarg)
        return E_OUTOFMEMORY;
    HRESULT hr = S_OK;
    va_list ap;
    // Works on a copy, so the caller's list is not advanced.
    va_copy(ap, args);
    UINT nFilled = 0;
    // rgvarg holds the arguments last first.
    for (; nFilled < cArgs; ++nFilled) {
        // With codes VT_I4, VT_BSTR, 0 there are two arguments: the long goes to rgvarg[1] and the
        // string to rgvarg[0].
        if (!TakeArgument(pbParamInfo[nFilled], ap, rgvarg[cArgs - 1 - nFilled])) {
            hr = E_INVALIDARG;
            break;
        }
    }
    va_end(ap);
    if (SUCCEEDED(hr)) {
        DISPPARAMS dp = {rgvarg, nullptr, cArgs, 0};
        DISPID dispidNamed = DISPID_PROPERTYPUT;
        // Automation requires the new value of a property put to be a named argument. Named
        // arguments come first in rgvarg, and the reversed order has already put the last one, the
        // value, at index 0.
        if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            dp.rgdispidNamedArgs = &dispidNamed;
            dp.cNamedArgs = 1;
        }
        VARIANT res;
        // Must be valid before the call, because VariantClear below runs even when Invoke fails.
        VariantInit(&res);
        EXCEPINFO ei = {};
        UINT uArgErr = 0;
        hr = m_pDispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &dp,
                                 vtRet == VT_EMPTY ? nullptr : &res, &ei, &uArgErr);
        // A server may put off filling in the error strings; the callback fills them, and they are
        // ours to free.
        if (hr == DISP_E_EXCEPTION && ei.pfnDeferredFillIn)
            ei.pfnDeferredFillIn(&ei);
        SysFreeString(ei.bstrSource);
        SysFreeString(ei.bstrDescription);
        SysFreeString(ei.bstrHelpFile);
        // The index counts within rgvarg, so from the end: with three arguments, 0 means the
        // third.
        if (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_PARAMNOTFOUND || hr == DISP_E_OVERFLOW)
            m_uLastArgErr = uArgErr;
        if (SUCCEEDED(hr) && vtRet != VT_EMPTY)
            hr = StoreResult(res, vtRet, pvRet);
        VariantClear(&res);
    }
    // Clears only the filled slots. The array is not initialised by new, so clearing the rest
    // would read garbage types.
    for (UINT i = 0; i < nFilled; ++i)
        VariantClear(&rgvarg[cArgs - 1 - i]);
    return hr;
}

HRESULT COleControlSite::InvokeHelper(DISPID dispid, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* pbParamInfo, ...)
{
    va_list args;
    va_start(args, pbParamInfo);
    HRESULT hr = InvokeHelperV(dispid, wFlags, vtRet, pvRet, pbParamInfo, args);
    va_end(args);
    return hr;
}

// IUnknown -------------------------------------------------------------------------------------------

STDMETHODIMP COleControlSite::QueryInterface(REFIID riid, void** ppv)
{
    // The casts matter: each interface has its own part of the object. IUnknown must give the same
    // pointer every time, so it always goes through IOleClientSite.
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleClientSite)
        *ppv = static_cast<IOleClientSite*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
        *ppv = static_cast<IOleInPlaceSite*>(this);
    else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
        *ppv = static_cast<IOleInPlaceFrame*>(this);
    else if (riid == IID_IOleControlSite)
        *ppv = static_cast<IOleControlSite*>(this);
    else if (riid == IID_IDispatch)
        *ppv = static_cast<IDispatch*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) COleControlSite::AddRef() { return InterlockedIncrement(&m_cRef); }

STDMETHODIMP_(ULONG) COleControlSite::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    LONG n = InterlockedDecrement(&m_cRef);
    if (n == 0)
        delete this;
    return n;
}

// IOleClientSite -------------------------------------------------------------------------------------

STDMETHODIMP COleControlSite::GetMoniker(DWORD, DWORD, IMoniker** ppmk)
{
    if (ppmk)
        *ppmk = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP COleControlSite::GetContainer(IOleContainer** ppContainer)
{
    // COM callers expect an out pointer to be null on failure.
    if (ppContainer)
        *ppContainer = nullptr;
    return E_NOINTERFACE;
}

// IOleInPlaceSite ------------------------------------------------------------------------------------

STDMETHODIMP COleControlSite::GetWindow(HWND* phwnd)
{
    if (!phwnd)
        return E_POINTER;
    *phwnd = m_hWndParent;
    return m_hWndParent ? S_OK : E_FAIL;
}

STDMETHODIMP COleControlSite::OnInPlaceActivate()
{
    m_bInPlaceActive = true;
    return S_OK;
}

STDMETHODIMP COleControlSite::OnInPlaceDeactivate()
{
    m_bInPlaceActive = false;
    // The control may destroy its window once inactive, so GetWindow() returns null from here on.
    m_hWndCtrl = nullptr;
    return S_OK;
}

// Tells the control where it sits during activation. This object serves as the frame, and a null
// document window means that frame and document are the same.
STDMETHODIMP COleControlSite::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                               LPRECT lprcPosRect, LPRECT lprcClipRect,
                                               LPOLEINPLACEFRAMEINFO lpFrameInfo)
{
    if (!ppFrame || !ppDoc || !lprcPosRect || !lprcClipRect || !lpFrameInfo)
        return E_POINTER;
    *ppFrame = static_cast<IOleInPlaceFrame*>(this);
    // The frame pointer handed out counts as a reference, which the control must release.
    AddRef();
    *ppDoc = nullptr;
    *lprcPosRect = m_rect;
    // Clips to the parent's client area, or to the control's own rectangle if that cannot be read.
    if (!GetClientRect(m_hWndParent, lprcClipRect))
        *lprcClipRect = m_rect;
    lpFrameInfo->fMDIApp = FALSE;
    lpFrameInfo->hwndFrame = GetAncestor(m_hWndParent, GA_ROOT);
    lpFrameInfo->haccel = nullptr;
    lpFrameInfo->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP COleControlSite::OnPosRectChange(LPCRECT lprcPosRect)
{
    if (!lprcPosRect)
        return E_POINTER;
    m_rect = *lprcPosRect;
    // Until CreateControl has obtained this interface, the new position is only recorded.
    // Afterwards it is passed straight back, which is what moves the control.
    if (m_pInPlaceObject)
        return m_pInPlaceObject->SetObjectRects(&m_rect, &m_rect);
    return S_OK;
}

// IOleControlSite ------------------------------------------------------------------------------------

STDMETHODIMP COleControlSite::GetExtendedControl(IDispatch** ppDisp)
{
    if (ppDisp)
        *ppDisp = nullptr;
    return E_NOTIMPL;
}

// dwFlags chooses the direction, and therefore which of the two points is read and which is
// written. If both directions are set, the first one tested wins.
STDMETHODIMP COleControlSite::TransformCoords(POINTL* pPtlHimetric, POINTF* pPtfContainer, DWORD dwFlags)
{
    if (!pPtlHimetric || !pPtfContainer)
        return E_POINTER;
    CScreenDC screen;
    const int dpiX = screen.GetDpi(LOGPIXELSX), dpiY = screen.GetDpi(LOGPIXELSY);
    if (dwFlags & XFORMCOORDS_HIMETRICTOCONTAINER) {
        // Dividing by a float keeps fractions: at 96 dpi, 1270 units give 48.0.
        pPtfContainer->x = pPtlHimetric->x * dpiX / 2540.0f;
        pPtfContainer->y = pPtlHimetric->y * dpiY / 2540.0f;
    } else if (dwFlags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
        // The cast drops the fraction: 100 pixels at 96 dpi give 2645, where PixelsToHimetric
        // would round to 2646.
        pPtlHimetric->x = static_cast<LONG>(pPtfContainer->x * 2540.0f / dpiX);
        pPtlHimetric->y = static_cast<LONG>(pPtfContainer->y * 2540.0f / dpiY);
    } else {
        return E_INVALIDARG;
    }
    return S_OK;
}

// Ambient properties ---------------------------------------------------------------------------------

STDMETHODIMP COleControlSite::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP COleControlSite::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
}

STDMETHODIMP COleControlSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return DISP_E_UNKNOWNNAME; }

// Answers the control's questions about its surroundings. Only property reads are served, by
// DISPID alone.
STDMETHODIMP COleControlSite::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS*, VARIANT* pVarResult,
                                     EXCEPINFO*, UINT*)
{
    if (!(wFlags & DISPATCH_PROPERTYGET) || !pVarResult)
        return DISP_E_MEMBERNOTFOUND;
    VariantInit(pVarResult);
    switch (dispIdMember) {
    // User mode true tells the control that it is running and not being designed. Message
    // reflection true says that the container sends notifications back to it.
    case DISPID_AMBIENT_USERMODE:
    case DISPID_AMBIENT_MESSAGEREFLECT:
        pVarResult->vt = VT_BOOL;
        pVarResult->boolVal = VARIANT_TRUE;
        return S_OK;
    // The control should respond to input and draw no design-time handles or hatching.
    case DISPID_AMBIENT_UIDEAD:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_SHOWHATCHING:
        pVarResult->vt = VT_BOOL;
        pVarResult->boolVal = VARIANT_FALSE;
        return S_OK;
    default:
        // Tells the control that the property is not offered, so it can use its own default.
        return DISP_E_MEMBERNOTFOUND;
    }
}
