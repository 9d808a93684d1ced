// The class factory of one class of an in-process server: a static object whose references lock
// the server (keep it loaded), making the class's objects with its create function.
#pragma once
#include <unknwn.h>

class CComClassFactory final : public IClassFactory
{
public:
    using Create = HRESULT (*)(REFIID riid, void** ppv);  // an object of the class, as riid
    using LockServerFn = void (*)(bool bLock);             // counts what DllCanUnloadNow answers from
    CComClassFactory(Create create, LockServerFn lock) : m_create(create), m_lock(lock) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL fLock) override;

private:
    Create m_create;
    LockServerFn m_lock;
};
