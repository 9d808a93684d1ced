/*
 * Registers CEdit with the run-time class list as a kind of CWnd.
 */
#include "CEdit.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)
