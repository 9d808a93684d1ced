// Finds the dialogs and message boxes that the code under test opens on this thread, records what
// they show and answers them as a user would. A CBT hook sees each dialog window activate; the
// planned action then runs from a one-shot timer inside the box's own modal loop, never inside the
// hook. The product has no test-only path: the driver only sees real windows.
#pragma once
#include <windows.h>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

struct SeenDialog
{
    HWND hwnd = nullptr;
    std::wstring caption;
    std::vector<std::wstring> texts;  // texts of its static controls, in child order
    std::vector<int> buttonIds;       // ids of its visible push buttons
    bool hasIcon = false;             // an icon static is shown
    HWND owner = nullptr;
    std::wstring text() const;        // all static texts joined by line feeds
};

class ModalDriver
{
public:
    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // Dialogs with this caption are never touched (e.g. the dialog under test itself).
    void ignoreCaption(const std::wstring& caption) { m_ignored.insert(caption); }
    // Plans the answer to the next dialog that opens: press the button with this id.
    void press(int buttonId);
    // Plans any action on the next dialog (choose a colour, then press OK, ...).
    void act(std::function<void(HWND)> action);
    // Plans to leave the next dialog open (a test that acts on it itself).
    void leaveOpen();
    // Answers every dialog that opens with no plan (a random run answering at random); such
    // dialogs then do not count as unplanned.
    void answerOthers(std::function<void(HWND, const SeenDialog&)> answer) { m_fallback = std::move(answer); }

    const std::vector<SeenDialog>& seen() const { return m_seen; }
    size_t unanswered() const { return m_plans.size(); }
    // Dialogs that opened with no plan: they were closed with WM_CLOSE and are an error.
    int unplanned() const { return m_unplanned; }
    void clear() { m_seen.clear(); m_unplanned = 0; }

private:
    static LRESULT CALLBACK CbtProc(int, WPARAM, LPARAM);
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR, DWORD);
    void onActivate(HWND hwnd);

    HHOOK m_hook = nullptr;
    std::deque<std::function<void(HWND)>> m_plans;
    std::vector<SeenDialog> m_seen;
    std::set<HWND> m_handled;
    std::set<std::wstring> m_ignored;
    std::vector<std::pair<UINT_PTR, std::pair<HWND, std::function<void(HWND)>>>> m_timers;
    int m_unplanned = 0;
    std::function<void(HWND, const SeenDialog&)> m_fallback;
};

// Sets a dialog item's text as typing would end up (EN_CHANGE follows).
void SetItemText(HWND hDlg, int id, const wchar_t* text);
