#pragma once

// The main window: every input of the model, the checks on each numeric
// field, the loop tabs, the language menu and every command. The design
// and its file belong to the design document (design/DesignDocument.h),
// which the File menu drives and the window shows.

#include "core/FieldComputation.h"
#include "core/LoopModel.h"
#include "design/DesignDocument.h"
#include "lang/LanguageFile.h"
#include "lang/TextConversion.h"
#include "lang/TextTables.h"
#include "lang/UserLocale.h"
#include "lang/UserSettings.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ferrano {

class CommonDialogs;
class FocusWatcher;
class MessageService;
class TabControl;
class UndoHistory;
class CoordinatesDialog;
class ElectricsWindow;
class FieldMapWindow;
class InfoDialog;
class ReportWindow;
struct RejectionNotice;

// What the window needs from outside, so that tests can supply their own.
struct MainFormEnvironment {
    MessageService* Messages = nullptr;
    std::filesystem::path LanguageDirectory;  // where the *.lng files lie
    UserSettings Settings;                    // the language applied last and the recent designs
    std::function<QDate()> Today;             // the clock
    std::function<void(const QUrl&)> OpenUrl; // opens a web page in the user's browser
    CommonDialogs* Dialogs = nullptr;         // save, print, font and colour dialogs
};

class MainWindow : public QMainWindow, private DesignView, private DesignPrompts {
    Q_OBJECT

public:
    explicit MainWindow(MainFormEnvironment environment, QWidget* parent = nullptr);
    ~MainWindow() override;

    // True when no language file could be used: the program must end.
    bool StartupFailed() const { return m_startupFailed; }

    // The model and the texts, as the window holds them.
    const CalcSettings& Settings() const { return m_document.Model(); }
    CalcSettings& Settings() { return m_document.Model(); }
    const GridResult& LastGrid() const { return m_grid; }
    const LanguageTexts& Texts() const { return m_texts; }
    const LanguageList& LanguageChoice() const { return m_languages; }
    QString ApplicationTitle() const;
    // The design file in play (empty: none) and whether the design changed
    // since it was last opened, saved or begun.
    const QString& DesignPath() const { return m_document.Path(); }
    bool DesignModified() const { return m_document.Modified(); }
    CoordinatesDialog* Coordinates() const { return m_coordinatesDialog; }
    InfoDialog* InfoForm() const { return m_infoDialog; }
    FieldMapWindow* FieldMapForm() const { return m_fieldMapWindow; }    // none until first opened
    ElectricsWindow* ElectricsForm() const { return m_electricsWindow; } // none until first opened
    const UndoHistory& History() const { return *m_history; }

    // Model <-> window.
    void ReadSettings();
    void WriteSettings();
    void StoreVisibleLoop();
    void ShowVisibleLoop();

    // Every caption of the window and its dialogs from texts; a caption
    // the texts lack keeps what it shows.
    void ApplyLanguage(const LanguageTexts& texts);
    void ShowFieldReport();

