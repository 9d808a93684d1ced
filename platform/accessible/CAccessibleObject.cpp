/*
 * Implements what is the same for every control's accessible object: one identity for three
 * interfaces, a reference count that starts at one, and refusals for automation, help and setters.
 * A derived object answers the rest and is passed to HandOver, which marshals it for the client
 * and gives up the creator's reference. From then on the count alone decides its lifetime.
 */
#include "CAccessibleObject.h"

STDMETHODIMP CAccessibleObject::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible) {
        *ppv = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CAccessibleObject::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_nRefs)); }

STDMETHODIMP_(ULONG) CAccessibleObject::Release()
{
    const LONG n = InterlockedDecrement(&m_nRefs);
    // Tests the value this decrement returned: reading m_nRefs again could see another thread's
    // change, or an object already deleted.
    if (n == 0)
        delete this;
    return static_cast<ULONG>(n);
}

STDMETHODIMP CAccessibleObject::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP CAccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CAccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
STDMETHODIMP CAccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) { return E_NOTIMPL; }

STDMETHODIMP CAccessibleObject::get_accHelp(VARIANT, BSTR* pszHelp) { return pszHelp ? Give(nullptr, pszHelp) : E_POINTER; }

STDMETHODIMP CAccessibleObject::get_accHelpTopic(BSTR* pszHelpFile, VARIANT, long* pidTopic)
{
    if (pszHelpFile)
        *pszHelpFile = nullptr;
    if (pidTopic)
        *pidTopic = 0;
    return S_FALSE;
}

STDMETHODIMP CAccessibleObject::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
STDMETHODIMP CAccessibleObject::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

LRESULT CAccessibleObject::HandOver(CAccessibleObject* pNew, WPARAM wParam)
{
    LRESULT lResult = LresultFromObject(IID_IAccessible, wParam, pNew);
    // When marshalling failed nobody else holds a reference, so this takes the count from 1 to 0
    // and deletes the object. pNew must not be used after it.
    pNew->Release();  // the marshalled reference keeps it for the client
    return lResult < 0 ? 0 : lResult;
}

// psz may be null, but pbstr is written unchecked, so a caller tests it first as get_accHelp does.
HRESULT CAccessibleObject::Give(const wchar_t* psz, BSTR* pbstr)
{
    *pbstr = psz && *psz ? ::SysAllocString(psz) : nullptr;
    return *pbstr ? S_OK : S_FALSE;
}
