/*
 * Runs a command and turns any std::exception it throws into a locale-worded error box over the
 * window, so that failure stops there; exceptions of other types pass on.
 */
#include "ui/CommandRunner.h"

#include "lang/FailureMessage.h"
#include "lang/TextConversion.h"
#include "lang/UserLocale.h"
#include "ui/Messages.h"

#include <exception>

namespace ferrano {

void RunCommand(MessageService& messages, QWidget* window, const QString& caption, const LanguageTexts& texts,
                const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        messages.ShowError(window, caption, FromUtf8(FailureMessage(error, texts, CurrentNumberLocale())));
    }
}

} // namespace ferrano
