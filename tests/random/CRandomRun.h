// A seeded, reproducible run of random user and host actions over the whole settings dialog:
// typing, focus changes, clicks, list, combo and slider choices, drags between the overlay lists,
// tab switches, keys, and the host's calls and messages; every box, picker and popup that opens
// is answered at random. After every step the run checks what must always hold.
#pragma once
#include "CSettingDialogBench.h"
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

class CRandomRun
{
public:
    enum class Kind {
        Type, Focus, Click, ComboPick, ListBoxPick, ListBoxDoubleClick, ListViewPick, Drag, Slider,
        Tab, Key, HostSave, HostCancel, HostClosePopups, HostCloseDialog, HostHideShow
    };
    struct Action
    {
        Kind kind;
        uint32_t pick;        // which of the candidate controls (modulo their number)
        uint32_t arg;         // which item, value or key
        uint32_t answerSeed;  // answers to whatever opens during this step
        std::wstring text;
        std::wstring describe() const;
    };

    // The actions of a run: a pure function of the seed.
    static std::vector<Action> Generate(uint32_t seed, size_t count);

    // Runs the actions on a fresh store and a fresh dialog; -1 when every check held, otherwise
    // the index of the step after which a check failed (its reason in failure()).
    int Run(const std::vector<Action>& actions);
    const std::string& failure() const { return m_failure; }
    size_t saves() const { return m_nSaves; }
    size_t boxes() const { return m_nBoxes; }

    // The shortest sequence found that still fails, from one that failed after step `failedAt`:
    // at most `budget` reruns, and none begun after `seconds` have passed.
    static std::vector<Action> Shrink(std::vector<Action> actions, int failedAt, int budget, double seconds);

private:
    void OpenDialog();
    void CloseDialog();
    void Perform(const Action& a);
    bool Check(std::string& why);
    bool CheckOverlayLists(std::string& why);
    bool CheckStore(std::string& why);
    void Answer(HWND hBox, const SeenDialog& seen);
    std::vector<HWND> Candidates(const wchar_t* cls, bool (*accept)(HWND) = nullptr) const;

    std::unique_ptr<CSettingDialogBench> m_bench;  // a fresh store, host and dialog for each run
    std::mt19937 m_answers;
    std::string m_failure;
    std::string m_closeFailure;  // what stayed when the dialog was last closed
    size_t m_nSaves = 0, m_nBoxes = 0, m_nSavedSeen = 0;
    bool m_bSavedThisStep = false;
    int m_nOverlayItems = -1;  // attributes of the overlay table, learnt from the first full load
    LONG m_nExceptionsAtStart = 0;
    unsigned m_nStormsAtStart = 0;
    // A step that never returns (a hang in a window procedure) is reported from a second thread.
    static DWORD WINAPI HangWatch(void* pRun);
    const std::vector<Action>* m_pActions = nullptr;
    volatile LONG m_nStep = -1;
    HANDLE m_hStopWatch = nullptr;
};
