/*
 * Provides a window that stores the messages in its range, and the message pumps the tests run on.
 * The window procedure finds its recorder through the window's user data, and count, only and
 * compare read the vector it fills. PumpPending empties the thread's queue, offering messages to
 * the filter first, and PumpFor repeats it over a time span. The filter is shared by the process,
 * while the storm count and description are kept per thread.
 */
#include "MessageRecorder.h"
#include <cstdio>

namespace {
const wchar_t kClassName[] = L"DovarozTestRecorder";

void RegisterOnce()
{
    // The recorders share one window class, and registering the same name again would fail.
    static bool done = false;
    if (done)
        return;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
    done = true;
}

std::string Describe(UINT message, WPARAM wParam, LPARAM lParam)
{
    char buf[96];
    snprintf(buf, sizeof buf, "msg 0x%04x wp 0x%08lx lp 0x%08lx", message, static_cast<unsigned long>(wParam),
             static_cast<unsigned long>(lParam));
    return buf;
}
}

MessageRecorder::MessageRecorder(UINT first, UINT last, HWND hParent, DWORD style) : m_first(first), m_last(last)
{
    RegisterOnce();
    m_hWnd = CreateWindowExW(0, kClassName, L"recorder", style, 0, 0, 400, 300, hParent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    // Recording starts only here, since messages sent during creation went to DefWindowProcW. The
    // pointer is stored before the procedure that reads it is installed.
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WndProc));
}

MessageRecorder::~MessageRecorder()
{
    if (m_hWnd) {
        // With the pointer cleared, messages sent during destruction go to DefWindowProcW and do
        // not touch the dying object.
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
    }
}

LRESULT CALLBACK MessageRecorder::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<MessageRecorder*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (self && message >= self->m_first && message <= self->m_last) {
        self->m_messages.push_back({message, wParam, lParam});
        // A recorded message goes no further, and a sender gets 0 as its result.
        return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

size_t MessageRecorder::count(UINT message) const
{
    size_t n = 0;
    for (const auto& m : m_messages)
        n += m.message == message;
    return n;
}

std::vector<RecordedMessage> MessageRecorder::only(UINT message) const
{
    std::vector<RecordedMessage> r;
    for (const auto& m : m_messages)
        if (m.message == message)
            r.push_back(m);
    return r;
}

std::string MessageRecorder::compare(const std::vector<ExpectedMessage>& expected, const char* context) const
{
    // Differing lengths settle the result at once, and the loop is then skipped, so the index
    // stays valid in both vectors.
    bool same = expected.size() == m_messages.size();
    for (size_t i = 0; same && i < expected.size(); ++i) {
        const auto& e = expected[i];
        const auto& a = m_messages[i];
        // A parameter whose flag is missing matches anything: with flags WParam, lParam may
        // differ, and with Message only the number is compared.
        same = e.message == a.message && (!(e.flags & ExpectedMessage::WParam) || e.wParam == a.wParam) &&
               (!(e.flags & ExpectedMessage::LParam) || e.lParam == a.lParam);
    }
    if (same)
        return std::string();
    std::string out = std::string(context) + ": message sequence differs\n  expected:\n";
    for (const auto& e : expected)
        out += "    " + Describe(e.message, e.wParam, e.lParam) +
               ((e.flags & ExpectedMessage::WParam) ? "" : " (any wp)") +
               ((e.flags & ExpectedMessage::LParam) ? "" : " (any lp)") + "\n";
    out += "  actual:\n";
    for (const auto& a : m_messages)
        out += "    " + Describe(a.message, a.wParam, a.lParam) + "\n";
    return out;
}

namespace {
BOOL (WINAPI *g_pumpFilter)(MSG*) = nullptr;
thread_local unsigned t_storms = 0;
thread_local std::string t_lastStorm;

std::string DescribeStorm(const MSG& msg)
{
    wchar_t cls[64] = L"";
    if (msg.hwnd)
        GetClassNameW(msg.hwnd, cls, 64);
    char text[160];
    std::snprintf(text, sizeof text, "%s to %ls (id %d)", Describe(msg.message, msg.wParam, msg.lParam).c_str(),
                  msg.hwnd ? cls : L"the thread", msg.hwnd ? GetDlgCtrlID(msg.hwnd) : 0);
    return text;
}
}

void SetPumpFilter(BOOL (WINAPI *filter)(MSG*)) { g_pumpFilter = filter; }

unsigned PumpStormCount() { return t_storms; }
std::string LastPumpStorm() { return t_lastStorm; }

void PumpPending()
{
    const int kBound = 100000;
    MSG msg;
    int taken = 0;
    // Messages the filter consumes count towards the bound too, since continue still runs the
    // increment.
    for (; taken < kBound && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++taken) {
        if (g_pumpFilter && g_pumpFilter(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Reached only after 100000 messages in one call; msg still holds the last one taken, which is
    // what gets described.
    if (taken == kBound) {
        ++t_storms;
        t_lastStorm = DescribeStorm(msg);
    }
}

void PumpFor(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    // The body runs at least once, even for 0 ms. The unsigned difference survives the tick
    // counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    do {
        PumpPending();
        // Sleeps until a message arrives or 5 ms pass, so that an idle wait does not spin.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
    PumpPending();
}
