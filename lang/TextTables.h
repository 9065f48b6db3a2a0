#pragma once

// Every translated text of the program, filled by applying a language file,
// and the list of languages found beside the executable. All texts are
// UTF-8 and empty until the first language is applied.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ferrano {

inline constexpr int TextTableSize = 93;
inline constexpr int DialogTextsSize = 30;

// Entries of TextTable with a fixed role.
namespace text {
inline constexpr int ReportCaption = 0;
inline constexpr int FirstReportString = 1; // string1 ... string31 -> 1 ... 31
inline constexpr int LastReportString = 31;
// string1 ... string31 of the language: entry n holds stringn.
constexpr int ReportString(int n)
{
    return FirstReportString - 1 + n;
}
// The report window's menus and commands, 32 ... 53.
inline constexpr int ReportFileMenu = 32;
inline constexpr int ReportEditMenu = 33;
inline constexpr int ReportStyleMenu = 34;
inline constexpr int ReportSaveAs = 35;
inline constexpr int ReportPrint = 36;
inline constexpr int ReportClose = 37;
inline constexpr int ReportCut = 38;
inline constexpr int ReportCopy = 39;
inline constexpr int ReportPaste = 40;
inline constexpr int ReportSelectAll = 41;
inline constexpr int ReportUndo = 42;
inline constexpr int ReportDelete = 43;
inline constexpr int ReportBold = 44;
inline constexpr int ReportItalic = 45;
inline constexpr int ReportUnderline = 46;
inline constexpr int ReportStrikeOut = 47;
inline constexpr int ReportBullets = 48;
inline constexpr int ReportAlignLeft = 49;
inline constexpr int ReportAlignRight = 50;
inline constexpr int ReportCenter = 51;
inline constexpr int ReportSelectFont = 52;
inline constexpr int ReportSelectColor = 53;
inline constexpr int FirstReportMenu = ReportFileMenu;
inline constexpr int LastReportMenu = ReportSelectColor;
inline constexpr int NotANumber = 62;   // error1: one text, the rejected text
inline constexpr int BelowMinimum = 63; // error2: one integer, the minimum
inline constexpr int AboveMaximum = 64; // error3: one integer, the maximum
inline constexpr int VersionWord = 91;
inline constexpr int HelpText = 92; // lines separated by a carriage return
} // namespace text

// Entries of DialogTexts; 10 to 29 are never assigned.
namespace dialog {
inline constexpr int TabWord = 0;
inline constexpr int PointPattern = 1; // three doubles: X, Y, field in mA/m
inline constexpr int CoordsCaptionLoop1 = 2;
inline constexpr int CoordsCaptionLoop2 = 3;
inline constexpr int CoordsInstruction = 4;
inline constexpr int AngularPointXPattern = 5; // one integer, the row number from 1
inline constexpr int AngularPointY = 6;
inline constexpr int OkButton = 7;
inline constexpr int PrintTitle = 8;
inline constexpr int CancelButton = 9; // of the co-ordinates dialog
} // namespace dialog

// Texts of design files: the refusals, the failed save, the question
// before unsaved changes to the design are given up, the file-type name.
namespace designtext {
inline constexpr int CannotRead = 0;     // the file, the system's reason
inline constexpr int TooLarge = 1;       // the file
inline constexpr int NotJson = 2;        // the file, the byte position
inline constexpr int NotADesign = 3;     // the file
inline constexpr int NewerVersion = 4;   // the file, the format version
inline constexpr int MissingKey = 5;     // the file, the key
inline constexpr int WrongType = 6;      // the file, the key
inline constexpr int BadValue = 7;       // the file, the key
inline constexpr int WrongLength = 8;    // the file, the key
inline constexpr int CannotSave = 9;     // the file, the system's reason
inline constexpr int MissingRecent = 10; // the file
inline constexpr int SaveChanges = 11;
inline constexpr int FileType = 12;       // names *.ferrano files in the file dialogs
inline constexpr int Empty = 13;          // the file
inline constexpr int NotRegularFile = 14; // the file
inline constexpr int TooDeep = 15;        // the file, the byte position
inline constexpr int NumberAllowed = 16;  // the value as in the file, the lowest and highest allowed, as text
inline constexpr int CountAllowed = 17;   // the value as in the file, the lowest and highest allowed
inline constexpr int InLoop = 18;         // the loop number from 1
inline constexpr int InAngularPoint = 19; // the loop number, the angular point's number from 1
inline constexpr int Untitled = 20;       // the name of a design not saved yet
inline constexpr int ReportFile = 21;     // a report's suggested file name: the design's name
inline constexpr int MapFile = 22;        // a map export's suggested file name: the design's name
inline constexpr int RangeAllowed = 23;   // the value as in the file, the lowest and highest allowed, as text
inline constexpr int ChoiceAllowed = 24;  // the value as in the file, the words allowed, as text
inline constexpr int Count = 25;
} // namespace designtext

