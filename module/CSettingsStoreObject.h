// Dovaroz.SettingsStore: the stored local settings for a host that reads them by automation, each
// property one read through the store's C interface (DuzorivuC.h).
#pragma once
#include "TAutomationDispatch.h"

struct DuzorivuLocalInfo;

class CSettingsStoreObject final : public TAutomationDispatch<ISettingsStore, &IID_ISettingsStore>,
                                   public ISupportErrorInfo
{
public:
    static HRESULT Create(REFIID riid, void** ppv);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP get_LockTime(LONG* pnMinutes) override;
    STDMETHODIMP get_PatRecordMax(LONG* pnRecords) override;
    STDMETHODIMP get_StudyRefreshTime(LONG* pnInterval) override;

    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override;

private:
    CSettingsStoreObject();
    ~CSettingsStoreObject();
    // One field of the stored local settings into *pnValue.
    static HRESULT ReadLocal(LONG* pnValue, INT32 DuzorivuLocalInfo::*field);

    LONG m_nRefs = 1;
};
