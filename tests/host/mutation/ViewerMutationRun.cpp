// The viewer's mutation run: ViewerMutationRun.exe FOLDER [WORKERS] opens every file of
// FOLDER\manifest.tsv in worker processes (this program again, with --worker) and fails when any
// of them hangs, crashes, is slow, shows no reason or takes too much memory.
#include "CMutationSupervisor.h"
#include "CMutationWorker.h"
#include <commctrl.h>
#include <cstdio>
#include <cwchar>
#include <cstdlib>

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 2 && wcscmp(argv[1], L"--worker") == 0) {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&icc);
        return CMutationWorker::Run();
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: ViewerMutationRun FOLDER [WORKERS]\n");
        return 2;
    }
    std::vector<MutationFile> files;
    std::wstring folder = argv[1];
    if (!CMutationSupervisor::ReadManifest(folder + L"\\manifest.tsv", files) || files.empty()) {
        std::fprintf(stderr, "no files listed in %ls\\manifest.tsv\n", folder.c_str());
        return 2;
    }
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    int workers = argc >= 3 ? _wtoi(argv[2]) : 4;
    CMutationSupervisor run(exe, folder, files, workers);
    return run.Run() == 0 ? 0 : 1;
}
