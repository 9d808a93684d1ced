/*
 * Keeps the process-wide list of run-time classes and answers type questions from it. Static
 * AFX_CLASSINIT objects push classes on at module start-up, FromName searches under a shared lock,
 * and AfxUnregisterModuleClasses takes a module's classes off again. Type tests need no lock,
 * since they just follow base pointers.
 */
#include "CObject.h"
#include "ExtensionModule.h"
#include <cstring>

namespace {
// Plain data, zero before any constructor runs: classes register during every module's start-up.
SRWLOCK g_classLock = SRWLOCK_INIT;
CRuntimeClass* g_pFirstClass = nullptr;
}

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), nullptr, nullptr, nullptr, nullptr};
CRuntimeClass* PASCAL CObject::GetThisClass() { return &classCObject; }
CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }
CObject::~CObject() = default;

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

CObject* CRuntimeClass::CreateObject() const
{
    // Classes declared with IMPLEMENT_DYNAMIC have no creator, so they give null.
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Compares addresses, not names. A class counts as derived from itself, and a null argument
    // gives FALSE.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    CRuntimeClass* pFound = nullptr;
    {
        AcquireSRWLockShared(&g_classLock);
        for (CRuntimeClass* p = g_pFirstClass; p; p = p->m_pNextClass)
            if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) { pFound = p; break; }
        ReleaseSRWLockShared(&g_classLock);
    }
    // The module test runs after the lock is released, so the lock covers the list walk alone.
    return (pFound && AfxIsModuleInChain(pFound->m_hModule)) ? pFound : nullptr;
}

CRuntimeClass* CRuntimeClass::FromName(LPCWSTR lpszClassName)
{
    // The converted name and its terminator must fit in 128 bytes; a longer name fails the
    // conversion and gives null.
    char name[128];
    if (!lpszClassName || !WideCharToMultiByte(CP_ACP, 0, lpszClassName, -1, name, sizeof name, nullptr, nullptr))
        return nullptr;
    return FromName(name);
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass, HMODULE hModule)
{
    AcquireSRWLockExclusive(&g_classLock);
    pNewClass->m_hModule = hModule;
    pNewClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pNewClass;
    ReleaseSRWLockExclusive(&g_classLock);
}

void AfxUnregisterModuleClasses(HMODULE hModule)
{
    AcquireSRWLockExclusive(&g_classLock);
    // pp points at the link to be changed, so the head needs no special case. After a removal it
    // stays put, because the link now holds the next node, which must be tested too. The nodes are
    // static data of their module, so this must run before the module is unloaded.
    for (CRuntimeClass** pp = &g_pFirstClass; *pp;) {
        if ((*pp)->m_hModule == hModule) *pp = (*pp)->m_pNextClass;
        else pp = &(*pp)->m_pNextClass;
    }
    ReleaseSRWLockExclusive(&g_classLock);
}
