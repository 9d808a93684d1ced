// The test and diagnostics exports of EcgViewer.dll, looked up with GetProcAddress: for the tests
// and benchmarks of this tree, not part of what a host is given (the SDK ships EcgViewerIds.h alone).
#pragma once
#include <windows.h>

typedef LONG(__cdecl* PFN_EcgViewerLiveObjects)();     // "EcgViewerLiveObjects": live control objects
typedef LONG(__cdecl* PFN_EcgViewerLiveGdiObjects)();  // "EcgViewerLiveGdiObjects": GDI objects it owns
// "EcgViewerCopySourceLead": copies up to cMax samples (mV, unfiltered, at EcgViewerSourceRate) of
// the source recording's lead 0..11 (I II III aVR aVL aVF V1..V6); returns the number of samples of a
// lead (0 without a recording), or -1 for a bad lead.
typedef int(__cdecl* PFN_EcgViewerCopySourceLead)(int nLead, float* pBuf, int cMax);
// "EcgViewerSourceRate": samples per second of the source recording (0 without a recording).
typedef int(__cdecl* PFN_EcgViewerSourceRate)();
