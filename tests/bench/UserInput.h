// Input as a user makes it, the one place tests make it from. Pointer events are real mouse input
// through SendInput, each awaited until this thread has taken it, so that the list views' own drag
// detection, capture, WM_MOUSEMOVE, WM_SETCURSOR and PreTranslateMessage see exactly what a hand
// makes. Keys come two ways: queued to the focus window (they pass through the thread's message
// loop and the dialogs' PreTranslateMessage whatever window of another program is in front), or
// through SendInput for the system's own keyboard path (a modal loop's dialog keys, a control's
// own key state).
#pragma once
#include <windows.h>

// ----- keys queued to a window -----
// Presses and releases one virtual key on the focus window (or the given one); the messages it
// makes are processed before returning.
void PressKey(WORD vk, HWND hTarget = nullptr);
// Types the text into the focus window (or the given one), one character event each.
void TypeText(const wchar_t* text, HWND hTarget = nullptr);
// Focuses the edit, selects all of its text and types the replacement ("" clears it).
void TypeInto(HWND hEdit, const wchar_t* text);

// ----- the system keyboard -----
// One key pressed or released through SendInput; nothing is processed here: the next message loop
// that runs (the test's pump, a modal dialog's own) takes it.
void KeyEvent(WORD vk, bool bDown);
// Pressed and released.
void KeyStroke(WORD vk);

// ----- the pointer -----
// Moves the pointer there and presses the left button; a press near the last one is delayed past
// the double-click time, so that two clicks are never taken for a double-click by chance.
void PointerDown(POINT ptScreen);
// Moves in a few steps (with the button down after PointerDown), each taken before the next.
void PointerMove(POINT ptScreen, int nSteps = 4);
// Releases the button there; returns once the release was taken and processed.
void PointerUp(POINT ptScreen);
// Releases the button where the pointer is, if a press left it down.
void ReleasePointer();
// Press, a move of a few pixels that starts the list view's drag, moves to the target, release.
void DragPointer(POINT ptFrom, POINT ptTo, int nSteps = 5);
// Where the pointer is now, as this thread last saw it.
POINT PointerAt();
// A left click: a press and a release at the point, or at the centre of the window.
void ClickAt(POINT ptScreen);
void Click(HWND hwnd);
// A right click at the point: the press and the release of the right button, and what they cause
// (a context menu tracked from them runs inside this call).
void RightClickAt(POINT ptScreen);
// Two clicks at the point within the double-click time: the window under it sees a double-click.
void DoubleClickAt(POINT ptScreen);
// The wheel turned by nDelta (WHEEL_DELTA a notch, negative towards the user) where the pointer is.
void Wheel(int nDelta);
