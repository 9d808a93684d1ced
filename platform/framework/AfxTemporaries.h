// Inside the framework only: the temporary wrappers that FromHandle makes for windows, DCs and GDI
// objects, released when no window procedure of the framework runs on the thread.
#pragma once
#include "AfxDefs.h"

void AfxPurgeTemporaries();       // windows, DCs and GDI objects
void AfxPurgeTemporaryDCs();      // DCs alone (CDC.cpp)
bool AfxInWindowProcedure();      // a framework window procedure is running on this thread