// Texts of undo and redo (section EDIT): the Edit menu, its two items and
// the name of each kind of step. The items' patterns take the step's
// name; a step that names a loop takes the loop's number from 1, one that
// names a point too takes the point's number first.
namespace edittext {
inline constexpr int Menu = 0;
inline constexpr int Undo = 1;        // the step's name
inline constexpr int Redo = 2;        // the step's name
inline constexpr int UndoNothing = 3; // nothing to undo
inline constexpr int RedoNothing = 4; // nothing to redo
inline constexpr int FirstStep = 5;   // the steps' names follow, in the order of DesignStep::Kind
inline constexpr int Count = 58;
} // namespace edittext

// The question a report window asks before closing with unsaved edits.
struct CloseQuestionTexts {
    std::string Question;
    std::string Save;
    std::string Discard;
    std::string Cancel;
};

// Reading the map as a plan (section MAPREADING): the View menu's grid
// lines, the scale bar's unit and the ruler's words. Patterns take the
// values named beside them.
struct MapReadingTexts {
    std::string GridLines;   // the View menu's choice
    std::string ScaleUnit;   // after the scale bar's length
    std::string RulerLabel;  // the distance (m)
    std::string RulerStatus; // the distance, X and Y of the start, X and Y of the end (m)
};

// The field map window's texts and those of its pictures. Patterns take
// the values named beside them.
struct MapTexts {
    std::string Title, FileMenu, ExportPng, ExportPdf, Print, Close;
    std::string ViewMenu, Fit, ZoomIn, ZoomOut, Signed, Decibels;
    std::string ReportViewMenu, ReportFieldMap; // the report window's way to the map
    std::string FiguresHeading;
    std::string Minimum, Maximum, GeometricMean; // one whole number, mA/m; GeometricMean is no longer shown
    std::string AdjustedCurrent;                 // one decimal, A
    std::string NoAdjustedCurrent;
    std::string Within3dB, Within3dBAdjusted; // one whole number, percent
    std::string NotAdjusted;
    std::string SpillAt1m, SpillAt3m; // one whole number, mA/m
    std::string Status;               // X, Y (m), field (mA/m), level (dB)
    std::string StatusNoDecibels;     // X, Y (m), field (mA/m)
    std::string StatusUndefined;      // X, Y (m)
    std::string MilliamperesUnit, DecibelUnit;
    std::string ScaleMagnitude, ScaleSigned, ScaleDecibels;
    std::string LegendLoop1, LegendLoop2, LegendArea, LegendPoint, LegendUndefined;
    std::string LegendContours, LegendContoursDecibels;
    std::string EmptyArea, TooLarge, AllUndefined, AllZero;
    std::string SizeTitle, SizeWidth, SizeHeight;
    std::string PngFilter, PdfFilter;
    std::string CannotSave; // the file's name, the system's reason
    std::string PrintFailed;
    // The report's own figures beside the listening area's true lowest field
    // (Minimum), each labelled for what it is (one whole number, mA/m); the
    // note that replaces every figure where there is no field.
    std::string ReportMinimum, NoReportMinimum, ReportMean, NoField;
    std::string FixedScale; // the View menu's choice of a scale from 0 to 200 mA/m
    // The title block of exports and prints: the design's file name; the
    // report's reserved-for and date texts; per loop its number, current
    // (A), windings and measure height (m).
    std::string TitleDesign, TitleNotSaved, TitleReservedFor, TitleDate, TitleLoop;
    // The proposed current where the report has no minimum: it brings the
    // maximum to 100 mA/m (A, to 0.01 A).
    std::string CurrentForMaximum;
    MapReadingTexts Reading; // scale bar, grid lines and ruler
};

