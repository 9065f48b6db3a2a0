#pragma once

// The design in play: the model, the file it belongs to, whether the user
// changed it since it was last opened, saved or begun, and the list of
// recent designs; with the File menu's commands and the question before
// unsaved changes are given up. It knows no widget: the window that shows
// the design implements DesignView, and the user is asked and told through
// DesignPrompts, so that the whole workflow runs in tests without a window.
//
// Every change of the model by the user passes through Edit (one step of
// the history, named for what changed) or MarkModified (typing the model
// takes with the next command), and every replacement of the whole model
// through New or Open. The history itself, an undo stack, lives with the
// windows (DesignHistory): it hands steps back through Restore.

#include "core/LoopModel.h"
#include "lang/TextTables.h"
#include "lang/UserSettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>

namespace ferrano {

// What one step of the user changed, to name it in the Edit menu. Kinds
// from Current to Coordinates name a loop.
struct DesignStep {
    enum class Kind {
        Date,
        ReservedFor,
        TwoLoops,
        Quadrature,
        FieldIntensity,
        NegativeValues,
        StartX,
        StartY,
        FinalX,
        FinalY,
        ResultsX,
        ResultsY,
        PointX,
        PointY,
        Current,
        MeasureHeight,
        Windings,
        AngularPoints,
        Coordinates,
        CopyLoop,
        New,
        Electrics,
        Fields, // several fields taken at once
        // Drawn on the map; those from MovePoint to DeletePoint also name
        // the angular point, those to MoveLoop the loop.
        MovePoint,
        InsertPoint,
        DeletePoint,
        CloseLoop,
        MoveLoop,
        MoveStartPoint,
        MoveFinalPoint,
        MoveMeasurePoint,
        // The floor plan under the map.
        LoadFloorPlan,
        CalibrateFloorPlan,
        PlaceFloorPlan, // its position or rotation
        FloorPlanOpacity,
        RemoveFloorPlan,
        // One input of the loop electrics; those to ElectricsAmplifierVoltage
        // name the loop.
        ElectricsConductor,
        ElectricsCrossSection,
        ElectricsTapeWidth,
        ElectricsTapeThickness,
        ElectricsFeedLength,
        ElectricsFeedCrossSection,
        ElectricsTemperature,
        ElectricsLossAt100Hz,
        ElectricsLossAt1kHz,
        ElectricsLossAt5kHz,
        ElectricsAmplifier, // its kind: current or voltage drive
        ElectricsAmplifierCurrent,
        ElectricsAmplifierVoltage,
        ElectricsLevel,
        ElectricsStandingHeight,
        // The listening area set to what the design holds.
        AreaToLoops,
        AreaToPlan,
    };
    Kind What = Kind::Fields;
    int Loop = 0;  // from 1, for the kinds that name a loop
    int Point = 0; // from 1, as the map numbers them, for the kinds that name a point

    friend bool operator==(const DesignStep&, const DesignStep&) = default;
};

// The undo history of the design: the document hands it every step.
class DesignHistory {
public:
    virtual ~DesignHistory() = default;
    // The user changed the model from before to after.
    virtual void Record(const CalcSettings& before, const CalcSettings& after, const DesignStep& step) = 0;
    // The model in play is the one saved (or begun): undoing back to it
    // leaves the design unchanged.
    virtual void MarkSaved() = 0;
    // Another design replaces the one in play: its history ends.
    virtual void Reset() = 0;
};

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
    // Shows the model an undo or redo put back; the design is the same one.
    virtual void ShowRestoredModel() { ShowDesign(); }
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
    // changed, and the history gets the step, when the model differs
    // afterwards, also when change throws part way (what was stored before
    // the throw stays).
    void Edit(const std::function<void(CalcSettings&)>& change, const DesignStep& step);

    // The history that records every step (none: no undo). It must
    // outlive the document or be unset first.
    void SetHistory(DesignHistory* history) { m_history = history; }
    // An undo or redo puts model back; saved: it is the model last saved.
    void Restore(const CalcSettings& model, bool saved);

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
    void Changed(const CalcSettings& before, const DesignStep& step);

    const LanguageTexts& m_texts;
    UserSettings& m_settings;
    DesignView& m_view;
    DesignPrompts& m_prompts;
    CalcSettings m_model;
    QString m_path;
    bool m_modified = false;
    DesignHistory* m_history = nullptr;
};

} // namespace ferrano
