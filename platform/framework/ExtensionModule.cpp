#include "ExtensionModule.h"

// A library's classes leave the class list when it ends its extension module (CObject.cpp).
void AfxUnregisterModuleClasses(HMODULE hModule);

namespace {
SRWLOCK g_chainLock = SRWLOCK_INIT;
CDynLinkLibrary* g_pFirstDLL = nullptr;
HINSTANCE g_hResourceOverride = nullptr;

struct SharedLock {
    explicit SharedLock(SRWLOCK* p) : m_p(p) { AcquireSRWLockShared(m_p); }
    ~SharedLock() { ReleaseSRWLockShared(m_p); }
    SRWLOCK* m_p;
};
struct ExclusiveLock {
    explicit ExclusiveLock(SRWLOCK* p) : m_p(p) { AcquireSRWLockExclusive(m_p); }
    ~ExclusiveLock() { ReleaseSRWLockExclusive(m_p); }
    SRWLOCK* m_p;
};
}

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule)
{
    if (state.bInitialized)
        return TRUE;
    if (!hModule)
        return FALSE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll)
{
    if (!state.bInitialized)
        return;
    for (;;) {
        CDynLinkLibrary* pFound = nullptr;
        {
            SharedLock lock(&g_chainLock);
            for (CDynLinkLibrary* p = g_pFirstDLL; p; p = p->m_pNextDLL)
                if (p->m_hModule == state.hModule) { pFound = p; break; }
        }
        if (!pFound)
            break;
        delete pFound;
        if (!bAll)
            break;
    }
    AfxUnregisterModuleClasses(state.hModule);
    state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(nullptr)
{
    ExclusiveLock lock(&g_chainLock);
    // Newest last: the application's own libraries are searched in the order they were loaded.
    CDynLinkLibrary** pp = &g_pFirstDLL;
    while (*pp)
        pp = &(*pp)->m_pNextDLL;
    *pp = this;
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    ExclusiveLock lock(&g_chainLock);
    for (CDynLinkLibrary** pp = &g_pFirstDLL; *pp; pp = &(*pp)->m_pNextDLL)
        if (*pp == this) { *pp = m_pNextDLL; break; }
}

HINSTANCE AFXAPI AfxGetInstanceHandle() { return GetModuleHandleW(nullptr); }

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    return g_hResourceOverride ? g_hResourceOverride : GetModuleHandleW(nullptr);
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResourceOverride = hInstResource; }

HINSTANCE AFXAPI AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType)
{
    HINSTANCE hApp = AfxGetResourceHandle();
    if (FindResourceW(hApp, lpszName, lpszType))
        return hApp;
    SharedLock lock(&g_chainLock);
    for (CDynLinkLibrary* p = g_pFirstDLL; p; p = p->m_pNextDLL)
        if (p->m_hResource && FindResourceW(p->m_hResource, lpszName, lpszType))
            return p->m_hResource;
    return hApp;
}

BOOL AFXAPI AfxIsModuleInChain(HMODULE hModule)
{
    if (hModule == GetModuleHandleW(nullptr) || hModule == AFX_THIS_MODULE)
        return TRUE;
    SharedLock lock(&g_chainLock);
    for (CDynLinkLibrary* p = g_pFirstDLL; p; p = p->m_pNextDLL)
        if (p->m_hModule == hModule)
            return TRUE;
    return FALSE;
}

int AFXAPI AfxGetExtensionLinkCount()
{
    SharedLock lock(&g_chainLock);
    int n = 0;
    for (CDynLinkLibrary* p = g_pFirstDLL; p; p = p->m_pNextDLL)
        ++n;
    return n;
}
