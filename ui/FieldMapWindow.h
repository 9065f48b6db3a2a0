#pragma once

// The field map window: the model's field as a colour picture with its
// colour bar, the listening area's figures beside it, the field under the
// cursor in the status line; zoom, pan and fit; export as PNG or PDF and
// print. One window follows the model: the main window hands it every
// model it reads.

#include "core/Coverage.h"
#include "core/LoopEditing.h"
#include "core/LoopModel.h"
#include "design/DesignDocument.h"
#include "lang/TextTables.h"
#include "map/FloorPlanPlacement.h"
#include "map/MapEditing.h"
#include "map/MapView.h"
#include "ui/DesignInputTake.h"

#include <QMainWindow>

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace ferrano {

class CommonDialogs;
class FloorPlanPicture;
class FocusWatcher;
struct FloorPlanProblem;
class UserSettings;
class MapCanvas;
class MessageService;
struct MapScene;
struct Ruler;

class FieldMapWindow : public QMainWindow {
    Q_OBJECT

public:
    FieldMapWindow(const LanguageTexts& texts, const QString& applicationTitle, MessageService& messages,
                   CommonDialogs& dialogs, UserSettings& userSettings, QWidget* owner);
    ~FieldMapWindow() override;

    // The model to show: figures and picture are computed anew.
    void ShowModel(const CalcSettings& settings);
    const CalcSettings& Model() const { return m_settings; }
    // Every caption, the figures and the picture's texts.
    void ApplyLanguage(const LanguageTexts& texts, const QString& applicationTitle);
    // The path of the design shown, asked when an export suggests a file
    // name (empty: the design is not saved yet).
    void SetDesignPath(std::function<QString()> designPath) { m_designPath = std::move(designPath); }
    // How View, Loop electrics asks the main window to show that window.
    void SetOpenElectrics(std::function<void()> openElectrics) { m_openElectrics = std::move(openElectrics); }
    // The Edit menu, after File, with the design's Undo and Redo (the main
    // window's actions: one history for both windows).
    void AddEditMenu(QAction* undo, QAction* redo);
    // How the window changes the design (an edit drawn on the map, the
    // floor plan): change applied to the model as one step of the history
    // by the main window's document, which then shows the model
    // everywhere, this window included. It answers whether the model
    // changed (false: refused, or nothing to change).
    using EditDesign = std::function<bool(const std::function<void(CalcSettings&)>& change, const DesignStep& step)>;
    void SetEditDesign(EditDesign editDesign) { m_editDesign = std::move(editDesign); }
    // The loop whose points the map takes first where both loops have a
    // point at one spot (the main window's tab).
    void PreferLoop(int loop);
    // Text typed in the floor-plan panel and not yet taken: taken now, as
    // leaving its field would (before Save, close, undo, redo and exports).
    // False when the text was refused: its message has been shown and the
    // field shows its last value again.
    bool TakeTypedText();
    // What runs before each export and print, so that they show the design
    // as it stands: every window's typed text taken into the design and
    // this window shown the result; false when that failed (the export
    // stops).
    void SetTakeDesignInput(std::function<bool()> takeDesignInput)
    {
        m_designInput.SetTakeRest(std::move(takeDesignInput));
    }

private:
    // Editing on the map.
    void CreateSnapMenu();
    void ApplySnapTexts();
    bool CommitEdit(const LoopEdit& edit);
    void ShowDrag(const MapTarget& dragged, WorldPoint at);
    void ShowHandle(const MapTarget& handle); // named at its place in the model
    void ShowRefusal(EditRefusal why);

    void CreateActions();
    void CreateMenus();
    void CreateControls();
    void UpdateScene();
    void UpdateFigures();
    void ShowPointer(WorldPoint point);

    void ExportPng1Click();
    void ExportPdf1Click();
    void Print1Click();
    bool TakeDesignInput(); // before an export or print
    void SignedBox1Click();
    void DecibelBox1Click();
    void FixedScale1Click();
    void RememberMode(); // the colouring chosen, for the next start
    void GridLines1Click();
    void ShowRuler(const Ruler& ruler); // its label on the map, its words in the status line
    void RunCommand(const std::function<void()>& command);
    MapScene Scene(bool forPage = true) const;
    QString SuggestedExportFile(const QString& extension) const;
    void SaveBytes(const QString& path, const QByteArray& bytes);

    LanguageTexts m_texts;
    QString m_applicationTitle;
    MessageService& m_messages;
    CommonDialogs& m_dialogs;
    UserSettings& m_userSettings;
    CalcSettings m_settings;
    std::function<QString()> m_designPath;
    std::function<void()> m_openElectrics;
    std::optional<CoverageFigures> m_figures; // none when the model gives none

    // The picture and what is beside it.
    MapCanvas* MapCanvas1 = nullptr;
    QCheckBox* SignedBox1 = nullptr;  // signed values, only with Show negative values
    QCheckBox* DecibelBox1 = nullptr; // levels in dB re 100 mA/m
    QLabel* Figures1 = nullptr;       // the listening area's figures
    QWidget* Legend1 = nullptr;       // what each line and the hatching mean
    QLabel* Status1 = nullptr;        // the field under the cursor
    // File
    QMenu* File1 = nullptr;
    QAction* ExportPng1 = nullptr;
    QAction* ExportPdf1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* Close1 = nullptr;
    // View
    QMenu* View1 = nullptr;
    QAction* Fit1 = nullptr;
    QAction* ZoomIn1 = nullptr;
    QAction* ZoomOut1 = nullptr;
    QAction* FixedScale1 = nullptr; // 0 to 200 mA/m for every design, remembered
    QAction* GridLines1 = nullptr;  // every 1 m or 5 m, remembered
    QAction* LoopElectrics1 = nullptr;
    // Edit: undo and redo of the design
    QMenu* EditMenu1 = nullptr;
    // View, Snap step: the step drags snap to, remembered
    QMenu* SnapMenu1 = nullptr;
    QActionGroup* SnapSteps1 = nullptr;

    // ---- The floor plan: File, Floor plan..., the panel and calibration.
    struct PlanField {
        QLineEdit* Field;
        ValueRange Range;
        double (*Shown)(const FloorPlan&); // the model's value as the field shows it
        void (*Store)(FloorPlan&, double); // a value typed into the model
        DesignStep::Kind Step;
        int Decimals; // the places the field shows
    };
    void CreatePlanPanel(QVBoxLayout* column);
    void ApplyPlanLanguage();
    void ShowPlan();
    void LoadModelsPlan();
    std::shared_ptr<const FloorPlanPicture> ShownPlanPicture() const;
    void FloorPlan1Click();
    bool PlanFieldLeft(QLineEdit* field); // false: its text was refused
    void RejectPlanValue(QLineEdit* field, ValueRange range);
    void CalibratePlan1Click();
    void PlanPointPicked(int picked);
    void CalibrateBetween(const std::vector<WorldPoint>& points);
    QString PickedDistanceText(double units) const;
    void PlacePlanPoint1Click();
    void PlacePickedPoint(const std::vector<WorldPoint>& points);
    void SetAreaTo(const std::optional<AreaCorners>& area, DesignStep::Kind step);
    void EnablePlanActions();
    bool EditPlan(const std::function<void(FloorPlan&)>& change, DesignStep::Kind step);
    void StopCalibration();
    void hideEvent(QHideEvent* event) override;
    QString PlanProblemText(const FloorPlanProblem& problem, const QString& path) const;

    EditDesign m_editDesign;
    DesignInputTake m_designInput;
    QString m_planPath; // the picture loaded or refused, by its path
    std::shared_ptr<const FloorPlanPicture> m_planPicture;
    FloorPlan m_calibrating;    // the plan as it was when its calibration began
    bool m_planRefused = false; // the picture at m_planPath was refused (and the user told so)
    std::vector<PlanField> m_planFields;
    QHash<const QLineEdit*, QString> m_planGivenTexts; // what each field showed of the model
    FocusWatcher* m_planWatcher = nullptr;
    QAction* FloorPlan1 = nullptr;
    QGroupBox* PlanBox1 = nullptr;
    std::vector<std::pair<QLabel*, std::string PlanPanelTexts::*>> m_planCaptions;
    QPushButton* CalibratePlan1 = nullptr;
    QAction* PlacePlanPoint1 = nullptr; // Edit: a picked point of the plan put at given co-ordinates
    QAction* AreaToLoops1 = nullptr;    // Edit: the listening area set to the loops' extent
    QAction* AreaToPlan1 = nullptr;     // Edit: the listening area set to the plan's extent
    bool m_placing = false;             // the point picked is to be placed, not a calibration's
    QPushButton* RemovePlan1 = nullptr;
    QLabel* PickPrompt1 = nullptr; // the status line's instruction while points are picked
};

} // namespace ferrano
