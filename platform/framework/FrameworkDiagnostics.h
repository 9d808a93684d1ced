// What the framework exports for the tests of this tree and not for a host (the SDK does not ship
// this header).
#pragma once
#include "ExtensionModule.h"

// Number of extension links alive (for tests of loading and unloading).
AFX_FW_API int AFXAPI AfxGetExtensionLinkCount();
