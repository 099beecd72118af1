// The dialog manager: which open dialog is active through sequences of opens and closes, the
// signals they raise, and slots that open and close dialogs while a signal runs.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ldialog.h"

using namespace Tarko_lib;

namespace {

// Logs each signal as "open X" or "close X", with the dialog active when it was raised.
class SignalLog : public lHasSlots<> {
public:
    // Keeps the address of the map, not a copy, so the map must outlive the log, and names added
    // after construction are still found.
    explicit SignalLog(const std::map<lDialog*, char>* names) : m_names(names) {
        lDialogManager::DialogOpenSignal.Connect(this, &SignalLog::OnOpen);
        lDialogManager::DialogCloseSignal.Connect(this, &SignalLog::OnClose);
    }
    void OnOpen(lDialog* d) { Add("open", d); }
    void OnClose(lDialog* d) { Add("close", d); }
    // Empties the log as it answers, so each check sees just the signals raised since the one
    // before.
    std::string Take() {
        std::string all = m_log;
        m_log.clear();
        return all;
    }

private:
    // The active dialog is read while the signal runs, which also checks that the manager has
    // already switched: "close C (B)" means B had taken over before the slots heard of the close.
    // Signals raised within one step are joined by a comma, in the order heard.
    void Add(const char* what, lDialog* d) {
        if (!m_log.empty()) m_log += ", ";
        m_log += std::string(what) + " " + Name(d) + " (" + Name(lDialogManager::GetActiveDialog()) + ")";
    }
    // Null, for no active dialog, is not in the map and so reads "-", the same mark Active() uses.
    std::string Name(lDialog* d) const {
        auto it = m_names->find(d);
        return it == m_names->end() ? "-" : std::string(1, it->second);
    }
    const std::map<lDialog*, char>* m_names;
    std::string m_log;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { lDialogManager::Init(nullptr, nullptr, nullptr); }
    // Runs before the fixture's members are destroyed, so the dialogs still exist while the
    // manager shuts down.
    void TearDown() override { lDialogManager::Deinit(); }

    // A dialog named name with priority; owned by the test.
    lDialog* Make(char name, int priority) {
        // The vector may move its unique_ptrs as it grows, but the dialogs stay where they are, so
        // pointers handed out earlier remain good.
        m_dialogs.emplace_back(new lDialog("", "", priority));
        // Keyed by address, since several dialogs of one test may share a letter.
        m_names[m_dialogs.back().get()] = name;
        return m_dialogs.back().get();
    }
    char Active() const {
        lDialog* d = lDialogManager::GetActiveDialog();
        // at() throws for an active dialog that Make did not create.
        return d ? m_names.at(d) : '-';
    }

