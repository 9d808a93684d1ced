/*
 * Keeps the live-handle count with interlocked operations, so threads can share it.
 */
#include "CEcgGdiHandle.h"

namespace {
volatile LONG g_nLiveGdi = 0;
}

LONG EcgLiveGdiObjects() { return InterlockedCompareExchange(&g_nLiveGdi, 0, 0); }
void EcgGdiCountAdd(LONG nDelta) { InterlockedExchangeAdd(&g_nLiveGdi, nDelta); }
