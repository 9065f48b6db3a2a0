#pragma once

// The design in play: the model, the file it belongs to, whether the user
// changed it since it was last opened, saved or begun, and the list of
// recent designs; with the File menu's commands and the question before
// unsaved changes are given up. It knows no widget: the window that shows
// the design implements DesignView, and the user is asked and told through
// DesignPrompts, so that the whole workflow runs in tests without a window.
//
// Every change of the model by the user passes through Edit or
// MarkModified, and every replacement of the whole model through New or
// Open: an undo stack belongs at those three places.

#include "core/LoopModel.h"
#include "lang/TextTables.h"
#include "lang/UserSettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>

namespace ferrano {

// How the document asks and tells the user. The texts come worded from
// the applied language.
class DesignPrompts {
public:
    enum class Answer { Save, Discard, Cancel };

    virtual ~DesignPrompts() = default;
    // Save, Discard or Cancel, before unsaved changes are given up.
    virtual Answer AskToSaveChanges(const QString& question) = 0;
    // The design file to open, or to save the design as (the dialog
    // starting at suggestedPath); nothing when the user cancels. typeName
    // names the *.ferrano files.
    virtual std::optional<QString> AskFileToOpen(const QString& typeName) = 0;
    virtual std::optional<QString> AskFileToSaveAs(const QString& typeName, const QString& suggestedPath) = 0;
    virtual void Inform(const QString& text) = 0;
    // The standard error box that ends a failed command.
    virtual void ShowError(const QString& text) = 0;
};

// The window that shows the design.
class DesignView {
public:
    virtual ~DesignView() = default;
    // Takes what the user typed into the model, as every command does
    // first; throws when a field does not hold what it must.
    virtual void TakeInput() = 0;
    // Shows the whole model afresh: it was replaced (New, Open).
    virtual void ShowDesign() = 0;
    // The file in play, its changed flag or the recent list changed.
    virtual void DesignStateChanged() = 0;
};

class DesignDocument {
public:
    // texts and settings must outlive the document: the language applied
    // (it may change at any time) and where the recent designs are kept.
    DesignDocument(const LanguageTexts& texts, UserSettings& settings, DesignView& view, DesignPrompts& prompts);

    const CalcSettings& Model() const { return m_model; }
    // The model for the window to fill from its fields and to read.
    CalcSettings& Model() { return m_model; }

    // The design file in play (empty: an untitled design).
    const QString& Path() const { return m_path; }
    bool Modified() const { return m_modified; }
    QStringList RecentDesigns() const;

    // The user changed something the model will take with the next command.
    void MarkModified();
    // Applies a change of the user to the model; the design counts as
    // changed when the model differs afterwards, also when change throws
    // part way (what was stored before the throw stays).
    void Edit(const std::function<void(CalcSettings&)>& change);

    // True when the design may be given up: it is unchanged, or the user
    // saved it or chose to discard the changes.
    bool ConfirmClose();
    // File, New: the defaults, dated todayText. False when the user kept
    // the design.
    bool New(std::string_view todayText);
    // File, Open: asks first, then for the file.
    void Open();
    // The design at path, without asking first; a refused file changes
    // nothing, the message says why.
    void OpenFile(const QString& path);
    // A recent design: one that is gone leaves the list with a message.
    void OpenRecent(const QString& path);
    // File, Save and Save As: true when the design was saved.
    bool Save();
    bool SaveAs();

private:
    bool SaveTo(const QString& path);
    void SetState(const QString& path, bool modified);
    void Remember(const QString& path);
    QString Text(int index) const;
    // Runs a command; a failure ends it with the standard error box.
    bool Run(const std::function<bool()>& command);

    const LanguageTexts& m_texts;
    UserSettings& m_settings;
    DesignView& m_view;
    DesignPrompts& m_prompts;
    CalcSettings m_model;
    QString m_path;
    bool m_modified = false;
};

} // namespace ferrano
