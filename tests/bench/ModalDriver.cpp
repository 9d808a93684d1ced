/*
 * Answers a dialog in two steps. CbtProc catches its activation, and onActivate records it, picks
 * the answer and parks that in m_timers under a new timer's id; about 20 ms later TimerProc finds
 * the answer by this id and runs it. Plans are used up in the order in which dialogs first
 * activate, so a plan must be queued before its dialog opens. The hook and timer callbacks reach
 * the object through t_driver, which holds one driver per thread, the latest made.
 */
#include "ModalDriver.h"

namespace {
thread_local ModalDriver* t_driver = nullptr;

std::wstring ClassOf(HWND h)
{
    wchar_t name[64] = {};
    GetClassNameW(h, name, 63);
    return name;
}

std::wstring TextOf(HWND h)
{
    int n = GetWindowTextLengthW(h);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(h, &s[0], n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}
}

std::wstring SeenDialog::text() const
{
    std::wstring all;
    for (const auto& t : texts) {
        if (t.empty())
            continue;
        if (!all.empty())
            all += L"\n";
        all += t;
    }
    return all;
}

ModalDriver::ModalDriver()
{
    t_driver = this;
    m_hook = SetWindowsHookExW(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
}

ModalDriver::~ModalDriver()
{
    if (m_hook)
        UnhookWindowsHookEx(m_hook);
    for (auto& t : m_timers)
        KillTimer(nullptr, t.first);
    if (t_driver == this)
        t_driver = nullptr;
}

void ModalDriver::press(int buttonId)
{
    // Posted, not sent, so the action returns before the button's handler runs. When the dialog
    // has no such child, it gets the WM_COMMAND that a click would have caused.
    m_plans.push_back([buttonId](HWND h) {
        HWND hButton = GetDlgItem(h, buttonId);
        if (hButton)
            PostMessageW(hButton, BM_CLICK, 0, 0);
        else
            PostMessageW(h, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
    });
}

void ModalDriver::act(std::function<void(HWND)> action) { m_plans.push_back(std::move(action)); }

// The empty plan still takes its turn in the queue, so the dialog is neither closed nor counted as
// unplanned.
void ModalDriver::leaveOpen() { m_plans.push_back([](HWND) {}); }

LRESULT CALLBACK ModalDriver::CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    ModalDriver* self = t_driver;
    if (self && nCode == HCBT_ACTIVATE) {
        HWND h = reinterpret_cast<HWND>(wParam);
        // Message boxes and dialogs share the class #32770. Child dialogs are passed over, and
        // m_handled prevents a second answer when the same dialog is activated again.
        if (ClassOf(h) == L"#32770" && !(GetWindowLongW(h, GWL_STYLE) & WS_CHILD) && !self->m_handled.count(h))
            self->onActivate(h);
    }
    return CallNextHookEx(self ? self->m_hook : nullptr, nCode, wParam, lParam);
}

void ModalDriver::onActivate(HWND hwnd)
{
    std::wstring caption = TextOf(hwnd);
    if (m_ignored.count(caption))
        return;
    // Only dialogs that still exist are remembered: a long run opens thousands, and a handle of a
    // closed one may name a new dialog.
    for (auto it = m_handled.begin(); it != m_handled.end();)
        it = IsWindow(*it) ? std::next(it) : m_handled.erase(it);
    m_handled.insert(hwnd);
    SeenDialog seen;
    seen.hwnd = hwnd;
    seen.caption = caption;
    seen.owner = GetWindow(hwnd, GW_OWNER);
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        std::wstring cls = ClassOf(c);
        LONG style = GetWindowLongW(c, GWL_STYLE);
        if (_wcsicmp(cls.c_str(), L"Static") == 0) {
            if ((style & SS_TYPEMASK) == SS_ICON)
                seen.hasIcon = seen.hasIcon || SendMessageW(c, STM_GETICON, 0, 0) != 0 || (style & WS_VISIBLE);
            else
                seen.texts.push_back(TextOf(c));
        } else if (_wcsicmp(cls.c_str(), L"Button") == 0 && (style & WS_VISIBLE)) {
            LONG type = style & BS_TYPEMASK;
            // Check boxes, radio buttons and group boxes are Button windows too and are left out
            // here.
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW)
                seen.buttonIds.push_back(GetDlgCtrlID(c));
        }
    }
    m_seen.push_back(seen);
    std::function<void(HWND)> plan;
    if (!m_plans.empty()) {
        plan = std::move(m_plans.front());
        m_plans.pop_front();
    } else if (m_fallback) {
        // The record is captured by copy, since m_seen can grow or be cleared before the timer
        // fires.
        plan = [this, seen](HWND h) { m_fallback(h, seen); };
    } else {
        ++m_unplanned;
        plan = [](HWND h) { PostMessageW(h, WM_CLOSE, 0, 0); };
    }
    UINT_PTR id = SetTimer(nullptr, 0, 20, TimerProc);
    m_timers.push_back({id, {hwnd, std::move(plan)}});
}

void CALLBACK ModalDriver::TimerProc(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    // Windows timers repeat, and the action may run a message loop of its own in which this one
    // would fire again.
    KillTimer(nullptr, idEvent);
    ModalDriver* self = t_driver;
    if (!self)
        return;
    for (auto it = self->m_timers.begin(); it != self->m_timers.end(); ++it) {
        if (it->first != idEvent)
            continue;
        HWND h = it->second.first;
        auto action = std::move(it->second.second);
        // Erased before the action runs: the action can open another dialog, whose onActivate
        // appends to m_timers and may invalidate the iterator.
        self->m_timers.erase(it);
        if (IsWindow(h))
            action(h);
        return;
    }
}

void SetItemText(HWND hDlg, int id, const wchar_t* text) { SetWindowTextW(GetDlgItem(hDlg, id), text); }
