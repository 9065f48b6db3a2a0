#pragma once

// The loop electrics window: what drives each loop (conductor, feed cable,
// temperature, metal loss, amplifier channel) side by side, the level and
// the standing height to design for, and below them the figures, the
// verdicts and the frequency-response plot; export as PDF and print. One
// window follows the model as the map does: the main window hands it every
// model it reads, and the window hands each change of the user back to the
// design document.

#include "core/ElectricsSettings.h"
#include "core/LoopModel.h"
#include "design/DesignDocument.h"
#include "lang/TextTables.h"
#include "ui/DesignInputTake.h"

#include <QHash>
#include <QMainWindow>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;

namespace ferrano {

class CommonDialogs;
class FocusWatcher;
class MessageService;
struct ElectricsPageContent;
struct RejectionNotice;

class ElectricsWindow : public QMainWindow {
    Q_OBJECT

public:
    // A change of the user to the electrics inputs.
    using Change = std::function<void(ElectricsSettings&)>;

    ElectricsWindow(const LanguageTexts& texts, const QString& applicationTitle, MessageService& messages,
                    CommonDialogs& dialogs, QWidget* owner);
    ~ElectricsWindow() override;

    // The model to show: inputs, figures and plot anew.
    void ShowModel(const CalcSettings& settings);
    const CalcSettings& Model() const { return m_settings; }
    void ApplyLanguage(const LanguageTexts& texts, const QString& applicationTitle);
    // The path of the design shown, asked when an export suggests a file
    // name (empty: the design is not saved yet).
    void SetDesignPath(std::function<QString()> designPath) { m_designPath = std::move(designPath); }
    // Where each change of the user goes besides this window: the design
    // document, as one step of the history named by step, whose changed
    // flag (and the caption's *) follows it.
    using EditModel = std::function<void(const Change& change, const DesignStep& step)>;
    void SetEditModel(EditModel editModel) { m_editModel = std::move(editModel); }
    // The Edit menu, after File, with the design's Undo and Redo (the main
    // window's actions: one history for every window).
    void AddEditMenu(QAction* undo, QAction* redo);
    // Text typed in a field and not yet taken: taken now, as leaving the
    // field would (before Save, close, undo, redo, exports). False when the
    // text was refused: its message has been shown and the field shows its
    // last value again.
    bool TakeTypedText();
    // What runs before the export and the print, so that they show the
    // design as it stands: every window's typed text taken into the design
    // and this window shown the result; false when that failed (the export
    // stops).
    void SetTakeDesignInput(std::function<bool()> takeDesignInput)
    {
        m_designInput.SetTakeRest(std::move(takeDesignInput));
    }
    // The page the export and the print draw, from the model shown.
    ElectricsPageContent PageContent() const;

private:
    // The controls of one loop's column.
    struct LoopColumn {
        QGroupBox* Box = nullptr;
        QComboBox* ConductorKind = nullptr;
        QLineEdit* CrossSection = nullptr;
        QLineEdit* TapeWidth = nullptr;
        QLineEdit* TapeThickness = nullptr;
        QLineEdit* FeedLength = nullptr;
        QLineEdit* FeedCrossSection = nullptr;
        QLineEdit* Temperature = nullptr;
        QLineEdit* LossAt100Hz = nullptr;
        QLineEdit* LossAt1kHz = nullptr;
        QLineEdit* LossAt5kHz = nullptr;
        QComboBox* AmplifierKind = nullptr;
        QLineEdit* AmplifierCurrent = nullptr;
        QLineEdit* AmplifierVoltage = nullptr;
        // Whether each rating is entered as RMS (the model's) or as peak.
        QComboBox* CurrentForm = nullptr;
        QComboBox* VoltageForm = nullptr;
        // Captioned after the amplifier's kind.
        QLabel* CurrentLabel = nullptr;
        QLabel* VoltageLabel = nullptr;
    };

    // A decimal input: its field, its sane range, the value it edits and
    // the step that names its change; a rating also the choice of the form
    // it is entered in (the range and the model's value are RMS).
    struct DecimalInput {
        QLineEdit* Field = nullptr;
        ValueRange Range;
        std::function<double&(ElectricsSettings&)> Value;
        DesignStep Step;
        QComboBox* Form = nullptr;
    };

    void CreateActions();
    void CreateMenus();
    void CreateControls();
    QWidget* CreateLoopColumn(QWidget* parent, int loop);
    QWidget* CreateDesignGroup(QWidget* parent);
    struct DecimalRow {
        QLabel* Label = nullptr;
        QLineEdit* Field = nullptr;
    };
    // A row of label, field and unit in box's grid; a caption of nullptr
    // leaves the label to be captioned otherwise.
    DecimalRow AddDecimalRow(QWidget* box, int loop, const char* name, std::string ElectricsFormTexts::*caption,
                             std::string ElectricsFormTexts::*unit, ValueRange range,
                             std::function<double&(ElectricsSettings&)> value, DesignStep step);
    // The choice of RMS or peak beside the last decimal row of box.
    QComboBox* AddRatingForm(QWidget* box, int loop, const char* name);
    void RatingFormChosen(QComboBox* form);
    void ConnectFields();

    void WriteFields();
    void ShowInField(QLineEdit* field, const QString& text);
    void UpdateEnabling();
    void UpdateCaptions();
    void UpdateAmplifierCaptions(); // they follow the amplifier's kind
    void Recompute();

    bool FieldLeft(QLineEdit* field); // false: its text was refused
    void RejectOutOfRange(QLineEdit* field, ValueRange range);
    void ConductorChosen(int loop);
    void AmplifierChosen(int loop);
    void ApplyChange(const Change& change, const DesignStep& step);
    RejectionNotice Rejection();

    void ExportPdf1Click();
    void Print1Click();
    void RunCommand(const std::function<void()>& command);
    bool TakeDesignInput(); // before the export and the print
    QString SuggestedExportFile() const;

    LanguageTexts m_texts;
    QString m_applicationTitle;
    MessageService& m_messages;
    CommonDialogs& m_dialogs;
    CalcSettings m_settings;
    std::function<QString()> m_designPath;
    EditModel m_editModel;
    DesignInputTake m_designInput;
    FocusWatcher* m_fieldWatcher = nullptr;
    std::vector<DecimalInput> m_inputs;
    QHash<const QLineEdit*, QString> m_givenTexts; // what each field was given from the model
    std::vector<std::pair<QObject*, std::string ElectricsFormTexts::*>> m_captions;

    std::array<LoopColumn, 2> m_loops;
    QGroupBox* DesignBox1 = nullptr;
    QLineEdit* Level1 = nullptr;
    QLineEdit* StandingHeight1 = nullptr;
    QGroupBox* FiguresBox1 = nullptr;
    QLabel* Verdicts1 = nullptr; // the verdict lines, in bold
    QLabel* Notes1 = nullptr;    // the design current's rules and the notes
    QTableWidget* Figures1 = nullptr;
    QGroupBox* PlotBox1 = nullptr;
    QWidget* Plot1 = nullptr;
    // File and Edit
    QMenu* File1 = nullptr;
    QMenu* EditMenu1 = nullptr;
    QAction* ExportPdf1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* Close1 = nullptr;
};

} // namespace ferrano
