// The framework's window hook on a real window with its C++ object: the order in which hooks and
// the window's procedure see a message, a hook answering for the window, exceptions stopped at
// the hook's boundary, the procedure replaced once for every hook and given back when the last
// goes, hooks that come and go while a message is under way, and their release when the window is
// destroyed.
#include "Afx.h"
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
using Log = std::vector<std::string>;

const UINT kPlain = WM_APP + 1;
const UINT kAnsweredByFirst = WM_APP + 2;
const UINT kAnsweredBySecond = WM_APP + 3;
const UINT kThrownByFirst = WM_APP + 4;
const LRESULT kWindowAnswer = 5, kHookAnswer = 77;

// Its own procedure records the messages of the test's range and answers them.
class CRecordedWnd : public CWnd
{
public:
    explicit CRecordedWnd(Log& log) : m_log(log) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_APP) {
            m_log.push_back("window");
            return kWindowAnswer;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    Log& m_log;
};

class CRecordingHook : public CWindowHook
{
public:
    CRecordingHook(const char* pszName, Log& log) : m_strName(pszName), m_log(log) {}
    UINT m_nAnswers = 0;                // answered here, the window never sees it
    UINT m_nThrowsOn = 0;
    std::function<void()> m_fnBefore;   // run before deciding
    std::function<void()> m_fnUnhooked;
    int m_nUnhooked = 0;

protected:
    BOOL BeforeMessage(UINT message, WPARAM, LPARAM, LRESULT& lResult) override
    {
        if (message < WM_APP)
            return FALSE;
        m_log.push_back(m_strName + " before");
        if (m_fnBefore)
            m_fnBefore();
        if (message == m_nThrowsOn)
            throw std::runtime_error("a hook that fails");
        if (message == m_nAnswers) {
            lResult = kHookAnswer;
            return TRUE;
        }
        return FALSE;
    }
    void AfterMessage(UINT message, WPARAM, LPARAM, LRESULT lResult) override
    {
        if (message >= WM_APP)
            m_log.push_back(m_strName + " after " + std::to_string(lResult));
    }
    void OnUnhooked() override
    {
        ++m_nUnhooked;
        m_log.push_back(m_strName + " unhooked");
        if (m_fnUnhooked)
            m_fnUnhooked();
    }

private:
    std::string m_strName;
    Log& m_log;
};

class WindowHookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, L"钩子", WS_OVERLAPPED, 0, 0, 80, 60, nullptr, nullptr));
        m_pfnOwn = Proc();
    }
    void TearDown() override
    {
        if (m_wnd.m_hWnd)
            m_wnd.DestroyWindow();
    }
    WNDPROC Proc() const { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_wnd.m_hWnd, GWLP_WNDPROC)); }
    std::string Printed(const Log& log) const
    {
        std::string s;
        for (const std::string& line : log)
            s += "[" + line + "] ";
        return s;
    }

    Log m_log;
    CRecordedWnd m_wnd{m_log};
    WNDPROC m_pfnOwn = nullptr;
};

// Hooks "first" then "second" on the window; each message of the table, sent once.
TEST_F(WindowHookTest, TheLastHookSeesAMessageFirstAndAnAnswerStopsItThere)
{
    struct Case
    {
        UINT message;
        const char* what;
        LRESULT result;
        Log expected;
        LONG nExceptions;
    };
    const Case cases[] = {
        // Before from the last hooked in, the window, then After from the first hooked out.
        {kPlain, "a message no hook answers", kWindowAnswer,
         {"second before", "first before", "window", "first after 5", "second after 5"}, 0},
        // The window and every After are skipped.
        {kAnsweredByFirst, "answered by the first hook", kHookAnswer, {"second before", "first before"}, 0},
        {kAnsweredBySecond, "answered by the second hook", kHookAnswer, {"second before"}, 0},
        // Stopped and counted at the boundary; the message goes on as if not answered.
        {kThrownByFirst, "a hook that throws", kWindowAnswer,
         {"second before", "first before", "window", "first after 5", "second after 5"}, 1},
    };
    CRecordingHook first("first", m_log), second("second", m_log);
    first.m_nAnswers = kAnsweredByFirst;
    first.m_nThrowsOn = kThrownByFirst;
    second.m_nAnswers = kAnsweredBySecond;
    ASSERT_TRUE(first.Hook(m_wnd.m_hWnd));
    ASSERT_TRUE(second.Hook(m_wnd.m_hWnd));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        const LONG nExceptions = AfxGetBoundaryExceptionCount();
        EXPECT_EQ(c.result, ::SendMessageW(m_wnd.m_hWnd, c.message, 0, 0));
        EXPECT_EQ(Printed(c.expected), Printed(m_log));
        EXPECT_EQ(nExceptions + c.nExceptions, AfxGetBoundaryExceptionCount());
    }
}

