// Input as a user makes it: real mouse events through SendInput and key messages queued to the
// focus window, so that they pass through the thread's message loop (and the dialogs'
// PreTranslateMessage) like a user's.
#pragma once
#include <windows.h>

// Presses and releases one virtual key on the focus window (or the given one); the messages it
// makes are processed before returning.
void PressKey(WORD vk, HWND hTarget = nullptr);
// Types the text into the focus window (or the given one), one character event each.
void TypeText(const wchar_t* text, HWND hTarget = nullptr);
// Focuses the edit, selects all of its text and types the replacement ("" clears it).
void TypeInto(HWND hEdit, const wchar_t* text);
// A left click at the centre of the window (screen coordinates from its rectangle).
void Click(HWND hwnd);
void ClickAt(POINT ptScreen);
