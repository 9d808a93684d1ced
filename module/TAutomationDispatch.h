// IDispatch of a dual interface Itf, answered from the module's type library: names to ids and
// calls by id go through the interface's vtable, so the script and the vtable caller meet the same
// methods.
#pragma once
#include "CAutomationServer.h"

template <class Itf, const IID* piid>
class TAutomationDispatch : public Itf
{
public:
    STDMETHODIMP GetTypeInfoCount(UINT* pnInfo) override
    {
        if (!pnInfo)
            return E_POINTER;
        *pnInfo = 1;
        return S_OK;
    }

    STDMETHODIMP GetTypeInfo(UINT nInfo, LCID, ITypeInfo** ppInfo) override
    {
        if (!ppInfo)
            return E_POINTER;
        *ppInfo = nullptr;
        return nInfo == 0 ? CAutomationServer::TypeInfo(*piid, ppInfo) : DISP_E_BADINDEX;
    }

    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* pNames, UINT nNames, LCID, DISPID* pIds) override
    {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        ITypeInfo* pInfo = nullptr;
        HRESULT hr = CAutomationServer::TypeInfo(*piid, &pInfo);
        if (SUCCEEDED(hr)) {
            hr = pInfo->GetIDsOfNames(pNames, nNames, pIds);
            pInfo->Release();
        }
        return hr;
    }

    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pParams, VARIANT* pResult,
                        EXCEPINFO* pException, UINT* pnArgError) override
    {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        ITypeInfo* pInfo = nullptr;
        HRESULT hr = CAutomationServer::TypeInfo(*piid, &pInfo);
        if (SUCCEEDED(hr)) {
            // A failing method's IErrorInfo becomes the caller's EXCEPINFO (DISP_E_EXCEPTION).
            hr = pInfo->Invoke(static_cast<Itf*>(this), id, wFlags, pParams, pResult, pException, pnArgError);
            pInfo->Release();
        }
        return hr;
    }
};
