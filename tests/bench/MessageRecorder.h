// A window that stands in for a parent or the application's main window and keeps the messages
// it receives, in the manner of Wine's conformance tests: compare them with an expected table and
// print both on a mismatch.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct RecordedMessage
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// One expected message. Flags say which parameters are compared.
struct ExpectedMessage
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    unsigned flags;
    enum : unsigned { Message = 0, WParam = 1, LParam = 2, Both = 3 };
};

class MessageRecorder
{
public:
    // Records messages in [first, last] (default: the WM_USER range) sent or posted to the window.
    explicit MessageRecorder(UINT first = WM_USER, UINT last = 0x7FFF, HWND hParent = nullptr,
                             DWORD style = WS_OVERLAPPEDWINDOW);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    HWND hwnd() const { return m_hWnd; }
    const std::vector<RecordedMessage>& messages() const { return m_messages; }
    void clear() { m_messages.clear(); }
    size_t count(UINT message) const;
    // Messages of one kind, in order.
    std::vector<RecordedMessage> only(UINT message) const;
    // Empty when the recorded sequence equals the expected one; otherwise a printable comparison.
    std::string compare(const std::vector<ExpectedMessage>& expected, const char* context) const;

private:
    static LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);
    HWND m_hWnd = nullptr;
    UINT m_first, m_last;
    std::vector<RecordedMessage> m_messages;
};

// Processes messages already queued for this thread (and any they cause), then returns. Each
// message is first offered to the filter (e.g. the framework's PreTranslateMessage chain).
// A queue that never empties (a message that keeps coming back) stops it after a bound and is
// counted as a storm, so that a caller can tell a live-lock from a busy moment.
void PumpPending();
void SetPumpFilter(BOOL (WINAPI *filter)(MSG*));
// Storms met so far in this thread, and what the last one was (message, window class and id).
unsigned PumpStormCount();
std::string LastPumpStorm();
// Processes messages for about the given time.
void PumpFor(DWORD milliseconds);
// Processes messages until pred() is true or the time is up; returns pred().
template <class Pred> bool PumpUntil(Pred pred, DWORD milliseconds = 5000)
{
    DWORD start = GetTickCount();
    while (!pred()) {
        if (GetTickCount() - start > milliseconds)
            return false;
        PumpFor(10);
    }
    return true;
}

#define EXPECT_SEQUENCE(recorder, expected, context) \
    do { \
        std::string _diff = (recorder).compare(expected, context); \
        EXPECT_TRUE(_diff.empty()) << _diff; \
    } while (0)