    std::vector<std::unique_ptr<lDialog>> m_dialogs;
    std::map<lDialog*, char> m_names;
};

TEST_F(DialogTest, SequencesOfOpensAndCloses) {
    struct Step {
        char op;  // 'o' open, 'c' close
        char dialog;
        char active;         // afterwards; '-' none
        const char* signal;  // "" none
    };
    struct Sequence {
        const char* what;
        std::vector<std::pair<char, int>> dialogs;  // names and priorities
        std::vector<Step> steps;
    };
    const Sequence sequences[] = {
        {"a higher priority wins, the newer among equals",
         {{'A', 3}, {'B', 4}, {'C', 4}},
         {{'o', 'A', 'A', "open A (A)"},
          {'o', 'B', 'B', "open B (B)"},
          {'o', 'C', 'C', "open C (C)"},
          {'c', 'C', 'B', "close C (B)"},
          {'c', 'B', 'A', "close B (A)"},
          {'c', 'A', '-', "close A (-)"}}},
        {"a lower priority opens behind the active one",
         {{'A', 4}, {'B', 3}},
         {{'o', 'A', 'A', "open A (A)"}, {'o', 'B', 'A', "open B (A)"}, {'c', 'B', 'A', "close B (A)"}}},
        {"the highest priority left takes over, not the newest",
         {{'B', 4}, {'C', 4}, {'A', 3}, {'D', 0}},
         {{'o', 'B', 'B', "open B (B)"},
          {'o', 'C', 'C', "open C (C)"},
          {'o', 'A', 'C', "open A (C)"},
          {'o', 'D', 'C', "open D (C)"},
          {'c', 'C', 'B', "close C (B)"},
          {'c', 'B', 'A', "close B (A)"}}},
        {"opening twice and closing what is not open raise nothing",
         {{'A', 3}, {'D', 0}},
         {{'o', 'A', 'A', "open A (A)"},
          {'o', 'A', 'A', ""},
          {'c', 'D', 'A', ""},
          {'c', 'A', '-', "close A (-)"},
          {'c', 'A', '-', ""}}},
    };
    for (const Sequence& s : sequences) {
        // Letters repeat from one sequence to the next, so each sequence looks up its own dialogs.
        std::map<char, lDialog*> byName;
        for (auto [name, priority] : s.dialogs) byName[name] = Make(name, priority);
        SignalLog log(&m_names);
        for (const Step& step : s.steps) {
            if (step.op == 'o') {
                lDialogManager::Open(byName[step.dialog]);
            } else {
                lDialogManager::Close(byName[step.dialog]);
            }
            std::string where = std::string(s.what) + ": " + step.op + " " + step.dialog;
            EXPECT_EQ(Active(), step.active) << where;
            EXPECT_EQ(log.Take(), step.signal) << where;
            EXPECT_EQ(lDialogManager::IsOpen(), step.active != '-') << where;
        }
        // Closes whatever the steps left open. The third sequence ends with A and D open, and the
        // fourth expects no active dialog once its own A closes.
        for (auto [name, d] : byName) lDialogManager::Close(d);
    }
}

TEST_F(DialogTest, IsOpenOfOneDialog) {
    lDialog* a = Make('A', 3);
    lDialog* b = Make('B', 4);
    lDialogManager::Open(a);
    lDialogManager::Open(b);
    // Being open does not depend on being active: B, of priority 4, is in front of A, of 3.
    EXPECT_TRUE(lDialogManager::IsOpen(a)) << "open behind the active one";
    lDialogManager::Close(a);
    EXPECT_FALSE(lDialogManager::IsOpen(a));
    EXPECT_TRUE(lDialogManager::IsOpen(b));
}

// A slot that answers a dialog as soon as it opens, and one that opens the next dialog of a
// queue when the previous one closes.
class Reentrant : public lHasSlots<> {
public:
    lDialog* m_closeOnOpen = nullptr;
    lDialog* m_after = nullptr;   // opened when
    lDialog* m_closing = nullptr; // this one closes
    void OnOpen(lDialog* d) {
        // This close runs inside the Open that raised the signal, so the dialog is already shut
        // when that Open returns.
        if (d == m_closeOnOpen) lDialogManager::Close(d);
    }
    void OnClose(lDialog* d) {
        if (d == m_closing) lDialogManager::Open(m_after);
    }
};

TEST_F(DialogTest, SlotsMayOpenAndCloseWhileASignalRuns) {
    lDialog* a = Make('A', 3);
    lDialog* b = Make('B', 4);
    lDialog* c = Make('C', 3);
    // Connected before the Reentrant, so that a signal is logged before the slot that reacts to it
    // raises another.
    SignalLog log(&m_names);
    Reentrant r;
    lDialogManager::DialogOpenSignal.Connect(&r, &Reentrant::OnOpen);
    lDialogManager::DialogCloseSignal.Connect(&r, &Reentrant::OnClose);

    lDialogManager::Open(a);
    // Set only once A is open, so that A is not closed by the slot too.
    r.m_closeOnOpen = b;
    lDialogManager::Open(b);
    EXPECT_EQ(log.Take(), "open A (A), open B (B), close B (A)");
    EXPECT_EQ(Active(), 'A');
    EXPECT_FALSE(lDialogManager::IsOpen(b));

    r.m_closing = a;
    r.m_after = c;
    lDialogManager::Close(a);
    // A's close leaves nothing active, hence "-", and then the slot opens C within the same call.
    EXPECT_EQ(log.Take(), "close A (-), open C (C)");
    EXPECT_EQ(Active(), 'C');
    EXPECT_TRUE(lDialogManager::IsOpen(c));
    EXPECT_FALSE(lDialogManager::IsOpen(a));
}

TEST_F(DialogTest, NothingHappensBeforeInit) {
    // SetUp has already called Init, so it is undone here.
    lDialogManager::Deinit();
    lDialog* a = Make('A', 3);
    SignalLog log(&m_names);
    lDialogManager::Open(a);
    EXPECT_FALSE(lDialogManager::IsOpen());
    EXPECT_FALSE(lDialogManager::IsOpen(a));
    EXPECT_EQ(lDialogManager::GetActiveDialog(), nullptr);
    lDialogManager::Close(a);
    EXPECT_EQ(log.Take(), "");

    lDialogManager::Init(nullptr, nullptr, nullptr);
    lDialogManager::Open(a);
    // Called with A open, because a second Init that started afresh would lose it.
    lDialogManager::Init(nullptr, nullptr, nullptr);
    EXPECT_TRUE(lDialogManager::IsOpen(a)) << "a second Init changes nothing";
}

} // namespace
