// Stands in for the ECG viewer's registration inside this test process: while it lives, creating
// the control by its class identifier makes a CRecordingEcgControl around the real control, so
// the page draws as usual and every dispatch call it makes is written down on the control's side.
// Nothing is written to the registry: the class object is registered with COM for this process
// only, so other test programs (and this one, after it is gone) create the real control.
#pragma once
#include <ole2.h>
#include <string>
#include <vector>

class CEcgCallRecorder : public IClassFactory
{
public:
    CEcgCallRecorder();
    ~CEcgCallRecorder();
    CEcgCallRecorder(const CEcgCallRecorder&) = delete;
    CEcgCallRecorder& operator=(const CEcgCallRecorder&) = delete;

    bool registered() const { return m_dwCookie != 0; }
    // Calls in order, as "Member(I2 1, UI4 0x00ff00, R4 1.5)".
    const std::vector<std::string>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    // Only the calls of one member.
    std::vector<std::string> callsOf(const char* member) const;
    void Record(std::string call) { m_calls.push_back(std::move(call)); }
    // The control's class object, from its DLL.
    IClassFactory* RealFactory() const { return m_pReal; }

    // IUnknown: the recorder lives on the test's stack; COM's references do not own it.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // IClassFactory
    STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    IClassFactory* m_pReal = nullptr;
    DWORD m_dwCookie = 0;
    std::vector<std::string> m_calls;
};

// Printable lists of calls for gtest messages.
std::string JoinCalls(const std::vector<std::string>& calls);
