#include "CSettingsStoreObject.h"
#include "DuzorivuC.h"

HRESULT CSettingsStoreObject::Create(REFIID riid, void** ppv)
{
    CSettingsStoreObject* pObject = new (std::nothrow) CSettingsStoreObject;
    if (!pObject)
        return E_OUTOFMEMORY;
    const HRESULT hr = pObject->QueryInterface(riid, ppv);
    pObject->Release();
    return hr;
}

CSettingsStoreObject::CSettingsStoreObject() { CAutomationServer::ObjectCreated(); }
CSettingsStoreObject::~CSettingsStoreObject() { CAutomationServer::ObjectDestroyed(); }

STDMETHODIMP CSettingsStoreObject::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ISettingsStore)
        *ppv = static_cast<ISettingsStore*>(this);
    else if (riid == IID_ISupportErrorInfo)
        *ppv = static_cast<ISupportErrorInfo*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CSettingsStoreObject::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_nRefs)); }

STDMETHODIMP_(ULONG) CSettingsStoreObject::Release()
{
    const LONG n = InterlockedDecrement(&m_nRefs);
    if (n == 0)
        delete this;
    return static_cast<ULONG>(n);
}

HRESULT CSettingsStoreObject::ReadLocal(LONG* pnValue, INT32 DuzorivuLocalInfo::*field)
{
    if (!pnValue)
        return E_POINTER;
    *pnValue = 0;
    DuzorivuLocalInfo info = {};
    const HRESULT hr = CAutomationServer::FromCode(DuzorivuGetLocalInfo(&info), IID_ISettingsStore);
    if (SUCCEEDED(hr))
        *pnValue = info.*field;
    return hr;
}

STDMETHODIMP CSettingsStoreObject::get_LockTime(LONG* pnMinutes)
{
    return ReadLocal(pnMinutes, &DuzorivuLocalInfo::LockTime);
}

STDMETHODIMP CSettingsStoreObject::get_PatRecordMax(LONG* pnRecords)
{
    return ReadLocal(pnRecords, &DuzorivuLocalInfo::PatRecordMax);
}

STDMETHODIMP CSettingsStoreObject::get_StudyRefreshTime(LONG* pnInterval)
{
    return ReadLocal(pnInterval, &DuzorivuLocalInfo::StudyRefreshTime);
}

STDMETHODIMP CSettingsStoreObject::InterfaceSupportsErrorInfo(REFIID riid)
{
    return riid == IID_ISettingsStore ? S_OK : S_FALSE;
}