// The words of the loops' electrics: the figures, the verdicts, the notes,
// the rules of the design current, the plot and the page (section
// ELECTRICS). Patterns take the values named beside them; "loop" is the
// loop's number from 1.
struct ElectricsTexts {
    std::string PageTitle, InputsHeading, FiguresHeading, VerdictHeading;
    std::string LoopColumn;       // loop
    std::string FrequencyHeading; // loop
    // The inputs' rows and their values.
    std::string Conductor, RoundWire, FlatTape;        // RoundWire: mm²; FlatTape: width, thickness (mm)
    std::string Feed, FeedValue;                       // FeedValue: length (m), cross-section (mm²)
    std::string Temperature;                           // °C
    std::string MetalLoss, MetalLossValue;             // MetalLossValue: dB at 100 Hz, 1 kHz, 5 kHz
    std::string Amplifier, CurrentDrive, VoltageDrive; // CurrentDrive: A, V; VoltageDrive: V, A
    // The figures' rows, each label with its unit.
    std::string ConductorLength, FeedLength, Resistance, Inductance, CornerFrequency;
    std::string DesignCurrent, MeanCurrent, PeakCurrent, PeakVoltage, ApparentPower;
    // The frequency table's column heads.
    std::string ColumnFrequency, ColumnImpedance, ColumnMetalLoss, ColumnCurrent, ColumnVoltage, ColumnHeadroom,
        ColumnResponse;
    // The verdict: Meets and FailOther take loop, level (mA/m); the others
    // loop, level and the frequency (Hz) where the limit fails first.
    std::string Meets, FailCurrent, FailCompliance, FailRatedVoltage, FailBelow, FailAbove, FailOther;
    // An amplifier's limit short at every frequency of the band: loop, level.
    std::string FailCurrentAll, FailComplianceAll, FailRatedVoltageAll;
    // The notes: NoField plain, the others loop.
    std::string NoField, NoCurrent, ZeroLengthSegment, CrossingSegments, OpenLoop, TooThinForSegment;
    // The design current's rules: BestRule share (%), level (mA/m);
    // MeanRule level, share; StandingRule height (m), share; Mutual µH,
    // coupling factor.
    std::string BestRule, MeanRule, StandingRule, Mutual;
    // What the peaks and the headroom stand for (plain).
    std::string PeakNote;
    // The plot: its axes; its legend: an amplifier's limit (loop) and the
    // band (a loop's own line is named by LoopColumn).
    std::string AxisFrequency, AxisResponse, AxisVoltage;
    std::string LegendLimit, LegendBand;
};

// Report lines written in place of others where no grid point is above
// 69 mA/m (section FIELDFORM). Patterns take the values named beside them.
struct ReportNoteTexts {
    std::string NoMinimum;         // instead of the minimum line
    std::string MaximumAsMean;     // instead of the geometric mean: the maximum, whole mA/m
    std::string CurrentForMaximum; // instead of the proposal: the current, A
    std::string NoAdjustedMinimum; // instead of the minimum at the proposed current
    std::string NoField;           // instead of the proposal where the field is 0 everywhere
};

// Messages of section ERRORSTRING beyond error1 to error3. Patterns take
// the values named beside them.
struct ErrorTexts {
    std::string CannotSave;    // a report or a command's output: the file, the system's reason
    std::string PatternMisfit; // the language file, the key, the formatter's words
};

// The loop electrics window's inputs, menus and messages (section
// ELECTRICSFORM); the figures, verdicts and plot are worded by section
// ELECTRICS. Patterns take the values named beside them.
struct ElectricsFormTexts {
    std::string Title, FileMenu, ExportPdf, Print, Close;
    std::string ViewEntry;   // the main window's and the map window's way to this window
    std::string LoopHeading; // the loop's number
    std::string Conductor, RoundWire, FlatTape;
    std::string CrossSection, TapeWidth, TapeThickness;
    std::string FeedLength, FeedCrossSection, Temperature;
    std::string LossAt100Hz, LossAt1kHz, LossAt5kHz;
    std::string Amplifier, CurrentDrive, VoltageDrive;
    // A current drive's rated current and compliance voltage; a voltage
    // drive's rated voltage and the most current it delivers.
    std::string RatedCurrent, ComplianceVoltage, RatedVoltage, MaximumCurrent;
    std::string DesignHeading, Level, StandingHeight;
    std::string FiguresHeading, PlotHeading;
    std::string UnitSquareMm, UnitMm, UnitM, UnitCelsius, UnitDb, UnitA, UnitV, UnitMaPerM;
    std::string OutOfRange; // the lowest and highest value allowed
    std::string PdfFilter;
    std::string ElectricsFile; // an export's suggested file name: the design's name
    std::string CannotSave;    // the file's name, the system's reason
    std::string PrintFailed;
    // Beside an amplifier's rating: the form it is entered in.
    std::string RatingRms, RatingPeak;
};

