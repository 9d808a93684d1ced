// Entry points of EcgViewer.dll: the in-process server's four exports and its self-registration.
#include <olectl.h>

#include <new>

#include "CComRegistration.h"
#include "CComClassFactory.h"
#include "CEcgGdiHandle.h"
#include "CEcgSignal.h"
#include "CEcgViewerControl.h"
#include "EcgViewerDiagnostics.h"
#include "EcgViewerIds.h"
#include "EcgViewerModule.h"

namespace {
// Set at process attach, before any export can run; registration takes the DLL's path from it.
HINSTANCE g_hInstance = nullptr;
// Changed only through Interlocked calls, as controls may come and go on different threads.
volatile LONG g_nObjects = 0;
volatile LONG g_nLocks = 0;

// The new control starts with one reference. A successful QueryInterface makes it two and Release
// leaves the caller's one; if QueryInterface fails, Release drops the last reference and the
// control goes.
HRESULT CreateControl(REFIID riid, void** ppv)
{
    CEcgViewerControl* pControl = new (std::nothrow) CEcgViewerControl;
    if (!pControl)
        return E_OUTOFMEMORY;
    HRESULT hr = pControl->QueryInterface(riid, ppv);
    pControl->Release();
    return hr;
}

// Asks containers to set the client site before loading or initialising the control, and to
// activate it in place whenever it is visible.
constexpr DWORD kMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                              OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;
const ComClassRecord kEcgClass = {ECGVIEWER_CLSID_STRING, L"Dovaroz ECG Viewer Control", ECGVIEWER_PROGID,
                                  ECGVIEWER_PROGID_INDEPENDENT, nullptr, true, kMiscStatus};
}  // namespace

HINSTANCE EcgModuleInstance() { return g_hInstance; }
void EcgObjectCreated() { InterlockedIncrement(&g_nObjects); }
void EcgObjectDestroyed() { InterlockedDecrement(&g_nObjects); }
// Exchanging 0 for 0 never alters the count, which makes this an atomic read.
LONG EcgLiveObjects() { return InterlockedCompareExchange(&g_nObjects, 0, 0); }
// Each lock needs a matching unlock, or DllCanUnloadNow keeps answering S_FALSE.
void EcgLockModule(bool bLock)
{
    if (bLock)
        InterlockedIncrement(&g_nLocks);
    else
        InterlockedDecrement(&g_nLocks);
}
LONG EcgModuleLocks() { return InterlockedCompareExchange(&g_nLocks, 0, 0); }

namespace {
// One static factory serves all requests, so DllGetClassObject allocates nothing itself.
CComClassFactory g_factory(CreateControl, EcgLockModule);
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hInst, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        g_hInstance = hInst;
        DisableThreadLibraryCalls(hInst);
        // Without its window class no control could be activated, so a failure here fails the
        // load.
        return CEcgViewerControl::RegisterWindowClass(hInst) ? TRUE : FALSE;
    }
    // Windows does not remove a DLL's window classes at unload; one left behind would point to a
    // procedure no longer in memory.
    if (dwReason == DLL_PROCESS_DETACH)
        CEcgViewerControl::UnregisterWindowClass(hInst);
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (rclsid != CLSID_EcgViewer)
        return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}

STDAPI DllCanUnloadNow() { return EcgLiveObjects() == 0 && EcgModuleLocks() == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer()
{
    CComRegistration machine(CComRegistration::Scope::Machine);
    // Records the path the DLL was loaded from, so a moved file has to be registered again.
    return machine.AddClass(kEcgClass, CComRegistration::ModulePath(g_hInstance)) ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer()
{
    CComRegistration machine(CComRegistration::Scope::Machine);
    return machine.RemoveClass(kEcgClass) ? S_OK : SELFREG_E_CLASS;
}

extern "C" LONG __cdecl EcgViewerLiveObjects() { return EcgLiveObjects(); }
extern "C" LONG __cdecl EcgViewerLiveGdiObjects() { return EcgLiveGdiObjects(); }
// The result is the lead's full length, not the number copied: with 5000 samples and cMax 1000 it
// writes 1000 and returns 5000. A null pBuf just asks for the length.
extern "C" int __cdecl EcgViewerCopySourceLead(int nLead, float* pBuf, int cMax)
{
    if (nLead < 0 || nLead >= CEcgSignal::kLeads)
        return -1;
    try {
        const CEcgSignal& source = CEcgSignal::Source();
        const float* p = source.Lead(nLead);
        for (int i = 0; pBuf && i < cMax && i < source.Samples(); ++i)
            pBuf[i] = p[i];
        return source.Samples();
    } catch (...) {
        // Exceptions must not cross the C interface, so a failure gives the same -1 as a bad lead.
        return -1;
    }
}
extern "C" int __cdecl EcgViewerSourceRate()
{
    try {
        return CEcgSignal::Source().Samples() > 0 ? CEcgSignal::Source().Rate() : 0;
    } catch (...) {
        return 0;
    }
}