TEST_F(WindowHookTest, TheProcedureIsReplacedOnceForAllHooksAndGivenBackWhenTheLastGoes)
{
    CRecordingHook first("first", m_log), second("second", m_log);
    ASSERT_TRUE(first.Hook(m_wnd.m_hWnd));
    const WNDPROC pfnHooked = Proc();
    EXPECT_NE(m_pfnOwn, pfnHooked);
    EXPECT_FALSE(first.Hook(m_wnd.m_hWnd)) << "a hook is on one window at a time";
    ASSERT_TRUE(second.Hook(m_wnd.m_hWnd));
    EXPECT_EQ(pfnHooked, Proc()) << "the second hook joins the first's procedure";
    EXPECT_EQ(&first, CWindowHook::HookAt(m_wnd.m_hWnd, 0));
    EXPECT_EQ(&second, CWindowHook::HookAt(m_wnd.m_hWnd, 1));
    EXPECT_EQ(nullptr, CWindowHook::HookAt(m_wnd.m_hWnd, 2));
    EXPECT_EQ(&first, CWindowHook::Find<CRecordingHook>(m_wnd.m_hWnd));

    first.Unhook();
    EXPECT_EQ(pfnHooked, Proc());
    EXPECT_EQ(&second, CWindowHook::Find<CRecordingHook>(m_wnd.m_hWnd));
    second.Unhook();
    EXPECT_EQ(m_pfnOwn, Proc()) << "the window's own procedure is back";
    EXPECT_EQ(nullptr, CWindowHook::HookAt(m_wnd.m_hWnd, 0));
    m_log.clear();
    EXPECT_EQ(kWindowAnswer, ::SendMessageW(m_wnd.m_hWnd, kPlain, 0, 0));
    EXPECT_EQ(Printed({"window"}), Printed(m_log));
}

TEST_F(WindowHookTest, HooksThatComeOrGoDuringAMessageTakeEffectFromTheNextOne)
{
    CRecordingHook first("first", m_log), second("second", m_log), late("late", m_log);
    ASSERT_TRUE(first.Hook(m_wnd.m_hWnd));
    ASSERT_TRUE(second.Hook(m_wnd.m_hWnd));
    // The second hook takes both out and brings another in while it has the message.
    bool bDone = false;
    second.m_fnBefore = [&] {
        if (bDone)
            return;
        bDone = true;
        first.Unhook();
        second.Unhook();
        EXPECT_TRUE(late.Hook(m_wnd.m_hWnd));
    };
    EXPECT_EQ(kWindowAnswer, ::SendMessageW(m_wnd.m_hWnd, kPlain, 0, 0));
    EXPECT_EQ(Printed({"second before", "window"}), Printed(m_log));
    m_log.clear();
    EXPECT_EQ(kWindowAnswer, ::SendMessageW(m_wnd.m_hWnd, kPlain, 0, 0));
    EXPECT_EQ(Printed({"late before", "window", "late after 5"}), Printed(m_log));
    late.Unhook();
    EXPECT_EQ(m_pfnOwn, Proc());
}

TEST_F(WindowHookTest, DestroyingTheWindowReleasesItsHooksBeforeItsObjectPartsFromIt)
{
    CRecordingHook first("first", m_log), second("second", m_log);
    ASSERT_TRUE(first.Hook(m_wnd.m_hWnd));
    ASSERT_TRUE(second.Hook(m_wnd.m_hWnd));
    const HWND hWnd = m_wnd.m_hWnd;
    // The object is still tied to its window when the hooks are told.
    bool bTiedWhenTold = false;
    second.m_fnUnhooked = [&] { bTiedWhenTold = CWnd::FromHandlePermanent(hWnd) == &m_wnd; };
    const LONG nAttached = CWnd::GetAttachedCount();
    m_wnd.DestroyWindow();
    EXPECT_EQ(1, first.m_nUnhooked);
    EXPECT_EQ(1, second.m_nUnhooked);
    EXPECT_TRUE(bTiedWhenTold);
    EXPECT_EQ(nullptr, first.GetHookedWindow());
    EXPECT_EQ(nullptr, second.GetHookedWindow());
    EXPECT_EQ(nullptr, CWindowHook::HookAt(hWnd, 0));
    EXPECT_EQ(nullptr, m_wnd.m_hWnd) << "the object parted from its window as usual";
    EXPECT_EQ(nAttached - 1, CWnd::GetAttachedCount());
    EXPECT_EQ(Printed({"first unhooked", "second unhooked"}), Printed(m_log));
    // Out already: taking them out again does nothing.
    first.Unhook();
    second.Unhook();
}

}  // namespace
