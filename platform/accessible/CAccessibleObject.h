// The part of an Active Accessibility object that does not depend on the control it speaks for:
// IUnknown, the IDispatch that clients never call (they call the vtable), help texts and the
// setters no control of ours takes, and the hand-over to the client that asked. A control's own
// object answers the rest, reading its window each time it is asked.
#pragma once
#include <windows.h>
#include <oleacc.h>

class CAccessibleObject : public IAccessible
{
public:
    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDispatch: there is no type information to give.
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
    // No help, and nothing a reader may rename or set.
    STDMETHODIMP get_accHelp(VARIANT varChild, BSTR* pszHelp) override;
    STDMETHODIMP get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override;
    STDMETHODIMP put_accName(VARIANT varChild, BSTR szName) override;
    STDMETHODIMP put_accValue(VARIANT varChild, BSTR szValue) override;

protected:
    CAccessibleObject() = default;
    virtual ~CAccessibleObject() = default;
    // The answer to WM_GETOBJECT for a new object: marshalled for the client, which then holds the
    // only reference (0 when marshalling failed).
    static LRESULT HandOver(CAccessibleObject* pNew, WPARAM wParam);
    // The text as a new BSTR; an empty text is none (S_FALSE).
    static HRESULT Give(const wchar_t* psz, BSTR* pbstr);

private:
    LONG m_nRefs = 1;
};
