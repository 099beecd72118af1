// Dialogs: a modal message with a title, a body and options, and the registry of the open ones
// that decides which is active (the one shown and answered).
//
// The manager only decides; the game renders the active dialog, moves its highlighted option and
// closes it. Opening and closing are announced through static signals.
#pragma once
#include "framework/lsigslot.h"
#include "tarko/containers/larray.h"
#include "tarko/containers/lstring.h"

namespace Tarko_lib {

class InputObject;

// One dialog. A script id of -1 means the dialog's own string is shown; 0 or more names a system
// message (lText::SystemText) shown instead, in the language of the moment. Whoever creates a
// dialog owns it; the manager only keeps pointers.
class lDialog {
public:
    // Priorities the system uses; higher wins.
    enum {
        kPriorityOnRequest = 0,  // disc dialogs made on request
        kPriorityStorage = 3,    // save storage
        kPrioritySystem = 4,     // the event hub's controller and disc dialogs
    };

    lDialog(const lString& title, const lString& body, int priority)
        : m_title(title), m_body(body), m_currentOption(0), m_priority(priority), m_titleScriptId(-1),
          m_bodyScriptId(-1) {}

    lString m_title;
    lString m_body;
    lArray<lString> m_optionList;  // labels in display order; may be empty
    int m_currentOption;           // the highlighted option
    int m_priority;
    int m_titleScriptId;
    int m_bodyScriptId;
    lArray<int> m_optionScriptIdList;  // one system message id per option, or empty
};

class lDialogManager {
public:
    // The first call empties the list and stores the three bindings (kept, not used); later calls
    // do nothing. Until then every other operation does nothing.
    static void Init(InputObject* optionUp, InputObject* optionDown, InputObject* action);
    // Forgets every open dialog (without closing signals) and undoes Init.
    static void Deinit();

    // Adds d (once) and makes it active unless the active dialog has a higher priority; an
    // equal priority goes to the newer dialog. Raises DialogOpenSignal(d) after the change.
    static void Open(lDialog* d);
    // Removes d, when it is open. If it was active, the open dialog of the highest priority
    // becomes active, the most recently opened among equals. Raises DialogCloseSignal(d) after
    // the change. d is not freed.
    static void Close(lDialog* d);

    // True when a dialog is active.
    static bool IsOpen();
    // True when d is open.
    static bool IsOpen(lDialog* d);
    static lDialog* GetActiveDialog();

    static inline lSignal1<lDialog*> DialogOpenSignal;
    static inline lSignal1<lDialog*> DialogCloseSignal;
    // Not raised by the manager; for the game's dialog renderer and save storage.
    static inline lSignal1<lDialog*> DialogOptionChangeSignal;
    static inline lSignal1<lDialog*> DialogOnScreenSignal;
};

} // namespace Tarko_lib
