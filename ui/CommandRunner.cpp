#include "ui/CommandRunner.h"

#include "ui/Messages.h"
#include "ui/TextConversion.h"

#include <exception>

namespace ferrano {

void RunCommand(MessageService& messages, QWidget* window, const QString& caption, const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        messages.ShowError(window, caption, FromUtf8(error.what()));
    }
}

} // namespace ferrano
