// A page's control found by its id where it lives: the page's own child, or, when that child holds
// a child of the same id (an overlay list inside the viewport that stands in its place), that one.
#pragma once
#include <windows.h>

HWND PageControl(HWND hPage, int id);
