/*
 * Creates ECG viewer controls for COM clients and ties the module's lifetime to them: references
 * to the factory and server locks both end in EcgLockModule, so each lock must be matched by an
 * unlock.
 */
#include "CEcgClassFactory.h"

#include <new>

#include "CEcgViewerControl.h"
#include "EcgViewerModule.h"

STDMETHODIMP CEcgClassFactory::QueryInterface(REFIID riid, void** ppv)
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

// The factory is static: its references keep the module loaded instead.
STDMETHODIMP_(ULONG) CEcgClassFactory::AddRef()
{
    EcgLockModule(true);
    // A fixed count, since no call may delete this object; callers can't read a real total from
    // it.
    return 2;
}

STDMETHODIMP_(ULONG) CEcgClassFactory::Release()
{
    EcgLockModule(false);
    return 1;
}

STDMETHODIMP CEcgClassFactory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    CEcgViewerControl* pControl = new (std::nothrow) CEcgViewerControl;
    if (!pControl)
        return E_OUTOFMEMORY;
    HRESULT hr = pControl->QueryInterface(riid, ppv);
    // Gives up the creator's own reference whether or not the query succeeded; on success the
    // caller holds the one QueryInterface added.
    pControl->Release();
    return hr;
}

STDMETHODIMP CEcgClassFactory::LockServer(BOOL fLock)
{
    EcgLockModule(fLock != FALSE);
    return S_OK;
}
