/*
 * Passes creation requests to the class's create function and turns references and LockServer
 * calls alike into calls of one lock function. Each AddRef, also the one in QueryInterface,
 * therefore needs its Release, or the server stays locked.
 */
#include "CComClassFactory.h"

STDMETHODIMP CComClassFactory::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// The factory is static: its references keep the server loaded instead.
STDMETHODIMP_(ULONG) CComClassFactory::AddRef()
{
    m_lock(true);
    // Fixed answers, not counts: 2 here and 1 from Release, never 0, because the static object is
    // never deleted.
    return 2;
}

STDMETHODIMP_(ULONG) CComClassFactory::Release()
{
    m_lock(false);
    return 1;
}

STDMETHODIMP CComClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    return m_create(riid, ppv);
}

STDMETHODIMP CComClassFactory::LockServer(BOOL fLock)
{
    m_lock(fLock != FALSE);
    return S_OK;
}