    // File, Open of the design at path, without the question before
    // unsaved changes: what a design named on the command line gets.
    void OpenDesign(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Start-up.
    void FormCreate();
    IniFile ScanLanguages(); // the chosen language's file as the scan read it
    void ApplyLanguageFile(const IniFile& file);

    // Building the window.
    void CreateControls();
    void CreateGridGroup();
    void CreateLoopTabs();
    void CreatePointGroup();
    void CreateFooter();
    void CreateMenu();
    void SetFocusOrder();
    void ConnectFields();

    // Field checks when a numeric field is left.
    void EditEnter(QLineEdit* field);
    void EditLeft(QLineEdit* field);
    void EditExit(QLineEdit* field);
    void Edit11Exit(QLineEdit* field);
    void Edit3Exit(QLineEdit* field);
    void CountExit(QLineEdit* field);
    // The limits a count field's check holds it to (none: no upper limit).
    std::pair<std::int32_t, std::optional<std::int32_t>> CountLimits(const QLineEdit* field) const;
    RejectionNotice Rejection();

    // Shows a model value in a field; the field's text replaces the
    // model's value only once the user changed it.
    void ShowInField(QLineEdit* field, const QString& text);
    bool UserChanged(const QLineEdit* field) const;

    // Check boxes and tabs.
    void UpdateOptions();
    bool TabControl1Changing();
    void TabControl1Change();

    // Commands.
    void Button1Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Nieuw1Click();
    void Afsluiten1Click();
    void Help2Click();
    void Info1Click();
    void LanguageClick(int index);

    // Design files: the File menu wired to the document, which owns the
    // workflow; the window shows it and asks the user for it.
    void CreateDesignMenu();
    void ConnectDesignChanges();
    void UpdateCaption();
    void UpdateRecentMenu();
    void TakeInput() override;
    void ShowDesign() override;
    void DesignStateChanged() override;
    void ShowRestoredModel() override;
    Answer AskToSaveChanges(const QString& question) override;
    std::optional<QString> AskFileToOpen(const QString& typeName) override;
    std::optional<QString> AskFileToSaveAs(const QString& typeName, const QString& suggestedPath) override;
    void Inform(const QString& text) override;
    void ShowError(const QString& text) override;
    // The field map: opened from View, it follows every model the window
    // reads or shows.
    void CreateViewMenu();
    void FieldMap1Click();
    void LoopElectrics1Click();
    bool EditOnMap(const std::function<void(CalcSettings&)>& change, const DesignStep& step);
    // The map's and the electrics window's typed text, taken as the main
    // window's fields are.
    bool TakeMapTypedText(); // false: a field's text was refused
    // Every window's typed text taken, before another window's export or
    // print; false when a field does not hold what it must (said already).
    bool TakeDesignInput();
    void OptionBoxChanged(const QCheckBox* box);
    void ModelChanged();
    // Undo and redo: each change of the model is one step of the history.
    void CreateEditMenu();
    // Takes what the fields hold into the model, as every command does
    // first: one step, named for the field that changed. Throws when a
    // field does not convert (the fields before it are taken).
    void TakeFields();
    void TakeLeftField();
    std::optional<DesignStep> FieldStep(const QLineEdit* field) const;
    CalcSettings TypedModel() const; // the model with the valid values typed since

    // Runs a command; a failure ends it with the standard error box.
    void RunCommand(const std::function<void()>& command);
    void ShowMessage(const QString& text);
    void ApplyChosenLanguage();
    // Which control each MAINFORM caption key captions.
    std::vector<std::pair<std::string_view, QObject*>> CaptionTargets() const;
    QString TabCaption(int loopNumber) const;
    std::string TodayText() const;
    LoopSettings* VisibleLoop();

    MainFormEnvironment m_environment;
    GridResult m_grid;
    LanguageTexts m_texts;
    DesignDocument m_document;        // the model and the file it belongs to
    UndoHistory* m_history = nullptr; // the document's steps, for Undo and Redo
    LanguageList m_languages;
    FocusWatcher* m_fieldWatcher = nullptr;        // the numeric fields' last valid texts
    QHash<const QLineEdit*, QString> m_givenTexts; // what each field was given from the model
    bool m_writingSettings = false;
    bool m_startupFailed = false;
    CoordinatesDialog* m_coordinatesDialog = nullptr; // created hidden at start, reused
    InfoDialog* m_infoDialog = nullptr;               // created hidden at start, reused
    FieldMapWindow* m_fieldMapWindow = nullptr;       // created when first opened, reused
    ElectricsWindow* m_electricsWindow = nullptr;     // created when first opened, reused
    // The reports made from the design in play: they follow its file when
    // it is saved under another name, and keep theirs once another design
    // replaces it.
    std::vector<QPointer<ReportWindow>> m_reportsOfDesign;

    // Directly on the window.
    QLabel* Label10;         // "Date:"
    QLineEdit* Edit5;        // Date, free text
    QLabel* Label11;         // "Reserved for:"
    QLineEdit* Edit6;        // ReservedFor, free text
    QCheckBox* CheckBox1;    // two current loops
    QCheckBox* CheckBox2;    // quadrature
    QCheckBox* CheckBox3;    // field intensity in mA/m (else levels)
    QCheckBox* CheckBox4;    // show negative values
    QGroupBox* GroupBox1;    // measure grid
    TabControl* TabControl1; // the loop of the current tab
    QGroupBox* GroupBox2;    // one measure point
    QLabel* Image1;          // footer banner
    QLabel* Label20;         // company line
    QLabel* Image2;          // logo

    // GroupBox1: the measure grid, metres and counts.
    QLabel* Label12;
    QLineEdit* Edit7; // StartX
    QLabel* Label13;  // "Y:", copied to Label15, Label17, Label18
    QLineEdit* Edit8; // StartY
    QLabel* Label14;
    QLineEdit* Edit9; // FinalX
    QLabel* Label15;
    QLineEdit* Edit10; // FinalY
    QLabel* Label16;
    QLineEdit* Edit11; // ResultsX, 2 to 40
    QLabel* Label17;
    QLineEdit* Edit12;    // ResultsY, 2 to 40
    QPushButton* Button5; // Calculate field

    // TabControl1: the visible loop.
    QLabel* Label2;
    QLineEdit* Edit1; // Current, A
    QLabel* Label5;
    QLabel* Label3;
    QLineEdit* Edit2; // MeasureHeight, m
    QLabel* Label6;
    QLabel* Label4;
    QLineEdit* Edit3; // Windings, at least 1
    QLabel* Label7;
    QLabel* Label8;
    QLineEdit* Edit4; // AngularPointCount, 2 to 40
    QLabel* Label9;
    QPushButton* Button4; // Co-ordinates
    QPushButton* Button6; // Copy loop 1, only on tab 2

    // GroupBox2: the single measure point, metres.
    QLabel* Label1;
    QLineEdit* Edit13; // MeasurePointX
    QLabel* Label18;
    QLineEdit* Edit14;    // MeasurePointY
    QPushButton* Button1; // Calculate point

    // Menu.
    QMenu* Bestand1;
    QAction* Nieuw1;
    QAction* Open1;
    QAction* Save1;
    QAction* SaveAs1;
    QAction* m_recentLine;               // before the recent designs, shown with them
    std::vector<QAction*> m_recentItems; // RecentDesign1 ... RecentDesign8
    QAction* Lijn;
    QAction* Afsluiten1;
    QMenu* EditMenu1; // Undo and Redo, shared with the map window
    QMenu* View1;
    QAction* FieldMap1;
    QAction* LoopElectrics1;
    QMenu* Language1;
    QActionGroup* m_languageGroup;
    QMenu* Help1;
    QAction* Help2;
    QAction* Info1;
};

} // namespace ferrano
