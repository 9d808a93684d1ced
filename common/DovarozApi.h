/*
 * Exports marked classes when DOVAROZ_BUILD is defined and imports them otherwise.
 */
#pragma once
#ifdef DOVAROZ_BUILD
#define DOVAROZ_API __declspec(dllexport)
#else
#define DOVAROZ_API __declspec(dllimport)
#endif
