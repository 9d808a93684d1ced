/*
 * Turns each dispatch call into one line of text, stores it in the recorder and then passes the
 * call on unchanged to the real control. The member's identifier and the typed arguments are put
 * into words by two helpers, and Invoke joins them. The object keeps its own reference count and
 * holds the real control's interfaces from construction until that count reaches 0.
 */
#include "CRecordingEcgControl.h"
#include "CEcgCallRecorder.h"
#include "EcgViewerIds.h"
#include <cstdio>

namespace {

// Null for an identifier not listed; Invoke then writes "dispid" and the number, so an unknown
// member still shows up in the list.
const char* MemberName(DISPID id)
{
    switch (id) {
    case ECGDISPID_SetPreviewFlag: return "SetPreviewFlag";
    case ECGDISPID_SetDisplayFormat: return "SetDisplayFormat";
    case ECGDISPID_SetGridType: return "SetGridType";
    case ECGDISPID_GetGridType: return "GetGridType";
    case ECGDISPID_SetItemColor: return "SetItemColor";
    case ECGDISPID_GetItemColor: return "GetItemColor";
    case ECGDISPID_SetFilterType: return "SetFilterType";
    case ECGDISPID_SetSmoothness: return "SetSmoothness";
    case ECGDISPID_SetColorLevel: return "SetColorLevel";
    case ECGDISPID_SetBaselineAmplitude: return "SetBaselineAmplitude";
    case ECGDISPID_SetSmoothFilter3Params: return "SetSmoothFilter3Params";
    default: return nullptr;
    }
}

// The type is written with the value, so a test can tell an I2 2 from an R4 2.
std::string Describe(const VARIANT& v)
{
    char buf[64];
    switch (v.vt) {
    case VT_I2: snprintf(buf, sizeof buf, "I2 %d", v.iVal); break;
    // Padded to six digits, so 0x0ae6f0 keeps its leading zero.
    case VT_UI4: snprintf(buf, sizeof buf, "UI4 0x%06lx", static_cast<unsigned long>(v.ulVal)); break;
    // Nine significant digits tell any two floats apart, and %g drops trailing zeros: 1.5f becomes
    // "R4 1.5" and 4.0f becomes "R4 4".
    case VT_R4: snprintf(buf, sizeof buf, "R4 %.9g", static_cast<double>(v.fltVal)); break;
    case VT_I4: snprintf(buf, sizeof buf, "I4 %ld", static_cast<long>(v.lVal)); break;
    case VT_R8: snprintf(buf, sizeof buf, "R8 %.17g", v.dblVal); break;
    // Other types appear by number only, by-reference ones included: VT_BYREF | VT_I2 gives
    // "VT16386".
    default: snprintf(buf, sizeof buf, "VT%u", static_cast<unsigned>(v.vt)); break;
    }
    return buf;
}

}  // namespace

CRecordingEcgControl::CRecordingEcgControl(CEcgCallRecorder& recorder, IUnknown* pInner)
    : m_recorder(recorder), m_pInner(pInner)
{
    // The creator releases its own reference after construction, so the front needs this one.
    m_pInner->AddRef();
    m_pInner->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&m_pObject));
    m_pInner->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_pInPlace));
    m_pInner->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&m_pPersist));
    m_pInner->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_pDispatch));
}

CRecordingEcgControl::~CRecordingEcgControl()
{
    // Goes from the last interface taken back to the inner IUnknown, skipping those the real
    // control did not supply.
    for (IUnknown* p : {static_cast<IUnknown*>(m_pDispatch), static_cast<IUnknown*>(m_pPersist),
                        static_cast<IUnknown*>(m_pInPlace), static_cast<IUnknown*>(m_pObject), m_pInner})
        if (p)
            p->Release();
}

STDMETHODIMP CRecordingEcgControl::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // IUnknown is answered through the IOleObject base each time. The four bases each carry their
    // own IUnknown, and COM compares objects by that pointer, so it must not vary.
    if (riid == IID_IUnknown || riid == IID_IOleObject)
        *ppv = static_cast<IOleObject*>(this);
    else if ((riid == IID_IOleWindow || riid == IID_IOleInPlaceObject) && m_pInPlace)
        *ppv = static_cast<IOleInPlaceObject*>(this);
    else if ((riid == IID_IPersistStreamInit || riid == IID_IPersist) && m_pPersist)
        *ppv = static_cast<IPersistStreamInit*>(this);
    else if (riid == IID_IDispatch && m_pDispatch)
        *ppv = static_cast<IDispatch*>(this);
    if (!*ppv)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CRecordingEcgControl::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_cRef)); }

STDMETHODIMP_(ULONG) CRecordingEcgControl::Release()
{
    // The result is kept in a local because m_cRef is gone once the object has deleted itself.
    LONG n = InterlockedDecrement(&m_cRef);
    if (n == 0)
        delete this;
    return static_cast<ULONG>(n);
}

STDMETHODIMP CRecordingEcgControl::Invoke(DISPID id, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pParams,
                                          VARIANT* pResult, EXCEPINFO* pExcep, UINT* puArgErr)
{
    std::string call = MemberName(id) ? MemberName(id) : "dispid" + std::to_string(id);
    // A property get or put is marked, so it cannot pass for a method call in a comparison.
    if (!(wFlags & DISPATCH_METHOD))
        call += "[not a method]";
    call += "(";
    // The arguments arrive last first.
    for (UINT i = 0; pParams && i < pParams->cArgs; ++i) {
        if (i)
            call += ", ";
        // With two arguments, i = 0 reads rgvarg[1] and i = 1 reads rgvarg[0], which gives the
        // order in which the caller wrote them.
        call += Describe(pParams->rgvarg[pParams->cArgs - 1 - i]);
    }
    call += ")";
    // Recorded before the call goes on, so one that the control refuses is listed too; its result
    // goes back to the caller untouched.
    m_recorder.Record(call);
    return m_pDispatch->Invoke(id, riid, lcid, wFlags, pParams, pResult, pExcep, puArgErr);
}
