// Resource ids of EcgViewer.dll's own resources (loaded through its own module handle).
#pragma once

// RCDATA: the twelve leads of the source recording (layout in extract-leads.py).
#define IDR_ECGVIEWER_LEADS 101
