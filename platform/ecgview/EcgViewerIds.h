// Identity of the ECG viewer control: class identifier, ProgID and dispatch ids.
// Usable from C++ and from resource scripts (windres runs the C preprocessor on it).
#pragma once

// The class name a dialog template gives the control's item (CONTROL "", id, ECGVIEWER_CLSID_RC, ...).
#define ECGVIEWER_CLSID_RC "{6C3E4B2A-9D51-4F7C-B8E2-3A1D5F0C7E94}"

#ifndef RC_INVOKED
#include <windows.h>

#define ECGVIEWER_CLSID_STRING L"{6C3E4B2A-9D51-4F7C-B8E2-3A1D5F0C7E94}"
#define ECGVIEWER_PROGID L"Dovaroz.EcgViewer.1"
#define ECGVIEWER_PROGID_INDEPENDENT L"Dovaroz.EcgViewer"

// {6C3E4B2A-9D51-4F7C-B8E2-3A1D5F0C7E94}
EXTERN_C const CLSID DECLSPEC_SELECTANY CLSID_EcgViewer = {
    0x6c3e4b2a, 0x9d51, 0x4f7c, {0xb8, 0xe2, 0x3a, 0x1d, 0x5f, 0x0c, 0x7e, 0x94}};

// Dispatch ids of the control's methods.
enum EcgViewerDispId : DISPID {
    ECGDISPID_SetPreviewFlag = 124,
    ECGDISPID_SetDisplayFormat = 69,
    ECGDISPID_SetGridType = 5,
    ECGDISPID_GetGridType = 17,
    ECGDISPID_SetItemColor = 6,
    ECGDISPID_GetItemColor = 18,
    ECGDISPID_SetFilterType = 7,
    ECGDISPID_SetSmoothness = 8,
    ECGDISPID_SetColorLevel = 9,
    ECGDISPID_SetBaselineAmplitude = 11,
    ECGDISPID_SetSmoothFilter3Params = 96,
};

// Short results of the Set* methods.
enum : short { ECGRESULT_REFUSED = 0, ECGRESULT_ACCEPTED = 1 };
#endif