// What is wrong with a floor plan's picture (section FLOORPLAN). Each takes
// the picture's file name first; Unreadable then the reader's reason,
// TooLarge the picture's megapixels and the most allowed.
struct FloorPlanTexts {
    std::string Missing, Unreadable, NotAPicture, TooLarge, Empty;
    std::string MissingOnOpen;     // a design's plan that is gone when the design opens
    std::string MapWithout;        // plain: the map is drawn without the plan
    std::string FileTooLarge;      // the file's name, the most MiB an SVG file may have
    std::string NotSelfContained;  // the file's name, the address of the picture it shows but does not hold
    std::string ReadsOutside;      // the file's name, the markup that would read beyond the file
    std::string TooManyElements;   // the file's name, the most elements an SVG plan may have
    std::string TooManyAttributes; // the file's name, the most attributes an element of an SVG plan may have
    std::string SizeTooLarge;      // the file's name, the size attribute as written, the most megapixels
    std::string CutShort, Damaged; // the file's name
    std::string NulInPath;         // the path, its NUL written out
};

// The map's editing (section MAPEDIT): the snap step menu, the context
// menu, the status line while a handle is dragged and why a change was not
// accepted. Patterns take the values named beside them.
struct MapEditTexts {
    std::string SnapMenu;
    std::string SnapStep; // the step in metres
    std::string DeletePoint, CloseLoop;
    std::string DragPoint;   // the point's number, the loop's number, X and Y in metres
    std::string DragStart;   // X and Y in metres
    std::string DragFinal;   // X and Y in metres
    std::string DragMeasure; // X and Y in metres
    std::string DragLoop;    // the loop's number, the distance moved along X and Y in metres
    std::string RefusedOnPoint, RefusedZeroLength, RefusedOutOfRange;
    std::string RefusedTooMany; // the most angular points a loop has
    std::string RefusedTooFew;  // the fewest angular points a loop has
    // The Edit menu's entries that set the listening area to the loops'
    // extent and to the floor plan's.
    std::string AreaToLoops, AreaToPlan;
};

// The map window's floor plan: its menu entry, its panel, calibration and
// the messages about its picture (section PLANPANEL). Patterns take the
// values named beside them.
struct PlanPanelTexts {
    std::string MenuEntry;   // File, "Floor plan..."
    std::string PictureType; // names the pictures in the file dialog's filter
    std::string Heading, X, Y, Rotation, Opacity;
    std::string UnitM, UnitDegrees;
    std::string UnitPercent; // a pattern without values: "%%" is the percent sign
    std::string Calibrate, Remove;
    std::string OutOfRange; // the lowest and highest value allowed
    // Calibration: the status line while points are picked, the distance
    // asked for them, the dialog's note for a distance that is no length
    // and the message for a calibration that cannot be made.
    std::string PickFirst, PickSecond;
    std::string DistanceTitle, DistancePrompt, DistanceInvalid;
    std::string CalibrationRefused;
    // What the calibration dialog says beside the metres asked: the
    // distance picked in the picture's own units (one decimal).
    std::string DistancePicked;
    // Placing a picked point of the plan: the Edit menu's entry, the status
    // line while the point is picked, the dialog's title and prompt, and
    // the message for a place that would carry the plan's corner beyond
    // the lowest and highest co-ordinate allowed (m).
    std::string PlacePoint, PickPlace, PlaceTitle, PlacePrompt, PlaceRefused;
};

// The texts one language file supplies.
struct LanguageTexts {
    std::array<std::string, TextTableSize> TextTable;
    std::array<std::string, DialogTextsSize> DialogTexts;
    std::string ApplicationTitle;
    CloseQuestionTexts CloseQuestion;
    std::array<std::string, designtext::Count> DesignTexts;
    std::array<std::string, edittext::Count> EditTexts;
    // The main window's captions by MAINFORM key. A key the file lacks is
    // absent, and the control keeps the caption it has.
    std::map<std::string, std::string, std::less<>> MainFormCaptions;
    MapTexts Map;
    ReportNoteTexts ReportNotes;
    ErrorTexts Errors;
    ElectricsFormTexts ElectricsForm;
    ElectricsTexts Electrics;
    // The tooltips of the windows' inputs by TOOLTIPS key.
    std::map<std::string, std::string, std::less<>> Tooltips;
    FloorPlanTexts FloorPlan;
    MapEditTexts MapEdit;
    PlanPanelTexts PlanPanel;
    // The language file the texts were read from (UTF-8), for messages that
    // point into it; empty for texts made otherwise.
    std::string FileName;
};

// One language file found beside the executable.
struct TLangInfo {
    std::string LanguageName; // the file's languagename: menu caption and stored choice
    std::string FileName;     // full path of the file
};

struct LanguageList {
    std::vector<TLangInfo> Languages; // in the order the scan found them
    int LanguageIndex = -1;           // the applied language; -1 until one is chosen

    const TLangInfo* Current() const;
};

} // namespace ferrano
