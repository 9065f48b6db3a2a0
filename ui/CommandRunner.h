#pragma once

// How every window runs a command: whatever fails inside it ends the
// command with the standard error box, and the program goes on.

#include "lang/TextTables.h"

#include <QString>

#include <functional>

class QWidget;

namespace ferrano {

class MessageService;

// Runs command; an exception it throws is shown by messages as an error,
// over window with caption, worded by texts (FailureMessage), and goes no
// further.
void RunCommand(MessageService& messages, QWidget* window, const QString& caption, const LanguageTexts& texts,
                const std::function<void()>& command);

} // namespace ferrano
