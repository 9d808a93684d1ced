/*
 * Takes the real control's class object from its DLL, then registers the recorder under the same
 * class identifier, so a container that creates the control through COM arrives at CreateInstance
 * here. That puts a recording front around a fresh real control, and the front's dispatch calls
 * come back through Record into one list, in the order made. The recorder has to outlive the
 * controls it made, because each keeps a plain reference to it.
 */
#include "CEcgCallRecorder.h"
#include "CRecordingEcgControl.h"
#include "EcgViewerIds.h"

CEcgCallRecorder::CEcgCallRecorder()
{
    // The real control straight from its DLL: through COM the class identifier now means us.
    // The DLL stays loaded: COM may still hold objects of it after this recorder is gone.
    HMODULE hViewer = LoadLibraryW(L"EcgViewer.dll");
    auto pfnGetClassObject = hViewer ? reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(
                                           GetProcAddress(hViewer, "DllGetClassObject"))
                                     : nullptr;
    if (!pfnGetClassObject ||
        FAILED(pfnGetClassObject(CLSID_EcgViewer, IID_IClassFactory, reinterpret_cast<void**>(&m_pReal)))) {
        m_pReal = nullptr;
        return;
    }
    // Tried only with the real factory in hand. On failure the cookie stays 0, which registered()
    // reports and the destructor takes as nothing to revoke.
    if (FAILED(CoRegisterClassObject(CLSID_EcgViewer, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_dwCookie)))
        m_dwCookie = 0;
}

CEcgCallRecorder::~CEcgCallRecorder()
{
    // Revoked before the factory is released, so COM stops handing out this object while m_pReal
    // is still valid.
    if (m_dwCookie)
        CoRevokeClassObject(m_dwCookie);
    if (m_pReal)
        m_pReal->Release();
}

std::vector<std::string> CEcgCallRecorder::callsOf(const char* member) const
{
    std::vector<std::string> result;
    // The bracket closes the name, so a member whose name merely starts the same does not match,
    // nor does a call marked "[not a method]", which has the mark before its bracket.
    const std::string prefix = std::string(member) + "(";
    for (const std::string& call : m_calls)
        if (call.compare(0, prefix.size(), prefix) == 0)
            result.push_back(call);
    return result;
}

STDMETHODIMP CEcgCallRecorder::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // No AddRef for the pointer given out: the counts are fixed and lifetime is the owner's scope.
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *ppv = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP CEcgCallRecorder::CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (pOuter)
        return CLASS_E_NOAGGREGATION;
    if (!m_pReal)
        return E_UNEXPECTED;
    IUnknown* pInner = nullptr;
    HRESULT hr = m_pReal->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&pInner));
    if (FAILED(hr))
        return hr;
    CRecordingEcgControl* pControl = new CRecordingEcgControl(*this, pInner);
    // The front took its own reference in its constructor, so this one is given back.
    pInner->Release();
    hr = pControl->QueryInterface(riid, ppv);
    // Drops the creation reference. After a successful query the caller's reference keeps the
    // front alive; after a failed one the count reaches 0 and the front deletes itself, letting go
    // of the real control.
    pControl->Release();
    return hr;
}

std::string JoinCalls(const std::vector<std::string>& calls)
{
    std::string s;
    for (const std::string& call : calls)
        s += "\n  " + call;
    return s.empty() ? "\n  (none)" : s;
}
