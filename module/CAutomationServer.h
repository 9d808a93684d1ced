// What the module's automation objects share: the count DllCanUnloadNow answers from, the type
// library Dovaroz.dll carries (resource 1), and the failures they report as HRESULTs with an
// IErrorInfo of clear text.
#pragma once
#include "DovarozAutomation_h.h"
#include <new>

class CAutomationServer
{
public:
    static void ObjectCreated();
    static void ObjectDestroyed();  // the last one lets the type library go
    static void Lock(bool bLock);
    static bool CanUnload();
    static HMODULE Module();

    // The type information of guid (an interface, dispinterface or class) in the module's type
    // library; for a dual interface, its vtable side, which ITypeInfo::Invoke calls through.
    static HRESULT TypeInfo(REFGUID guid, ITypeInfo** ppInfo);

    // Records pszDescription as the thread's error information, from iid's object, and answers hr.
    static HRESULT Fail(HRESULT hr, REFIID iid, const wchar_t* pszDescription);
    // The HRESULT of a code of the C interfaces (DovarozC.h, DuzorivuC.h, the store's): S_OK for
    // DOVAROZ_OK, STORE_GET_OK and STORE_SET_OK; otherwise a failure with its description.
    static HRESULT FromCode(int nCode, REFIID iid);

    // body's HRESULT; an exception inside it becomes a failure, never crossing the interface.
    template <class F>
    static HRESULT Guarded(REFIID iid, F body)
    {
        try {
            return body();
        } catch (const std::bad_alloc&) {
            return Fail(E_OUTOFMEMORY, iid, L"Out of memory.");
        } catch (...) {
            return Fail(E_UNEXPECTED, iid, L"An unexpected failure inside the settings module.");
        }
    }
};
