// The texts of a list control's items, in list order, as tests read them back.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

std::vector<std::wstring> ListBoxTexts(HWND hList);
// The first column of a list view.
std::vector<std::wstring> ListViewTexts(HWND hList);
