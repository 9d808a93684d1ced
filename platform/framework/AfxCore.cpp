// The framework's process-wide services: the one heap every module allocates records from, tracing,
// and the count of exceptions stopped at window, dialog and hook procedure boundaries.
#include "AfxDefs.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

void* AfxAllocMemory(size_t nBytes)
{
    void* p = std::malloc(nBytes ? nBytes : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void AfxFreeMemory(void* p) { std::free(p); }

void AfxTrace(const wchar_t* pszFormat, ...)
{
    wchar_t buf[1024];
    va_list args;
    va_start(args, pszFormat);
    _vsnwprintf(buf, 1023, pszFormat, args);
    va_end(args);
    buf[1023] = 0;
    OutputDebugStringW(buf);
}

namespace {
volatile LONG g_boundaryExceptions = 0;
}

void AfxNoteBoundaryException(const wchar_t* pszWhere)
{
    InterlockedIncrement(&g_boundaryExceptions);
    AfxTrace(L"%s: exception stopped at the procedure boundary\n", pszWhere);
}

LONG AfxGetBoundaryExceptionCount() { return g_boundaryExceptions; }
