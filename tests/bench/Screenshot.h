// Where the tests' screenshots go.
#pragma once
#include "Image.h"
#include <string>

// The folder screenshots go to: DOVAROZ_SCREENSHOTS, else "screenshots" beside the test programs.
std::wstring ScreenshotDir();
