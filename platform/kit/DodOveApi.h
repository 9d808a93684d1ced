// Export macro of the control kit DodOve.dll.
#pragma once
#include "Afx.h"

#ifdef DODOVE_BUILD
#define DODOVE_API __declspec(dllexport)
#else
#define DODOVE_API __declspec(dllimport)
#endif
