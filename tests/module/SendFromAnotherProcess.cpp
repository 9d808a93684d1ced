// A second program that sends one message to a window of the test and waits for its answer, as
// another process of a workstation (a launcher's WM_COPYDATA, an automation tool) would.
//   SendFromAnotherProcess.exe HWND MESSAGE
// HWND and MESSAGE in decimal. Exit code 0 when the message was answered, 1 otherwise.
#include <windows.h>
#include <cstdlib>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    const HWND hTarget = reinterpret_cast<HWND>(static_cast<UINT_PTR>(wcstoul(argv[1], nullptr, 10)));
    const UINT message = static_cast<UINT>(wcstoul(argv[2], nullptr, 10));
    DWORD_PTR result = 0;
    const LRESULT answered = SendMessageTimeoutW(hTarget, message, 0, 0, SMTO_NORMAL, 120000, &result);
    return answered ? 0 : 1;
}
