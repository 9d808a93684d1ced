// Common definitions of the application framework (our small MFC-compatible layer).
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>

#ifdef AFXLITE_BUILD
#define AFX_FW_API __declspec(dllexport)
#else
#define AFX_FW_API __declspec(dllimport)
#endif

#define afx_msg
#define AFXAPI __stdcall

// The module a piece of code is linked into; used to tie resources and classes to their module.
extern "C" IMAGE_DOS_HEADER __ImageBase;
#define AFX_THIS_MODULE (reinterpret_cast<HMODULE>(&__ImageBase))

// Memory shared by every module of the process: records filled by one DLL are freed by another.
AFX_FW_API void* AfxAllocMemory(size_t nBytes);
AFX_FW_API void AfxFreeMemory(void* p);

// Reports a failure that cannot be returned (inside a window procedure, a destructor).
AFX_FW_API void AfxTrace(const wchar_t* pszFormat, ...);

// An exception stopped at a window, dialog or hook procedure: traced and counted, so that a
// test run can tell that a handler failed although the program went on.
AFX_FW_API void AfxNoteBoundaryException(const wchar_t* pszWhere);
AFX_FW_API LONG AfxGetBoundaryExceptionCount();
