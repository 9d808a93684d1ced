// Module-wide state of EcgViewer.dll: its instance handle and the counts DllCanUnloadNow answers from.
#pragma once
#include <windows.h>

HINSTANCE EcgModuleInstance();
void EcgObjectCreated();
void EcgObjectDestroyed();
LONG EcgLiveObjects();
void EcgLockModule(bool bLock);
LONG EcgModuleLocks();
