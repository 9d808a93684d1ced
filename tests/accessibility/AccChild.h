// The VARIANT that names a child of an accessible object: CHILDID_SELF (0) the object itself,
// 1 to n its items. Shared by the reader and the tests that call objects themselves.
#pragma once
#include <windows.h>
#include <oleauto.h>

inline VARIANT AccChild(long n)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}
