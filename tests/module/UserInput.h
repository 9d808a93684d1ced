// Input as a user makes it: real keyboard and mouse events through SendInput, so that they pass
// through the thread's message loop (and the dialogs' PreTranslateMessage) like a user's.
#pragma once
#include <windows.h>

// Presses and releases one virtual key; the messages it makes are processed before returning.
void PressKey(WORD vk);
// Types the text into the window that has the keyboard focus, one character event each.
void TypeText(const wchar_t* text);
// Focuses the edit, selects all of its text and types the replacement ("" clears it).
void TypeInto(HWND hEdit, const wchar_t* text);
// A left click at the centre of the window (screen coordinates from its rectangle).
void Click(HWND hwnd);
void ClickAt(POINT ptScreen);
