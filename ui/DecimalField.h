#pragma once

// What happens to a numeric field that the user leaves: the same in every
// window, so that no window can let a bad value stand.

#include "lang/TextTables.h"

#include <QString>

class QLineEdit;
class QWidget;

namespace ferrano {

class FocusWatcher;
class MessageService;

// How a window tells the user that a field's text is not a number.
struct RejectionNotice {
    MessageService& Messages;
    QWidget* Owner;             // the window the message belongs to
    QString Caption;            // the application title
    const LanguageTexts& Texts; // error1 words the message; a failure to word it names its key
};

// The decimal check: a number is rewritten in general format and becomes
// the field's valid text; anything else is rejected.
void CheckDecimalField(QLineEdit* field, FocusWatcher& watcher, const RejectionNotice& notice);

// Shows the not-a-number message, then puts the field's last valid text
// back and returns the focus to it. A message pattern that does not fit its
// value shows the standard error box instead; the field is restored all
// the same.
void RejectFieldText(QLineEdit* field, const FocusWatcher& watcher, const RejectionNotice& notice);

// Rewrites a number in general format and returns true, or returns false
// and leaves the text alone.
bool NormaliseDecimalField(QLineEdit* field);

} // namespace ferrano
