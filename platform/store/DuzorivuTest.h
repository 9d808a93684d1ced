// Duzorivu.dll's switches for the store's own tests: a plan for its file-system calls (see
// CStoreIo) and the process's remembered version dropped. Not part of the SDK: no host header
// includes this one, and a process that never calls these runs every call as the system's.
#pragma once
#include "Duzorivu.h"
#include "StoreIo.h"

extern "C" {

// nullptr: no plan. A plan counts the calls from here on and stops the one it names.
DUZORIVU_API void __cdecl DuzorivuTestSetFaultPlan(const CStoreIo::Plan* pPlan);
DUZORIVU_API void __cdecl DuzorivuTestGetFaultReport(CStoreIo::Report* pReport);
// The next read or save reads the file as a process that never read it would.
DUZORIVU_API void __cdecl DuzorivuTestForgetVersion();

}  // extern "C"
