#include "CSavedConnectionPoint.h"
#include "CAutomationServer.h"
#include <olectl.h>

namespace {
const DISPID kDispIdSaved = 1;  // DSettingsDialogEvents::Saved, as DovarozAutomation.idl numbers it
}  // namespace

CSavedConnectionPoint::~CSavedConnectionPoint()
{
    for (auto& sink : m_sinks)
        sink.second->Release();
}

STDMETHODIMP CSavedConnectionPoint::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *ppv = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CSavedConnectionPoint::GetConnectionInterface(IID* pIid)
{
    if (!pIid)
        return E_POINTER;
    *pIid = DIID_DSettingsDialogEvents;
    return S_OK;
}

STDMETHODIMP CSavedConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppContainer)
{
    if (!ppContainer)
        return E_POINTER;
    *ppContainer = &m_container;
    m_container.AddRef();
    return S_OK;
}

STDMETHODIMP CSavedConnectionPoint::Advise(IUnknown* pSink, DWORD* pnCookie)
{
    if (!pSink || !pnCookie)
        return E_POINTER;
    *pnCookie = 0;
    IDispatch* pDispatch = nullptr;
    // A sink answers the events' own dispinterface, or at least IDispatch.
    if (FAILED(pSink->QueryInterface(DIID_DSettingsDialogEvents, reinterpret_cast<void**>(&pDispatch))) &&
        FAILED(pSink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch))))
        return CONNECT_E_CANNOTCONNECT;
    return CAutomationServer::Guarded(IID_IConnectionPoint, [&] {
        try {
            m_sinks.emplace_back(m_nNextCookie, pDispatch);
        } catch (...) {
            pDispatch->Release();
            throw;
        }
        *pnCookie = m_nNextCookie++;
        return S_OK;
    });
}

STDMETHODIMP CSavedConnectionPoint::Unadvise(DWORD nCookie)
{
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
        if (it->first == nCookie) {
            IDispatch* pSink = it->second;
            m_sinks.erase(it);
            pSink->Release();
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

STDMETHODIMP CSavedConnectionPoint::EnumConnections(IEnumConnections** ppEnum)
{
    if (ppEnum)
        *ppEnum = nullptr;
    return E_NOTIMPL;  // allowed for a connection point; no caller of ours lists the sinks
}

void CSavedConnectionPoint::FireSaved(long nGroup)
{
    // A sink may advise or unadvise from inside its handler: the sinks of this moment are called.
    std::vector<IDispatch*> sinks;
    sinks.reserve(m_sinks.size());
    for (auto& sink : m_sinks) {
        sink.second->AddRef();
        sinks.push_back(sink.second);
    }
    for (IDispatch* pSink : sinks) {
        VARIANT arg;
        VariantInit(&arg);
        V_VT(&arg) = VT_I4;
        V_I4(&arg) = nGroup;
        DISPPARAMS params = {&arg, nullptr, 1, 0};
        pSink->Invoke(kDispIdSaved, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
        pSink->Release();
    }
}
