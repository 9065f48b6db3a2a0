/*
 * Holds the design in play and runs the File commands on it, turning each user action into changes
 * of the model, the path and the modified flag. Each command that can fail goes through Run, which
 * turns a thrown std::exception into the standard error box and a false result. SetState and
 * Remember are the only places that change the path or the recent list, and both tell the view
 * through DesignStateChanged. Edits reach the history only through Changed, which compares the
 * model before and after, so an edit that leaves the model equal records nothing.
 */
#include "design/DesignDocument.h"

#include "design/DesignFile.h"
#include "design/DesignMessages.h"
#include "design/RecentDesigns.h"
#include "lang/FailureMessage.h"
#include "lang/TextConversion.h"
#include "lang/UserLocale.h"

#include <QFileInfo>

#include <exception>

namespace ferrano {

DesignDocument::DesignDocument(const LanguageTexts& texts, UserSettings& settings, DesignView& view,
                               DesignPrompts& prompts)
    : m_texts(texts), m_settings(settings), m_view(view), m_prompts(prompts)
{
}

QStringList DesignDocument::RecentDesigns() const
{
    return m_settings.RecentDesigns();
}

void DesignDocument::MarkModified()
{
    // Already modified: returning early keeps the view from being told the same state again.
    if (m_modified) return;
    m_modified = true;
    m_view.DesignStateChanged();
}

void DesignDocument::Edit(const std::function<void(CalcSettings&)>& change, const DesignStep& step)
{
    // A full copy, so the model after the change can be compared with it and both handed to the
    // history.
    const CalcSettings before = m_model;
    try {
        change(m_model);
    } catch (...) {
        // A change that throws part way may still have altered the model: that part is recorded as
        // a step before the exception goes on to the caller.
        Changed(before, step);
        throw;
    }
    Changed(before, step);
}

void DesignDocument::Changed(const CalcSettings& before, const DesignStep& step)
{
    // An edit that restores equal values leaves the flag and the history as they were.
    if (m_model == before) return;
    MarkModified();
    if (m_history) m_history->Record(before, m_model, step);
}

void DesignDocument::Restore(const CalcSettings& model, bool saved)
{
    m_model = model;
    m_view.ShowRestoredModel();
    // Keeps the file in play; a step back to the saved model clears the modified flag, any other
    // step sets it.
    SetState(m_path, !saved);
}

bool DesignDocument::ConfirmClose()
{
    if (!m_modified) return true;
    switch (m_prompts.AskToSaveChanges(Text(designtext::SaveChanges))) {
    case DesignPrompts::Answer::Discard: return true;
    // A failed or cancelled save refuses the close, so unsaved changes are never given up
    // silently.
    case DesignPrompts::Answer::Save: return Save();
    case DesignPrompts::Answer::Cancel: break;
    }
    return false;
}

bool DesignDocument::New(std::string_view todayText)
{
    if (!ConfirmClose()) return false;
    // New is a step: undoing it brings the design given up back, as an
    // unsaved design.
    const CalcSettings before = m_model;
    SetDefaults(m_model, todayText);
    m_view.ShowDesign();
    // An empty path makes the new design untitled, so the next Save asks for a file.
    SetState({}, false);
    if (m_history) {
        if (m_model != before) m_history->Record(before, m_model, {DesignStep::Kind::New});
        // Marked saved even when the defaults equal the old model, so undoing back to the defaults
        // leaves the design unchanged.
        m_history->MarkSaved();
    }
    return true;
}

void DesignDocument::Open()
{
    if (!ConfirmClose()) return;
    if (const std::optional<QString> path = m_prompts.AskFileToOpen(Text(designtext::FileType))) OpenFile(*path);
}

void DesignDocument::OpenFile(const QString& path)
{
    Run([&] {
        // A refused file changes nothing: the model and the window stay.
        DesignReadResult read = LoadDesign(path);
        // Returns before m_model is touched, so a refused file keeps the design and its history.
        if (!read.Settings) {
            m_prompts.ShowError(FromUtf8(DesignErrorMessage(read.Error, path, m_texts, CurrentNumberLocale())));
            return false;
        }
        m_model = std::move(*read.Settings);
        // The old design's steps cannot be undone into the one just opened.
        if (m_history) m_history->Reset();
        m_view.ShowDesign();
        SetState(path, false);
        Remember(path);
        if (const std::optional<std::string> missing = MissingFloorPlanMessage(m_model, m_texts, CurrentNumberLocale()))
            m_prompts.Inform(FromUtf8(*missing));
        return true;
    });
}

void DesignDocument::OpenRecent(const QString& path)
{
    // A vanished file is dropped from the list without asking to close, since the design in play
    // stays.
    if (!QFileInfo::exists(path)) {
        m_settings.WriteRecentDesigns(WithoutRecentDesign(m_settings.RecentDesigns(), path));
        m_view.DesignStateChanged();
        Run([&] {
            m_prompts.Inform(FromUtf8(MissingRecentDesignMessage(path, m_texts, CurrentNumberLocale())));
            return true;
        });
        return;
    }
    if (ConfirmClose()) OpenFile(path);
}

bool DesignDocument::Save()
{
    // Untitled designs have no file to write to, so Save becomes Save As.
    return m_path.isEmpty() ? SaveAs() : SaveTo(m_path);
}

bool DesignDocument::SaveAs()
{
    const std::optional<QString> path = m_prompts.AskFileToSaveAs(Text(designtext::FileType),
                                                                  SuggestedDesignFile(m_path, m_texts));
    // Cancelling the dialog returns false without writing; the design extension is added before
    // saving.
    return path && SaveTo(WithDesignExtension(*path));
}

bool DesignDocument::SaveTo(const QString& path)
{
    return Run([&] {
        // A field that does not hold what it must throws here; Run shows the error and the file is
        // not written.
        m_view.TakeInput();
        if (const std::optional<WriteFailure> failure = SaveDesign(path, m_model)) {
            m_prompts.ShowError(FromUtf8(DesignSaveFailureMessage(path, failure->Reason, m_texts,
                                                                  CurrentNumberLocale())));
            return false;
        }
        SetState(path, false);
        if (m_history) m_history->MarkSaved();
        Remember(path);
        return true;
    });
}

void DesignDocument::SetState(const QString& path, bool modified)
{
    m_path = path;
    m_modified = modified;
    m_view.DesignStateChanged();
}

void DesignDocument::Remember(const QString& path)
{
    m_settings.WriteRecentDesigns(WithRecentDesign(m_settings.RecentDesigns(), path));
    m_view.DesignStateChanged();
}

QString DesignDocument::Text(int index) const
{
    return FromUtf8(m_texts.DesignTexts[static_cast<std::size_t>(index)]);
}

bool DesignDocument::Run(const std::function<bool()>& command)
{
    try {
        // Only std::exception is caught; anything else thrown passes on to the caller.
        return command();
    } catch (const std::exception& error) {
        m_prompts.ShowError(FromUtf8(FailureMessage(error, m_texts, CurrentNumberLocale())));
        return false;
    }
}

} // namespace ferrano
