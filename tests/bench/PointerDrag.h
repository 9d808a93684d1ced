// A drag as a hand makes it, through SendInput: press, move in steps with the button down, release.
// Each step returns once this thread has taken the input it made, so the list views' own drag
// detection, the page's capture, WM_MOUSEMOVE, WM_SETCURSOR and PreTranslateMessage see exactly
// what a user's drag makes.
#pragma once
#include <windows.h>

// Moves the pointer there and presses the left button; a press near the last one is delayed
// past the double-click time.
void PointerDown(POINT ptScreen);
// Moves with the button down in a few steps, each taken before the next.
void PointerMove(POINT ptScreen, int nSteps = 4);
// Releases the button there; returns once the release was taken and processed.
void PointerUp(POINT ptScreen);
// Press, a move of a few pixels that starts the list view's drag, moves to the target, release.
void DragPointer(POINT ptFrom, POINT ptTo, int nSteps = 5);
// Where the pointer is now, as this thread last saw it.
POINT PointerAt();
