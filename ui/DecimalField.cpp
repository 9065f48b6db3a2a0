/*
 * Decides what a numeric field becomes when it is left: it is either rewritten and recorded as
 * valid in the watcher, or rejected with a message and restored to the watcher's last valid text.
 */
#include "ui/DecimalField.h"

#include "core/FieldChecks.h"
#include "lang/FailureMessage.h"
#include "lang/Pattern.h"
#include "lang/TextConversion.h"
#include "lang/UserLocale.h"
#include "ui/FocusWatcher.h"
#include "ui/Messages.h"

#include <QLineEdit>

#include <exception>

namespace ferrano {

void CheckDecimalField(QLineEdit* field, FocusWatcher& watcher, const RejectionNotice& notice)
{
    // A valid number is remembered after it has been rewritten, so the normalised form becomes the
    // text that is restored later.
    if (NormaliseDecimalField(field)) watcher.Remember(field);
    else RejectFieldText(field, watcher, notice);
}

void RejectFieldText(QLineEdit* field, const FocusWatcher& watcher, const RejectionNotice& notice)
{
    const QString restore = watcher.LastValidText(field);
    // The rejected text is what the user typed, because a failed normalisation leaves the field as
    // it was.
    const FormatArg rejected = ToUtf8(field->text());
    try {
        notice.Messages.Inform(
            notice.Owner, notice.Caption,
            FromUtf8(FormatPattern(notice.Texts.TextTable[text::NotANumber], {&rejected, 1}, CurrentNumberLocale())));
    } catch (const std::exception& error) {
        notice.Messages.ShowError(notice.Owner, notice.Caption,
                                  FromUtf8(FailureMessage(error, notice.Texts, CurrentNumberLocale())));
    }
    // Restoring and refocusing happen after either message, so the field never keeps text that did
    // not convert.
    field->setText(restore);
    field->setFocus(Qt::OtherFocusReason);
}

bool NormaliseDecimalField(QLineEdit* field)
{
    const auto text = NormalisedDecimal(ToUtf8(field->text()), CurrentNumberLocale());
    if (!text) return false;
    field->setText(FromUtf8(*text));
    return true;
}

} // namespace ferrano
