/*
 * Keeps one process-wide linked list of modules, which an object joins when constructed and leaves
 * when destroyed. A single lock guards the head and the next pointers, exclusive for changes and
 * shared for lookups. It covers only the walk, so a link that was found stays usable only while
 * its owner keeps it alive.
 */
#include "CDynLinkLibrary.h"

namespace {
// Not recursive: code holding it must not call another function here that takes it.
SRWLOCK g_chainLock = SRWLOCK_INIT;
CDynLinkLibrary* g_pFirstDLL = nullptr;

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
    // pp addresses the pointer leading to each link, so the head needs no special case: removing B
    // from A, B, C stores C in A's m_pNextDLL.
    for (CDynLinkLibrary** pp = &g_pFirstDLL; *pp; pp = &(*pp)->m_pNextDLL)
        if (*pp == this) { *pp = m_pNextDLL; break; }
}

CDynLinkLibrary* PASCAL CDynLinkLibrary::FindModule(HMODULE hModule)
{
    SharedLock lock(&g_chainLock);
    for (CDynLinkLibrary* p = g_pFirstDLL; p; p = p->m_pNextDLL)
        if (p->m_hModule == hModule)
            return p;
    return nullptr;
}

HINSTANCE PASCAL CDynLinkLibrary::FindResourceModule(LPCWSTR lpszName, LPCWSTR lpszType)
{
    SharedLock lock(&g_chainLock);
    // A null m_hResource is skipped because FindResourceW would then search the executable
    // instead.
    for (CDynLinkLibrary* p = g_pFirstDLL; p; p = p->m_pNextDLL)
        if (p->m_hResource && FindResourceW(p->m_hResource, lpszName, lpszType))
            return p->m_hResource;
    return nullptr;
}

int PASCAL CDynLinkLibrary::GetLinkCount()
{
    SharedLock lock(&g_chainLock);
    int n = 0;
    for (CDynLinkLibrary* p = g_pFirstDLL; p; p = p->m_pNextDLL)
        ++n;
    return n;
}
