// The registry of open dialogs and the choice of the active one.
#include "framework/ldialog.h"

namespace Tarko_lib {

namespace {

// Open dialogs are kept in opening order, and one of them is active by priority. A newcomer of
// equal or higher priority takes over, and closing the active dialog hands over to the highest
// priority left, the newest among equals. This state is shared by all the methods, and Open and
// Close do nothing outside Init and Deinit. The list holds plain pointers and deletes nothing, so
// a dialog must be closed before it is destroyed.
bool s_bInit = false;
lArray<lDialog*> s_dialogList;  // in the order they were opened
lDialog* s_activeDialog = nullptr;
InputObject* s_inputOptionUp = nullptr;
InputObject* s_inputOptionDown = nullptr;
InputObject* s_inputAction = nullptr;

int indexOf(lDialog* d) {
    for (int i = 0; i < s_dialogList.Size(); ++i) {
        if (s_dialogList(i) == d) return i;
    }
    return -1;
}

} // namespace

void lDialogManager::Init(InputObject* optionUp, InputObject* optionDown, InputObject* action) {
    if (s_bInit) return;
    s_dialogList.Empty(0);
    s_activeDialog = nullptr;
    s_inputOptionUp = optionUp;
    s_inputOptionDown = optionDown;
    s_inputAction = action;
    s_bInit = true;
}

void lDialogManager::Deinit() {
    s_dialogList.Empty(0);
    s_activeDialog = nullptr;
    s_inputOptionUp = s_inputOptionDown = s_inputAction = nullptr;
    s_bInit = false;
}

void lDialogManager::Open(lDialog* d) {
    if (!s_bInit || indexOf(d) >= 0) return;
    s_dialogList.Push(d);
    // With priority 5 active, a new 5 takes over while a new 4 only joins the list.
    if (!s_activeDialog || d->m_priority >= s_activeDialog->m_priority) s_activeDialog = d;
    DialogOpenSignal(d);
}

void lDialogManager::Close(lDialog* d) {
    if (!s_bInit) return;
    int at = indexOf(d);
    if (at < 0) return;
    s_dialogList.Remove(at, 1);
    if (d == s_activeDialog) {
        // From the newest down, a dialog takes over only with a strictly higher priority.
        s_activeDialog = nullptr;
        for (int i = s_dialogList.Size() - 1; i >= 0; --i) {
            lDialog* candidate = s_dialogList(i);
            if (!s_activeDialog || candidate->m_priority > s_activeDialog->m_priority) s_activeDialog = candidate;
        }
    }
    // Sent after the list and active dialog are updated, so handlers see the new state.
    DialogCloseSignal(d);
}

bool lDialogManager::IsOpen() { return s_bInit && s_dialogList.Size() > 0 && s_activeDialog; }

bool lDialogManager::IsOpen(lDialog* d) { return indexOf(d) >= 0; }

lDialog* lDialogManager::GetActiveDialog() { return s_activeDialog; }

} // namespace Tarko_lib
