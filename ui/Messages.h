#pragma once

// Every modal message of the program goes through this interface, so that
// tests can replace it and never block on a dialog.

#include <QString>

class QWidget;

namespace ferrano {

class MessageService {
public:
    virtual ~MessageService() = default;

    // A plain message: the caption, the text, one OK button, no icon.
    virtual void Inform(QWidget* parent, const QString& caption, const QString& text) = 0;

    // The standard error box that ends a failed command: error icon, OK.
    virtual void ShowError(QWidget* parent, const QString& caption, const QString& text) = 0;
};

// Real modal message boxes.
class DialogMessages : public MessageService {
public:
    void Inform(QWidget* parent, const QString& caption, const QString& text) override;
    void ShowError(QWidget* parent, const QString& caption, const QString& text) override;
};

} // namespace ferrano
