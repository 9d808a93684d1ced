// The connection point of the dialog object's events (DSettingsDialogEvents): the sinks advised on
// it, and the Saved event fired to each of them. It lives inside its container, whose references
// it shares.
#pragma once
#include "DovarozAutomation_h.h"
#include <utility>
#include <vector>

class CSavedConnectionPoint final : public IConnectionPoint
{
public:
    explicit CSavedConnectionPoint(IConnectionPointContainer& container) : m_container(container) {}
    ~CSavedConnectionPoint();
    CSavedConnectionPoint(const CSavedConnectionPoint&) = delete;
    CSavedConnectionPoint& operator=(const CSavedConnectionPoint&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return m_container.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_container.Release(); }
    STDMETHODIMP GetConnectionInterface(IID* pIid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** ppContainer) override;
    STDMETHODIMP Advise(IUnknown* pSink, DWORD* pnCookie) override;
    STDMETHODIMP Unadvise(DWORD nCookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** ppEnum) override;

    // Saved(nGroup) to every sink advised now; a sink's failure is its own.
    void FireSaved(long nGroup);

private:
    IConnectionPointContainer& m_container;
    std::vector<std::pair<DWORD, IDispatch*>> m_sinks;
    DWORD m_nNextCookie = 1;
};
