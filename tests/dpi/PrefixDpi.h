// The DPI of the prefix run_dpi_tests.sh made for this run (DOVAROZ_DPI), known apart from what the
// code under test reads from the screen.
#pragma once
#include <cstdlib>

inline int PrefixDpi()
{
    const char* psz = std::getenv("DOVAROZ_DPI");
    return psz ? std::atoi(psz) : 96;
}
