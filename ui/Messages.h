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

    // A question with three answers, worded by the language applied.
    enum class Answer { Save, Discard, Cancel };
    struct Choices {
        QString Save, Discard, Cancel;
    };
    virtual Answer AskToSave(QWidget* parent, const QString& caption, const QString& question,
                             const Choices& choices) = 0;
};

// Real modal message boxes.
class DialogMessages : public MessageService {
public:
    void Inform(QWidget* parent, const QString& caption, const QString& text) override;
    void ShowError(QWidget* parent, const QString& caption, const QString& text) override;
    Answer AskToSave(QWidget* parent, const QString& caption, const QString& question, const Choices& choices) override;
};

} // namespace ferrano
