// One process of the mutation run: a viewer window that opens the files named on its input one
// after another through the viewer's own open path and paints each (and the next three frames,
// stepped with PageDown as a user would), answering one line a file:
// "image" or "message", the milliseconds of the open and its paint, the process's peak and
// current working set in kB, the exceptions stopped at a window procedure meanwhile, and the
// message shown. A crash is reported on the way out when the process can still write; the
// supervisor sees the rest as an end of its output.
#pragma once
#include <windows.h>

class CMutationWorker
{
public:
    // Reads file paths (UTF-8, one a line) from standard input until it ends; returns the exit code.
    static int Run();
};
