/*
 * Holds the program's tables of language-file entries and reads a whole language file into memory
 * through them. Each table pairs an INI section and key with an English default and with where the
 * text goes: a caption map, a slot in an indexed table, or a member of a texts struct reached
 * through a pointer to member. ReadLanguage walks the tables in turn over an already parsed
 * IniFile and fills one fresh LanguageContent, calling ReadHelpText for the help text. The
 * accessor functions hand the same tables out as spans, so other code sees the very keys and
 * defaults that ReadLanguage reads.
 */
#include "lang/LanguageFile.h"

#include <algorithm>
#include <array>

namespace ferrano {

namespace {

// Main-window caption keys, all read from the MainForm section. They carry no default:
// ReadLanguage stores a caption only when the file holds the key, so a missing key leaves no entry
// in MainFormCaptions rather than an empty one. The names are written in lower case, the same
// folding IniFile applies to the names it holds.
constexpr auto FirstCaptionKeys = std::to_array<CaptionKey>({
    {"file"},
    {"help"},
    {"language"},
    {"new"},
    {"close"},
    {"date"},
    {"reserved"},
    {"twocurrentloops"},
    {"quadrature"},
    {"fieldintensity"},
    {"shownegativevalues"},
    {"measurepointsinmeters"},
    {"startpoint"},
    {"y"},
    {"finalpoint"},
    {"numberofresults"},
    {"calculatefield"},
    {"current"},
    {"amperes"},
    {"measureheight"},
    {"meter"},
    {"numberofwindings"},
    {"windings"},
    {"numberofangularpoints"},
    {"points"},
    {"copyloop"},
    {"coordinates"},
    {"calculatefieldatonepoint"},
    {"measurepoint"},
    {"calculatepoint"},
});

// Main-window captions added to the first set. Each entry is section, key, English default and a
// last string that, across every table here, lists one letter per conversion in the default, in
// order: s, d or g, with an f conversion listed as g and a literal %% not listed. No default here
// has a conversion, so each list is empty. ReadLanguage reads these keys only as captions, without
// their defaults; the defaults reach other code through AddedCaptionKeys and AddedTextKeys.
constexpr auto AddedCaptions = std::to_array<TextKey>({
    {section::MainForm, "open", "&Open...", ""},
    {section::MainForm, "save", "&Save", ""},
    {section::MainForm, "saveas", "Save &As...", ""},
    {section::MainForm, "view", "&View", ""},
    {section::MainForm, "fieldmap", "&Field map", ""},
});

// Every caption key, built while compiling: the 30 first keys, then the key of each of the 5 added
// captions, 35 entries in all, so "open" sits at index 30 and "fieldmap" at 34. The array's size
// is the sum of the two source sizes, so adding an entry to either source table grows it without a
// change here.
constexpr auto CaptionKeys = [] {
    // The braces give every element a defined value before the copy and the loop overwrite all of
    // them.
    std::array<CaptionKey, FirstCaptionKeys.size() + AddedCaptions.size()> keys{};
    std::copy(FirstCaptionKeys.begin(), FirstCaptionKeys.end(), keys.begin());
    // Only the Key of each TextKey is kept; its section, default and conversion list are dropped,
    // since a CaptionKey is built from the key alone. Entry i of AddedCaptions lands at
    // FirstCaptionKeys.size() + i: for i = 2, "saveas" lands at 32.
    for (std::size_t i = 0; i < AddedCaptions.size(); ++i) keys[FirstCaptionKeys.size() + i] = {AddedCaptions[i].Key};
    return keys;
}();

using enum TableKey::Table;

// Texts kept in two indexed tables. Each entry gives section, key, default, which table (Text or
// Dialog) and the index in it, and Entry picks the table. A key may repeat across sections and
// still be its own entry, because every lookup takes both names: "fieldintensity" is a MainForm
// caption and, in FieldPointForm, the pattern "Field intensity at point %g/%g is %g mA/m". These
// entries carry no conversion list.
constexpr auto FixedKeys = std::to_array<TableKey>({
    {section::MainForm, "loop", "Loop", Dialog, dialog::TabWord},
    {section::MainForm, "version", "version", Text, text::VersionWord},
    {section::FieldPointForm, "fieldintensity", "Field intensity at point %g/%g is %g mA/m", Dialog,
     dialog::PointPattern},
    {section::CoordsForm, "fillinmeters", "Fill in all the angular points in meters:", Dialog,
     dialog::CoordsInstruction},
    {section::CoordsForm, "coordsloop1", "Co-ordinates of loop 1", Dialog, dialog::CoordsCaptionLoop1},
    {section::CoordsForm, "coordsloop2", "Co-ordinates of loop 2", Dialog, dialog::CoordsCaptionLoop2},
    {section::CoordsForm, "angularpointx", "Angular point %u:     X:", Dialog, dialog::AngularPointXPattern},
    {section::CoordsForm, "angularpointy", "Y:", Dialog, dialog::AngularPointY},
    {section::CoordsForm, "okbutton", "&OK", Dialog, dialog::OkButton},
    {section::CoordsForm, "cancelbutton", "Cancel", Dialog, dialog::CancelButton},
    // Error messages have no default: a missing key gives an empty message.
    {section::ErrorString, "error1", "", Text, text::NotANumber},
    {section::ErrorString, "error2", "", Text, text::BelowMinimum},
    {section::ErrorString, "error3", "", Text, text::AboveMaximum},
    {section::FieldForm, "file", "&File", Text, text::ReportFileMenu},
    {section::FieldForm, "edit", "&Edit", Text, text::ReportEditMenu},
    {section::FieldForm, "style", "&Style", Text, text::ReportStyleMenu},
    {section::FieldForm, "saveas", "Save &As...", Text, text::ReportSaveAs},
    {section::FieldForm, "print", "&Print...", Text, text::ReportPrint},
    {section::FieldForm, "close", "&Close", Text, text::ReportClose},
    {section::FieldForm, "cut", "Cu&t", Text, text::ReportCut},
    {section::FieldForm, "copy", "&Copy", Text, text::ReportCopy},
    {section::FieldForm, "paste", "&Paste", Text, text::ReportPaste},
    {section::FieldForm, "selectall", "Select &All", Text, text::ReportSelectAll},
    {section::FieldForm, "undo", "&Undo", Text, text::ReportUndo},
    {section::FieldForm, "delete", "&Delete", Text, text::ReportDelete},
    {section::FieldForm, "bold", "&Bold", Text, text::ReportBold},
    {section::FieldForm, "italic", "&Italic", Text, text::ReportItalic},
    {section::FieldForm, "underline", "&Underline", Text, text::ReportUnderline},
    {section::FieldForm, "strikeout", "&Strikeout", Text, text::ReportStrikeOut},
    {section::FieldForm, "bullets", "Bull&ets", Text, text::ReportBullets},
    {section::FieldForm, "alignleft", "Align &Left", Text, text::ReportAlignLeft},
    {section::FieldForm, "alignright", "Align &Right", Text, text::ReportAlignRight},
    {section::FieldForm, "center", "&Center", Text, text::ReportCenter},
    {section::FieldForm, "selectfont", "Select &Font...", Text, text::ReportSelectFont},
    {section::FieldForm, "selectcolor", "Selec&t Color...", Text, text::ReportSelectColor},
    {section::FieldForm, "printtitle", "Calculation for Ferrano", Dialog, dialog::PrintTitle},
    {section::FieldForm, "title", "Field Intensity", Text, text::ReportCaption},
});

// The texts whose defaults ask whether to save a report's changes before closing, each with its
// key, default and the CloseQuestionTexts member it fills. The entries hold no section:
// ReadLanguage reads all four from FieldForm, so "cancelbutton" here is not the CoordsForm key of
// that name, nor is "savechanges" the DesignFile one.
const auto QuestionKeys = std::to_array<CloseQuestionKey>({
    {"savechanges", "This report has changes that are not saved. Save them before closing?",
     &CloseQuestionTexts::Question},
    {"savebutton", "&Save", &CloseQuestionTexts::Save},
    {"discardbutton", "&Discard", &CloseQuestionTexts::Discard},
    {"cancelbutton", "Cancel", &CloseQuestionTexts::Cancel},
});

constexpr auto DesignKeys = std::to_array<DesignTextKey>({
    {{section::DesignFile, "cannotread", "The design %s cannot be read: %s", "ss"}, designtext::CannotRead},
    {{section::DesignFile, "toolarge", "The file %s is larger than 1\u00A0MiB; it is not a design.", "s"},
     designtext::TooLarge},
    {{section::DesignFile, "notjson", "The file %s is not a design: it is not valid JSON at byte %d.", "sd"},
     designtext::NotJson},
    {{section::DesignFile, "notadesign", "The file %s is not a design of this program.", "s"}, designtext::NotADesign},
    {{section::DesignFile, "newerversion",
      "The design %s was saved by a newer version of the program (format version %d); this version cannot open it.",
      "sd"},
     designtext::NewerVersion},
    {{section::DesignFile, "missingkey", "The design %s cannot be opened: \"%s\" is missing.", "ss"},
     designtext::MissingKey},
    {{section::DesignFile, "wrongtype", "The design %s cannot be opened: \"%s\" has the wrong type.", "ss"},
     designtext::WrongType},
    {{section::DesignFile, "badvalue", "The design %s cannot be opened: the value of \"%s\" is not allowed.", "ss"},
     designtext::BadValue},
    {{section::DesignFile, "wronglength", "The design %s cannot be opened: \"%s\" has the wrong number of entries.",
      "ss"},
     designtext::WrongLength},
    {{section::DesignFile, "cannotsave", "The design %s cannot be saved: %s", "ss"}, designtext::CannotSave},
    {{section::DesignFile, "missingrecent",
      "The design %s no longer exists; it is removed from the list of recent designs.", "s"},
     designtext::MissingRecent},
    {{section::DesignFile, "savechanges", "The design has changes that are not saved. Save them first?", ""},
     designtext::SaveChanges},
    {{section::DesignFile, "filetype", "Ferrano designs", ""}, designtext::FileType},
    {{section::DesignFile, "empty", "The file %s is empty; it is not a design.", "s"}, designtext::Empty},
    {{section::DesignFile, "notregular",
      "The design %s cannot be opened: it is a folder, a pipe or a device, not a regular file.", "s"},
     designtext::NotRegularFile},
    {{section::DesignFile, "toodeep",
      "The file %s is not a design: its lists and objects are nested too deeply at byte %d.", "sd"},
     designtext::TooDeep},
    {{section::DesignFile, "numberallowed", "It is %s; a number from %s to %s is allowed.", "sss"},
     designtext::NumberAllowed},
    {{section::DesignFile, "countallowed", "It is %s; a whole number from %d to %d is allowed.", "sdd"},
     designtext::CountAllowed},
    {{section::DesignFile, "inloop", "The entry belongs to loop %d.", "d"}, designtext::InLoop},
    {{section::DesignFile, "inangularpoint", "The entry belongs to loop %d, angular point %d.", "dd"},
     designtext::InAngularPoint},
    {{section::DesignFile, "untitled", "Untitled", ""}, designtext::Untitled},
    {{section::DesignFile, "reportfile", "%s report", "s"}, designtext::ReportFile},
    {{section::DesignFile, "mapfile", "%s map", "s"}, designtext::MapFile},
    {{section::DesignFile, "rangeallowed", "It is %s; for this entry a number from %s to %s is allowed.", "sss"},
     designtext::RangeAllowed},
    {{section::DesignFile, "choiceallowed", "It is %s; one of these words is allowed: %s.", "ss"},
     designtext::ChoiceAllowed},
});

// Texts of the field-map window, each a TextKey and the MapTexts member that ReadLanguage writes
// through that pointer. In "within3db" the %% gives one literal percent sign and takes no value,
// so the list is the single "d"; "status" prints its last value with %.1f and still lists it as g.
// Several keys here (file, print, close, view, cannotsave) also appear in other sections; the
// section keeps them apart.
const auto FieldMapKeys = std::to_array<MapTextKey>({
    {{section::FieldMap, "title", "Field map", ""}, &MapTexts::Title},
    {{section::FieldMap, "file", "&File", ""}, &MapTexts::FileMenu},
    {{section::FieldMap, "exportpng", "Export as P&NG...", ""}, &MapTexts::ExportPng},
    {{section::FieldMap, "exportpdf", "Export as P&DF...", ""}, &MapTexts::ExportPdf},
    {{section::FieldMap, "print", "&Print...", ""}, &MapTexts::Print},
    {{section::FieldMap, "close", "&Close", ""}, &MapTexts::Close},
    {{section::FieldMap, "view", "&View", ""}, &MapTexts::ViewMenu},
    {{section::FieldMap, "fit", "&Fit", ""}, &MapTexts::Fit},
    {{section::FieldMap, "zoomin", "Zoom &in", ""}, &MapTexts::ZoomIn},
    {{section::FieldMap, "zoomout", "Zoom &out", ""}, &MapTexts::ZoomOut},
    {{section::FieldMap, "signed", "Signed values", ""}, &MapTexts::Signed},
    {{section::FieldMap, "decibels", "Level in dB", ""}, &MapTexts::Decibels},
    {{section::FieldMap, "reportview", "&View", ""}, &MapTexts::ReportViewMenu},
    {{section::FieldMap, "reportfieldmap", "&Field map", ""}, &MapTexts::ReportFieldMap},
    {{section::FieldMap, "figures", "Listening area", ""}, &MapTexts::FiguresHeading},
    {{section::FieldMap, "minimum", "Minimum: %d\u00A0mA/m", "d"}, &MapTexts::Minimum},
    {{section::FieldMap, "maximum", "Maximum: %d\u00A0mA/m", "d"}, &MapTexts::Maximum},
    {{section::FieldMap, "geometricmean", "Geometric mean: %d\u00A0mA/m", "d"}, &MapTexts::GeometricMean},
    {{section::FieldMap, "adjustedcurrent", "Adjusted current: %g\u00A0A", "g"}, &MapTexts::AdjustedCurrent},
    {{section::FieldMap, "noadjustedcurrent", "Adjusted current: none", ""}, &MapTexts::NoAdjustedCurrent},
    {{section::FieldMap, "within3db", "Within 3\u00A0dB of 100\u00A0mA/m: %d\u00A0%%", "d"}, &MapTexts::Within3dB},
    {{section::FieldMap, "within3dbadjusted", "At the adjusted current: %d\u00A0%%", "d"},
     &MapTexts::Within3dBAdjusted},
    {{section::FieldMap, "notadjusted", "At the adjusted current: none", ""}, &MapTexts::NotAdjusted},
    {{section::FieldMap, "spill1m", "Spill at 1\u00A0m: %d\u00A0mA/m", "d"}, &MapTexts::SpillAt1m},
    {{section::FieldMap, "spill3m", "Spill at 3\u00A0m: %d\u00A0mA/m", "d"}, &MapTexts::SpillAt3m},
    {{section::FieldMap, "status", "X: %g\u00A0m   Y: %g\u00A0m   %g\u00A0mA/m   %.1f\u00A0dB", "gggg"},
     &MapTexts::Status},
    {{section::FieldMap, "statusnodb", "X: %g\u00A0m   Y: %g\u00A0m   %g\u00A0mA/m", "ggg"},
     &MapTexts::StatusNoDecibels},
    {{section::FieldMap, "statusundefined", "X: %g\u00A0m   Y: %g\u00A0m   undefined", "gg"},
     &MapTexts::StatusUndefined},
    {{section::FieldMap, "unitmam", "mA/m", ""}, &MapTexts::MilliamperesUnit},
    {{section::FieldMap, "unitdb", "dB", ""}, &MapTexts::DecibelUnit},
    {{section::FieldMap, "scalemagnitude", "Field intensity (mA/m)", ""}, &MapTexts::ScaleMagnitude},
    {{section::FieldMap, "scalesigned", "Field intensity with sign (mA/m)", ""}, &MapTexts::ScaleSigned},
    {{section::FieldMap, "scaledb", "Level (dB re 100\u00A0mA/m)", ""}, &MapTexts::ScaleDecibels},
    {{section::FieldMap, "legendloop1", "Loop 1, angular points numbered", ""}, &MapTexts::LegendLoop1},
    {{section::FieldMap, "legendloop2", "Loop 2", ""}, &MapTexts::LegendLoop2},
    {{section::FieldMap, "legendarea", "Listening area (the measure grid)", ""}, &MapTexts::LegendArea},
    {{section::FieldMap, "legendpoint", "Measure point", ""}, &MapTexts::LegendPoint},
    {{section::FieldMap, "legendundefined", "Undefined (on a wire at measure height 0)", ""},
     &MapTexts::LegendUndefined},
    {{section::FieldMap, "legendcontours", "Lines at 70 and 140\u00A0mA/m", ""}, &MapTexts::LegendContours},
    {{section::FieldMap, "legendcontoursdb", "Lines at -3, 0 and +3\u00A0dB", ""}, &MapTexts::LegendContoursDecibels},
    {{section::FieldMap, "emptyarea", "No map: the area to show has no size.", ""}, &MapTexts::EmptyArea},
    {{section::FieldMap, "toolarge", "No map: the area is too large to compute.", ""}, &MapTexts::TooLarge},
    {{section::FieldMap, "allundefined", "No map: the field is undefined everywhere in the area.", ""},
     &MapTexts::AllUndefined},
    {{section::FieldMap, "allzero", "No map: the field is 0 everywhere. Is every current 0?", ""}, &MapTexts::AllZero},
    {{section::FieldMap, "sizetitle", "Picture size", ""}, &MapTexts::SizeTitle},
    {{section::FieldMap, "sizewidth", "Width (pixels):", ""}, &MapTexts::SizeWidth},
    {{section::FieldMap, "sizeheight", "Height (pixels):", ""}, &MapTexts::SizeHeight},
    {{section::FieldMap, "pngfilter", "PNG pictures (*.png)", ""}, &MapTexts::PngFilter},
    {{section::FieldMap, "pdffilter", "PDF documents (*.pdf)", ""}, &MapTexts::PdfFilter},
    {{section::FieldMap, "cannotsave", "Cannot save the file %s: %s", "ss"}, &MapTexts::CannotSave},
    {{section::FieldMap, "printfailed", "The printer could not be started.", ""}, &MapTexts::PrintFailed},
    {{section::FieldMap, "reportminimum", "Report's minimum (lowest value above 69\u00A0mA/m): %d\u00A0mA/m", "d"},
     &MapTexts::ReportMinimum},
    {{section::FieldMap, "noreportminimum", "Report's minimum: none, no point is above 69\u00A0mA/m", ""},
     &MapTexts::NoReportMinimum},
    {{section::FieldMap, "reportmean", "Geometric mean of the report's minimum and the maximum: %d\u00A0mA/m", "d"},
     &MapTexts::ReportMean},
    {{section::FieldMap, "nofield", "No figures: there is no field in the listening area.", ""}, &MapTexts::NoField},
    {{section::FieldMap, "fixedscale", "Fixed &scale (0 to 200\u00A0mA/m)", ""}, &MapTexts::FixedScale},
    {{section::FieldMap, "titledesign", "Design: %s", "s"}, &MapTexts::TitleDesign},
    {{section::FieldMap, "titlenotsaved", "Design: not saved", ""}, &MapTexts::TitleNotSaved},
    {{section::FieldMap, "titlereservedfor", "Reserved for: %s", "s"}, &MapTexts::TitleReservedFor},
    {{section::FieldMap, "titledate", "Date: %s", "s"}, &MapTexts::TitleDate},
    {{section::FieldMap, "titleloop", "Loop %d: %g\u00A0A, windings: %d, measure height: %g\u00A0m", "dgdg"},
     &MapTexts::TitleLoop},
    {{section::FieldMap, "currentformaximum", "Current for a maximum of 100\u00A0mA/m: %g\u00A0A", "g"},
     &MapTexts::CurrentForMaximum},
});

// Notes in the report about its minimum, mean and proposed current, read from FieldForm like the
// report strings and the close question. "currentformaximum" and "nofield" also exist in FieldMap
// with other defaults; each section is read into its own struct, so neither overwrites the other.
const auto ReportNotes = std::to_array<ReportNoteKey>({
    {{section::FieldForm, "nominimum", "Minimum field intensity: no grid point is above 69\u00A0mA/m.", ""},
     &ReportNoteTexts::NoMinimum},
    {{section::FieldForm, "maximumasmean",
      "Geometric mean: none without a minimum; the maximum, %d\u00A0mA/m, stands in.", "d"},
     &ReportNoteTexts::MaximumAsMean},
    {{section::FieldForm, "currentformaximum", "For a maximum of 100\u00A0mA/m, set the current to %g\u00A0A.", "g"},
     &ReportNoteTexts::CurrentForMaximum},
    {{section::FieldForm, "noadjustedminimum",
      "Minimum at that current: known only after calculating again with that current.", ""},
     &ReportNoteTexts::NoAdjustedMinimum},
    {{section::FieldForm, "nofield", "No current can be proposed: the field is 0\u00A0mA/m on the whole grid.", ""},
     &ReportNoteTexts::NoField},
});

// Error messages read from the ErrorString section, which also holds the error1 to error3 entries
// of FixedKeys. Unlike those three, these two have defaults, so a language file without them still
// gives a message.
const auto ErrorKeys = std::to_array<ErrorTextKey>({
    {{section::ErrorString, "cannotsave", "Cannot save the file %s: %s", "ss"}, &ErrorTexts::CannotSave},
    {{section::ErrorString, "patternmisfit", "In the language file %s, the text %s does not fit its values: %s", "sss"},
     &ErrorTexts::PatternMisfit},
});

// Labels, units and messages of the loop-electrics window, read from ElectricsForm into
// ElectricsFormTexts. Many defaults are a bare unit such as "mm", "A" or "V", with an empty
// conversion list.
const auto ElectricsFormKeys = std::to_array<ElectricsFormTextKey>({
    {{section::ElectricsForm, "title", "Loop electrics", ""}, &ElectricsFormTexts::Title},
    {{section::ElectricsForm, "file", "&File", ""}, &ElectricsFormTexts::FileMenu},
    {{section::ElectricsForm, "exportpdf", "Export as P&DF...", ""}, &ElectricsFormTexts::ExportPdf},
    {{section::ElectricsForm, "print", "&Print...", ""}, &ElectricsFormTexts::Print},
    {{section::ElectricsForm, "close", "&Close", ""}, &ElectricsFormTexts::Close},
    {{section::ElectricsForm, "viewentry", "Loop &electrics", ""}, &ElectricsFormTexts::ViewEntry},
    {{section::ElectricsForm, "loop", "Loop %d", "d"}, &ElectricsFormTexts::LoopHeading},
    {{section::ElectricsForm, "conductor", "Conductor:", ""}, &ElectricsFormTexts::Conductor},
    {{section::ElectricsForm, "roundwire", "Round wire", ""}, &ElectricsFormTexts::RoundWire},
    {{section::ElectricsForm, "flattape", "Flat tape", ""}, &ElectricsFormTexts::FlatTape},
    {{section::ElectricsForm, "crosssection", "Cross-section:", ""}, &ElectricsFormTexts::CrossSection},
    {{section::ElectricsForm, "tapewidth", "Tape width:", ""}, &ElectricsFormTexts::TapeWidth},
    {{section::ElectricsForm, "tapethickness", "Tape thickness:", ""}, &ElectricsFormTexts::TapeThickness},
    {{section::ElectricsForm, "feedlength", "Feed cable, one way:", ""}, &ElectricsFormTexts::FeedLength},
    {{section::ElectricsForm, "feedcrosssection", "Feed cable cross-section:", ""},
     &ElectricsFormTexts::FeedCrossSection},
    {{section::ElectricsForm, "temperature", "Conductor temperature:", ""}, &ElectricsFormTexts::Temperature},
    {{section::ElectricsForm, "loss100hz", "Metal loss at 100\u00A0Hz:", ""}, &ElectricsFormTexts::LossAt100Hz},
    {{section::ElectricsForm, "loss1khz", "Metal loss at 1\u00A0kHz:", ""}, &ElectricsFormTexts::LossAt1kHz},
    {{section::ElectricsForm, "loss5khz", "Metal loss at 5\u00A0kHz:", ""}, &ElectricsFormTexts::LossAt5kHz},
    {{section::ElectricsForm, "amplifier", "Amplifier:", ""}, &ElectricsFormTexts::Amplifier},
    {{section::ElectricsForm, "currentdrive", "Current drive", ""}, &ElectricsFormTexts::CurrentDrive},
    {{section::ElectricsForm, "voltagedrive", "Voltage drive", ""}, &ElectricsFormTexts::VoltageDrive},
    {{section::ElectricsForm, "ratedcurrent", "Rated current:", ""}, &ElectricsFormTexts::RatedCurrent},
    {{section::ElectricsForm, "compliancevoltage", "Compliance voltage:", ""}, &ElectricsFormTexts::ComplianceVoltage},
    {{section::ElectricsForm, "ratedvoltage", "Rated voltage:", ""}, &ElectricsFormTexts::RatedVoltage},
    {{section::ElectricsForm, "maximumcurrent", "Maximum current:", ""}, &ElectricsFormTexts::MaximumCurrent},
    {{section::ElectricsForm, "design", "Design", ""}, &ElectricsFormTexts::DesignHeading},
    {{section::ElectricsForm, "level", "Level at 1\u00A0kHz:", ""}, &ElectricsFormTexts::Level},
    {{section::ElectricsForm, "standingheight", "Standing listening height:", ""}, &ElectricsFormTexts::StandingHeight},
    {{section::ElectricsForm, "figures", "Figures", ""}, &ElectricsFormTexts::FiguresHeading},
    {{section::ElectricsForm, "plot", "Frequency response", ""}, &ElectricsFormTexts::PlotHeading},
    {{section::ElectricsForm, "unitmm2", "mm\u00b2", ""}, &ElectricsFormTexts::UnitSquareMm},
    {{section::ElectricsForm, "unitmm", "mm", ""}, &ElectricsFormTexts::UnitMm},
    {{section::ElectricsForm, "unitm", "m", ""}, &ElectricsFormTexts::UnitM},
    {{section::ElectricsForm, "unitcelsius", "\u00b0C", ""}, &ElectricsFormTexts::UnitCelsius},
    {{section::ElectricsForm, "unitdb", "dB", ""}, &ElectricsFormTexts::UnitDb},
    {{section::ElectricsForm, "unita", "A", ""}, &ElectricsFormTexts::UnitA},
    {{section::ElectricsForm, "unitv", "V", ""}, &ElectricsFormTexts::UnitV},
    {{section::ElectricsForm, "unitmam", "mA/m", ""}, &ElectricsFormTexts::UnitMaPerM},
    {{section::ElectricsForm, "outofrange", "The value must be from %g to %g; the field keeps its last value.", "gg"},
     &ElectricsFormTexts::OutOfRange},
    {{section::ElectricsForm, "pdffilter", "PDF documents (*.pdf)", ""}, &ElectricsFormTexts::PdfFilter},
    {{section::ElectricsForm, "electricsfile", "%s electrics", "s"}, &ElectricsFormTexts::ElectricsFile},
    {{section::ElectricsForm, "cannotsave", "Cannot save the file %s: %s", "ss"}, &ElectricsFormTexts::CannotSave},
    {{section::ElectricsForm, "printfailed", "The printer could not be started.", ""},
     &ElectricsFormTexts::PrintFailed},
    {{section::ElectricsForm, "ratingrms", "RMS", ""}, &ElectricsFormTexts::RatingRms},
    {{section::ElectricsForm, "ratingpeak", "peak", ""}, &ElectricsFormTexts::RatingPeak},
});

// Texts of the loop-electrics page, read from the Electrics section into ElectricsTexts. Adjacent
// string literals in one entry, as in "failbelow" or "bestrule", join into a single default while
// compiling, so a default may span source lines without any change to its text. The fail messages
// that name a frequency take loop number, field level and that frequency, "dgg"; the forms ending
// in "all" drop the frequency and have "dg".
const auto ElectricsKeys = std::to_array<ElectricsTextKey>({
    {{section::Electrics, "title", "Loop electrics", ""}, &ElectricsTexts::PageTitle},
    {{section::Electrics, "inputs", "Inputs", ""}, &ElectricsTexts::InputsHeading},
    {{section::Electrics, "figures", "Figures", ""}, &ElectricsTexts::FiguresHeading},
    {{section::Electrics, "verdict", "Verdict", ""}, &ElectricsTexts::VerdictHeading},
    {{section::Electrics, "loopcolumn", "Loop %d", "d"}, &ElectricsTexts::LoopColumn},
    {{section::Electrics, "frequencyheading", "Loop %d at each frequency", "d"}, &ElectricsTexts::FrequencyHeading},
    {{section::Electrics, "conductor", "Conductor", ""}, &ElectricsTexts::Conductor},
    {{section::Electrics, "roundwire", "Round wire, %g\u00A0mm²", "g"}, &ElectricsTexts::RoundWire},
    {{section::Electrics, "flattape", "Flat tape, %g\u00A0×\u00A0%g\u00A0mm", "gg"}, &ElectricsTexts::FlatTape},
    {{section::Electrics, "feed", "Feed cable (one way)", ""}, &ElectricsTexts::Feed},
    {{section::Electrics, "feedvalue", "%g\u00A0m, %g\u00A0mm²", "gg"}, &ElectricsTexts::FeedValue},
    {{section::Electrics, "temperature", "Conductor temperature (°C)", ""}, &ElectricsTexts::Temperature},
    {{section::Electrics, "metalloss", "Metal loss at 100\u00A0Hz / 1\u00A0kHz / 5\u00A0kHz (dB)", ""},
     &ElectricsTexts::MetalLoss},
    {{section::Electrics, "metallossvalue", "%g / %g / %g", "ggg"}, &ElectricsTexts::MetalLossValue},
    {{section::Electrics, "amplifier", "Amplifier channel", ""}, &ElectricsTexts::Amplifier},
    {{section::Electrics, "currentdrive", "Current drive: %g\u00A0A, compliance voltage %g\u00A0V", "gg"},
     &ElectricsTexts::CurrentDrive},
    {{section::Electrics, "voltagedrive", "Voltage drive: %g\u00A0V, up to %g\u00A0A", "gg"},
     &ElectricsTexts::VoltageDrive},
    {{section::Electrics, "conductorlength", "Conductor length (m)", ""}, &ElectricsTexts::ConductorLength},
    {{section::Electrics, "feedlength", "Feed cable there and back (m)", ""}, &ElectricsTexts::FeedLength},
    {{section::Electrics, "resistance", "DC resistance, loop and feed (Ω)", ""}, &ElectricsTexts::Resistance},
    {{section::Electrics, "inductance", "Inductance (µH)", ""}, &ElectricsTexts::Inductance},
    {{section::Electrics, "cornerfrequency", "Corner frequency (Hz)", ""}, &ElectricsTexts::CornerFrequency},
    {{section::Electrics, "designcurrent", "Design current at 1\u00A0kHz (A)", ""}, &ElectricsTexts::DesignCurrent},
    {{section::Electrics, "meancurrent", "Current by the geometric-mean rule (A)", ""}, &ElectricsTexts::MeanCurrent},
    {{section::Electrics, "peakcurrent", "Peak current (A)", ""}, &ElectricsTexts::PeakCurrent},
    {{section::Electrics, "peakvoltage", "Peak voltage (V)", ""}, &ElectricsTexts::PeakVoltage},
    {{section::Electrics, "apparentpower", "Apparent power at 1\u00A0kHz (VA)", ""}, &ElectricsTexts::ApparentPower},
    {{section::Electrics, "colfrequency", "Frequency (Hz)", ""}, &ElectricsTexts::ColumnFrequency},
    {{section::Electrics, "colimpedance", "|Z| (Ω)", ""}, &ElectricsTexts::ColumnImpedance},
    {{section::Electrics, "colmetalloss", "Metal loss (dB)", ""}, &ElectricsTexts::ColumnMetalLoss},
    {{section::Electrics, "colcurrent", "Current (A)", ""}, &ElectricsTexts::ColumnCurrent},
    {{section::Electrics, "colvoltage", "Voltage (V)", ""}, &ElectricsTexts::ColumnVoltage},
    {{section::Electrics, "colheadroom", "Headroom (dB)", ""}, &ElectricsTexts::ColumnHeadroom},
    {{section::Electrics, "colresponse", "Response (dB)", ""}, &ElectricsTexts::ColumnResponse},
    {{section::Electrics, "meets", "Loop %d meets ±3\u00A0dB from 100\u00A0Hz to 5\u00A0kHz at %g\u00A0mA/m.", "dg"},
     &ElectricsTexts::Meets},
    {{section::Electrics, "failcurrent",
      "Loop %d does not meet ±3\u00A0dB at %g\u00A0mA/m: the amplifier's rated current falls short from %g\u00A0Hz.",
      "dgg"},
     &ElectricsTexts::FailCurrent},
    {{section::Electrics, "failcompliance",
      "Loop %d does not meet ±3\u00A0dB at %g\u00A0mA/m: the amplifier's compliance voltage runs out at %g\u00A0Hz.",
      "dgg"},
     &ElectricsTexts::FailCompliance},
    {{section::Electrics, "failratedvoltage",
      "Loop %d does not meet ±3\u00A0dB at %g\u00A0mA/m: the amplifier's rated voltage runs out at %g\u00A0Hz.", "dgg"},
     &ElectricsTexts::FailRatedVoltage},
    {{section::Electrics, "failbelow",
      "Loop %d does not meet ±3\u00A0dB at %g\u00A0mA/m: the field falls more than 3\u00A0dB below its 1\u00A0kHz "
      "value at %g\u00A0Hz.",
      "dgg"},
     &ElectricsTexts::FailBelow},
    {{section::Electrics, "failabove",
      "Loop %d does not meet ±3\u00A0dB at %g\u00A0mA/m: the field rises more than 3\u00A0dB above its 1\u00A0kHz "
      "value at %g\u00A0Hz.",
      "dgg"},
     &ElectricsTexts::FailAbove},
    {{section::Electrics, "failother",
      "Loop %d does not meet ±3\u00A0dB from 100\u00A0Hz to 5\u00A0kHz at %g\u00A0mA/m.", "dg"},
     &ElectricsTexts::FailOther},
    {{section::Electrics, "failcurrentall",
      "Loop %d does not meet ±3\u00a0dB at %g\u00a0mA/m: the amplifier's rated current falls short at every "
      "frequency from 100\u00a0Hz to 5\u00a0kHz.",
      "dg"},
     &ElectricsTexts::FailCurrentAll},
    {{section::Electrics, "failcomplianceall",
      "Loop %d does not meet ±3\u00a0dB at %g\u00a0mA/m: the amplifier's compliance voltage falls short at every "
      "frequency from 100\u00a0Hz to 5\u00a0kHz.",
      "dg"},
     &ElectricsTexts::FailComplianceAll},
    {{section::Electrics, "failratedvoltageall",
      "Loop %d does not meet ±3\u00a0dB at %g\u00a0mA/m: the amplifier's rated voltage falls short at every "
      "frequency from 100\u00a0Hz to 5\u00a0kHz.",
      "dg"},
     &ElectricsTexts::FailRatedVoltageAll},
    {{section::Electrics, "nofield",
      "No design current and no verdict: there is no field in the listening area. Is every current 0?", ""},
     &ElectricsTexts::NoField},
    {{section::Electrics, "nocurrent", "Loop %d carries no current: it has no design current and no verdict.", "d"},
     &ElectricsTexts::NoCurrent},
    {{section::Electrics, "zerolength",
      "Loop %d has a segment of zero length; it counts for nothing in the inductance.", "d"},
     &ElectricsTexts::ZeroLengthSegment},
    {{section::Electrics, "crossing", "Loop %d crosses itself; its inductance is an estimate.", "d"},
     &ElectricsTexts::CrossingSegments},
    {{section::Electrics, "openloop",
      "Loop %d is open (its last point is not its first); the inductance is that of the open chain.", "d"},
     &ElectricsTexts::OpenLoop},
    {{section::Electrics, "toothin",
      "Loop %d has a segment no longer than the wire is thick; it is left out of the inductance.", "d"},
     &ElectricsTexts::TooThinForSegment},
    {{section::Electrics, "bestrule",
      "Design current by the best-current rule: %d\u00A0%% of the listening area within ±3\u00A0dB of %g\u00A0mA/m at "
      "the measure "
      "height.",
      "dg"},
     &ElectricsTexts::BestRule},
    {{section::Electrics, "meanrule",
      "By the geometric-mean rule (the report's, scaled to %g\u00A0mA/m): %d\u00A0%% of the listening area within "
      "±3\u00A0dB.",
      "gd"},
     &ElectricsTexts::MeanRule},
    {{section::Electrics, "standingrule",
      "At the design current and the standing height of %g\u00A0m: %d\u00A0%% of the listening area within ±3\u00A0dB.",
      "gd"},
     &ElectricsTexts::StandingRule},
    {{section::Electrics, "mutual",
      "Mutual inductance of the two loops: %g\u00A0µH; coupling factor %g. Each loop's |Z| and voltage include "
      "what the other loop induces in it.",
      "gg"},
     &ElectricsTexts::Mutual},
    {{section::Electrics, "peaknote",
      "Peaks are the sine's (RMS × √2): programme at the reference level needs no more. The headroom shows the "
      "amplifier's margin; 3\u00A0dB is advisable for strong transients.",
      ""},
     &ElectricsTexts::PeakNote},
    {{section::Electrics, "axisfrequency", "Frequency (Hz)", ""}, &ElectricsTexts::AxisFrequency},
    {{section::Electrics, "axisresponse", "Field relative to 1\u00A0kHz (dB)", ""}, &ElectricsTexts::AxisResponse},
    {{section::Electrics, "axisvoltage", "Voltage, RMS (V)", ""}, &ElectricsTexts::AxisVoltage},
    {{section::Electrics, "legendlimit", "Loop %d: amplifier's limit", "d"}, &ElectricsTexts::LegendLimit},
    {{section::Electrics, "legendband", "±3\u00A0dB band", ""}, &ElectricsTexts::LegendBand},
});

// The Edit section's menu texts and the names of edit steps. Besides five named entries, each step
// takes index edittext::FirstStep + n, with n running from 0 to 52 without a gap or a repeat, so
// 53 step texts are read into EditTexts. A new step takes the next free n; steps about one loop
// print its number with %d, and the point steps take point then loop, "dd".
constexpr auto EditKeys = std::to_array<EditTextKey>({
    {{section::Edit, "edit", "&Edit", ""}, edittext::Menu},
    {{section::Edit, "undo", "&Undo %s", "s"}, edittext::Undo},
    {{section::Edit, "redo", "&Redo %s", "s"}, edittext::Redo},
    {{section::Edit, "undonothing", "&Undo", ""}, edittext::UndoNothing},
    {{section::Edit, "redonothing", "&Redo", ""}, edittext::RedoNothing},
    {{section::Edit, "stepdate", "change date", ""}, edittext::FirstStep + 0},
    {{section::Edit, "stepreservedfor", "change “Reserved for”", ""}, edittext::FirstStep + 1},
    {{section::Edit, "steptwoloops", "change number of loops", ""}, edittext::FirstStep + 2},
    {{section::Edit, "stepquadrature", "change quadrature", ""}, edittext::FirstStep + 3},
    {{section::Edit, "stepfieldintensity", "change field intensity in mA/m", ""}, edittext::FirstStep + 4},
    {{section::Edit, "stepnegative", "change “Show negative values”", ""}, edittext::FirstStep + 5},
    {{section::Edit, "stepstartx", "change start point X", ""}, edittext::FirstStep + 6},
    {{section::Edit, "stepstarty", "change start point Y", ""}, edittext::FirstStep + 7},
    {{section::Edit, "stepfinalx", "change final point X", ""}, edittext::FirstStep + 8},
    {{section::Edit, "stepfinaly", "change final point Y", ""}, edittext::FirstStep + 9},
    {{section::Edit, "stepresultsx", "change number of results X", ""}, edittext::FirstStep + 10},
    {{section::Edit, "stepresultsy", "change number of results Y", ""}, edittext::FirstStep + 11},
    {{section::Edit, "steppointx", "change measure point X", ""}, edittext::FirstStep + 12},
    {{section::Edit, "steppointy", "change measure point Y", ""}, edittext::FirstStep + 13},
    {{section::Edit, "stepcurrent", "change current of loop %d", "d"}, edittext::FirstStep + 14},
    {{section::Edit, "stepheight", "change measure height of loop %d", "d"}, edittext::FirstStep + 15},
    {{section::Edit, "stepwindings", "change windings of loop %d", "d"}, edittext::FirstStep + 16},
    {{section::Edit, "steppoints", "change number of angular points of loop %d", "d"}, edittext::FirstStep + 17},
    {{section::Edit, "stepcoordinates", "change co-ordinates of loop %d", "d"}, edittext::FirstStep + 18},
    {{section::Edit, "stepcopyloop", "copy loop 1", ""}, edittext::FirstStep + 19},
    {{section::Edit, "stepnew", "new design", ""}, edittext::FirstStep + 20},
    {{section::Edit, "stepelectrics", "change loop electrics", ""}, edittext::FirstStep + 21},
    {{section::Edit, "stepfields", "change fields", ""}, edittext::FirstStep + 22},
    {{section::Edit, "stepmovepoint", "move point %d of loop %d", "dd"}, edittext::FirstStep + 23},
    {{section::Edit, "stepinsertpoint", "insert point %d in loop %d", "dd"}, edittext::FirstStep + 24},
    {{section::Edit, "stepdeletepoint", "delete point %d of loop %d", "dd"}, edittext::FirstStep + 25},
    {{section::Edit, "stepcloseloop", "close loop %d", "d"}, edittext::FirstStep + 26},
    {{section::Edit, "stepmoveloop", "move loop %d", "d"}, edittext::FirstStep + 27},
    {{section::Edit, "stepmovestart", "move start point", ""}, edittext::FirstStep + 28},
    {{section::Edit, "stepmovefinal", "move final point", ""}, edittext::FirstStep + 29},
    {{section::Edit, "stepmovemeasurepoint", "move measure point", ""}, edittext::FirstStep + 30},
    {{section::Edit, "steploadplan", "load floor plan", ""}, edittext::FirstStep + 31},
    {{section::Edit, "stepcalibrateplan", "calibrate floor plan", ""}, edittext::FirstStep + 32},
    {{section::Edit, "stepplaceplan", "move floor plan", ""}, edittext::FirstStep + 33},
    {{section::Edit, "stepplanopacity", "change floor plan opacity", ""}, edittext::FirstStep + 34},
    {{section::Edit, "stepremoveplan", "remove floor plan", ""}, edittext::FirstStep + 35},
    {{section::Edit, "stepconductor", "change conductor of loop %d", "d"}, edittext::FirstStep + 36},
    {{section::Edit, "stepcrosssection", "change cross-section of loop %d", "d"}, edittext::FirstStep + 37},
    {{section::Edit, "steptapewidth", "change tape width of loop %d", "d"}, edittext::FirstStep + 38},
    {{section::Edit, "steptapethickness", "change tape thickness of loop %d", "d"}, edittext::FirstStep + 39},
    {{section::Edit, "stepfeedlength", "change feed cable length of loop %d", "d"}, edittext::FirstStep + 40},
    {{section::Edit, "stepfeedcrosssection", "change feed cable cross-section of loop %d", "d"},
     edittext::FirstStep + 41},
    {{section::Edit, "steptemperature", "change conductor temperature of loop %d", "d"}, edittext::FirstStep + 42},
    {{section::Edit, "steploss100hz", "change metal loss at 100\u00a0Hz of loop %d", "d"}, edittext::FirstStep + 43},
    {{section::Edit, "steploss1khz", "change metal loss at 1\u00a0kHz of loop %d", "d"}, edittext::FirstStep + 44},
    {{section::Edit, "steploss5khz", "change metal loss at 5\u00a0kHz of loop %d", "d"}, edittext::FirstStep + 45},
    {{section::Edit, "stepamplifier", "change amplifier kind of loop %d", "d"}, edittext::FirstStep + 46},
    {{section::Edit, "stepamplifiercurrent", "change amplifier current of loop %d", "d"}, edittext::FirstStep + 47},
    {{section::Edit, "stepamplifiervoltage", "change amplifier voltage of loop %d", "d"}, edittext::FirstStep + 48},
    {{section::Edit, "steplevel", "change level at 1\u00a0kHz", ""}, edittext::FirstStep + 49},
    {{section::Edit, "stepstandingheight", "change standing listening height", ""}, edittext::FirstStep + 50},
    {{section::Edit, "stepareatoloops", "fit listening area to loops", ""}, edittext::FirstStep + 51},
    {{section::Edit, "stepareatoplan", "fit listening area to floor plan", ""}, edittext::FirstStep + 52},
});

// Short help on each input: what the value is, its unit and its limits.
constexpr auto TooltipKeys = std::to_array<TextKey>({
    {section::Tooltips, "date", "The date printed on the report.", ""},
    {section::Tooltips, "reservedfor", "Who or what the design is for; printed on the report.", ""},
    {section::Tooltips, "twoloops", "Design with a second loop; its values are on the Loop 2 tab.", ""},
    {section::Tooltips, "quadrature", "Feed the two loops 90° apart and combine their fields accordingly.", ""},
    {section::Tooltips, "fieldintensity",
     "Report each grid point's field intensity in mA/m; when off, the report shows levels 0 to 9.", ""},
    {section::Tooltips, "negativevalues",
     "Show the field's sign (its direction) in the report, not only its size. Needs field intensity in mA/m.", ""},
    {section::Tooltips, "startx", "X of the listening area's first corner, in metres.", ""},
    {section::Tooltips, "starty", "Y of the listening area's first corner, in metres.", ""},
    {section::Tooltips, "finalx", "X of the listening area's opposite corner, in metres.", ""},
    {section::Tooltips, "finaly", "Y of the listening area's opposite corner, in metres.", ""},
    {section::Tooltips, "resultsx", "Number of grid points along X: a whole number from 2 to 40.", ""},
    {section::Tooltips, "resultsy", "Number of grid points along Y: a whole number from 2 to 40.", ""},
    {section::Tooltips, "calculatefield", "Compute the field at every grid point and open the report.", ""},
    {section::Tooltips, "looptabs", "Choose the loop whose values the fields below show.", ""},
    {section::Tooltips, "current", "The loop's current in amperes (RMS).", ""},
    {section::Tooltips, "measureheight", "Height above the loop's plane at which the field is computed, in metres.",
     ""},
    {section::Tooltips, "windings", "Turns of wire in the loop: a whole number, at least 1.", ""},
    {section::Tooltips, "angularpoints", "Corners of the loop: a whole number from 2 to 40.", ""},
    {section::Tooltips, "coordinates", "Type the X and Y of each angular point of this loop, in metres.", ""},
    {section::Tooltips, "copyloop", "Make loop 2 a copy of loop 1: current, height, windings and angular points.", ""},
    {section::Tooltips, "measurepointx", "X of the point where the field is computed, in metres.", ""},
    {section::Tooltips, "measurepointy", "Y of the point where the field is computed, in metres.", ""},
    {section::Tooltips, "calculatepoint", "Compute the field intensity at the measure point, in mA/m.", ""},
    {section::Tooltips, "mapsigned",
     "Colour the field with its sign (its direction). Needs Show negative values in the main window.", ""},
    {section::Tooltips, "mapdecibels", "Colour the field as a level in dB relative to 100\u00A0mA/m.", ""},
    {section::Tooltips, "mapcanvas",
     "Drag a point to move it (Shift: freely); Ctrl+drag inside a loop moves the loop; double-click a side to add "
     "a point; drag elsewhere to move the map; drag with the right button to measure; the wheel zooms.",
     ""},
    {section::Tooltips, "mapfit", "Show the loops and the listening area whole.", ""},
    {section::Tooltips, "mapfixedscale",
     "Colour every design on one scale from 0 to 200\u00A0mA/m, so that designs can be compared.", ""},
    {section::Tooltips, "conductor", "Round wire, or flat copper tape laid flat on the floor.", ""},
    {section::Tooltips, "crosssection", "Cross-section of the round wire: %g to %g\u00A0mm².", "gg"},
    {section::Tooltips, "tapewidth", "Width of the flat tape: 1 to 100\u00A0mm.", ""},
    {section::Tooltips, "tapethickness", "Thickness of the flat tape: %g to %g\u00A0mm.", "gg"},
    {section::Tooltips, "feedlength", "Length of the cable from the amplifier to the loop, one way: 0 to 1000\u00A0m.",
     ""},
    {section::Tooltips, "feedcrosssection", "Cross-section of each core of the feed cable: %g to %g\u00A0mm².", "gg"},
    {section::Tooltips, "temperature", "Temperature of the conductor, for its resistance: −40 to 150\u00A0°C.", ""},
    {section::Tooltips, "lossat100hz", "Field lost to metal in the building at 100\u00A0Hz: 0 to 40\u00A0dB.", ""},
    {section::Tooltips, "lossat1khz", "Field lost to metal in the building at 1\u00A0kHz: 0 to 40\u00A0dB.", ""},
    {section::Tooltips, "lossat5khz", "Field lost to metal in the building at 5\u00A0kHz: 0 to 40\u00A0dB.", ""},
    {section::Tooltips, "amplifier",
     "How the amplifier drives the loop: a current drive with a compliance voltage, or a voltage drive with a "
     "current limit.",
     ""},
    {section::Tooltips, "amplifiercurrent", "The amplifier channel's current, RMS: %g to %g\u00A0A.", "gg"},
    {section::Tooltips, "amplifiervoltage", "The amplifier channel's voltage, RMS: %g to %g\u00A0V.", "gg"},
    {section::Tooltips, "ratingform",
     "Whether the rating beside is entered as RMS or as peak (peak = RMS × √2), as the data sheet quotes it.", ""},
    {section::Tooltips, "level", "The field wanted at 1\u00A0kHz, RMS: 10 to 4000\u00A0mA/m (100\u00A0mA/m is usual).",
     ""},
    {section::Tooltips, "standingheight",
     "Height of a standing listener's ear above the loop's plane, for the standing figure: %g to %g\u00A0m.", "gg"},
    {section::Tooltips, "mapgridlines",
     "Lines every metre, every fifth one stronger; every 5\u00A0m when zoomed out. Exports show them too.", ""},
    {section::Tooltips, "planx", "X of the floor plan's top-left corner, in metres: \u22121000 to 1000.", ""},
    {section::Tooltips, "plany", "Y of the floor plan's top-left corner, in metres: \u22121000 to 1000.", ""},
    {section::Tooltips, "planrotation",
     "Rotation of the floor plan about its top-left corner, anticlockwise, in degrees: \u2212360 to 360.", ""},
    {section::Tooltips, "planopacity", "How strongly the floor plan shows under the map: 5 to 100\u00A0percent.", ""},
    {section::Tooltips, "plancalibrate",
     "Scale the floor plan: click two points whose distance you know, then type the distance in metres.", ""},
    {section::Tooltips, "planremove", "Take the floor plan out of the design.", ""},
});

// Texts for the map's grid lines and its measuring ruler, read from the MapReading section.
// "rulerstatus" takes the distance and then the two ends as X, Y pairs, five values, so its list
// is "ggggg".
const auto MapReadingKeys = std::to_array<MapReadingTextKey>({
    {{section::MapReading, "gridlines", "&Grid lines", ""}, &MapReadingTexts::GridLines},
    {{section::MapReading, "scaleunit", "m", ""}, &MapReadingTexts::ScaleUnit},
    {{section::MapReading, "rulerlabel", "%g\u00A0m", "g"}, &MapReadingTexts::RulerLabel},
    {{section::MapReading, "rulerstatus",
      "Distance: %g\u00A0m   from X: %g\u00A0m  Y: %g\u00A0m   to X: %g\u00A0m  Y: %g\u00A0m", "ggggg"},
     &MapReadingTexts::RulerStatus},
});

// Messages about floor-plan files, read from the FloorPlan section into FloorPlanTexts. The
// conversion list follows the default in order: "toolarge" takes a file name and two numbers
// printed with %.1f and %.0f, so its list is "sgg"; "sizetoolarge" takes the size as a string,
// "ssg".
const auto FloorPlanKeys = std::to_array<FloorPlanTextKey>({
    {{section::FloorPlan, "missing", "The floor plan %s cannot be found.", "s"}, &FloorPlanTexts::Missing},
    {{section::FloorPlan, "unreadable", "The floor plan %s cannot be read: %s", "ss"}, &FloorPlanTexts::Unreadable},
    {{section::FloorPlan, "notapicture", "The file %s is not a PNG, JPEG or SVG picture.", "s"},
     &FloorPlanTexts::NotAPicture},
    {{section::FloorPlan, "toolarge",
      "The floor plan %s has %.1f\u00A0megapixels; a floor plan may have at most %.0f\u00A0megapixels.", "sgg"},
     &FloorPlanTexts::TooLarge},
    {{section::FloorPlan, "empty", "The floor plan %s is an empty picture.", "s"}, &FloorPlanTexts::Empty},
    {{section::FloorPlan, "missingonopen", "The floor plan %s of this design is missing; the design opens without it.",
      "s"},
     &FloorPlanTexts::MissingOnOpen},
    {{section::FloorPlan, "mapwithout", "The map is drawn without the floor plan.", ""}, &FloorPlanTexts::MapWithout},
    {{section::FloorPlan, "filetoolarge", "The file %s is larger than %g\u00A0MiB; it is not loaded as a floor plan.",
      "sg"},
     &FloorPlanTexts::FileTooLarge},
    {{section::FloorPlan, "notselfcontained",
      "The floor plan %s shows the picture %s without holding it. A floor plan must hold its pictures itself, as "
      "PNG or JPEG data.",
      "ss"},
     &FloorPlanTexts::NotSelfContained},
    {{section::FloorPlan, "readsoutside",
      "The floor plan %s reaches beyond its own file with %s. A floor plan must hold everything it shows itself; "
      "stylesheets, entities and other files are not read.",
      "ss"},
     &FloorPlanTexts::ReadsOutside},
    {{section::FloorPlan, "toomanyelements",
      "The floor plan %s has more than %.0n drawing elements, the most a floor plan may have.", "sg"},
     &FloorPlanTexts::TooManyElements},
    {{section::FloorPlan, "toomanyattributes",
      "The floor plan %s has an element with more than %.0n\u00A0attributes, the most an element of a floor plan may "
      "have.",
      "sg"},
     &FloorPlanTexts::TooManyAttributes},
    {{section::FloorPlan, "sizetoolarge",
      "The floor plan %s gives its size as %s, far more than the %.0f\u00A0megapixels a floor plan may have.", "ssg"},
     &FloorPlanTexts::SizeTooLarge},
    {{section::FloorPlan, "cutshort", "The floor plan %s is cut short: the file ends before its picture does.", "s"},
     &FloorPlanTexts::CutShort},
    {{section::FloorPlan, "damaged", "The floor plan %s is damaged: its picture data cannot be decoded.", "s"},
     &FloorPlanTexts::Damaged},
    {{section::FloorPlan, "nulinpath", "The floor plan's path %s holds a NUL character, which no file name may hold.",
      "s"},
     &FloorPlanTexts::NulInPath},
});

// Texts for editing on the map: the snap menu, the readouts shown while a point, a loop, or the
// start, final or measure point is dragged, and the messages for a change that is refused.
// Readouts print co-ordinates with %.2f, two decimals, listed as g; "dragpoint" takes point and
// loop numbers first, so "ddgg".
const auto MapEditKeys = std::to_array<MapEditTextKey>({
    {{section::MapEdit, "snapmenu", "S&nap step", ""}, &MapEditTexts::SnapMenu},
    {{section::MapEdit, "snapstep", "%g\u00A0m", "g"}, &MapEditTexts::SnapStep},
    {{section::MapEdit, "deletepoint", "&Delete point", ""}, &MapEditTexts::DeletePoint},
    {{section::MapEdit, "closeloop", "&Close the loop", ""}, &MapEditTexts::CloseLoop},
    {{section::MapEdit, "dragpoint", "Point %d of loop %d: X = %.2f\u00A0m, Y = %.2f\u00A0m", "ddgg"},
     &MapEditTexts::DragPoint},
    {{section::MapEdit, "dragstart", "Start point: X = %.2f\u00A0m, Y = %.2f\u00A0m", "gg"}, &MapEditTexts::DragStart},
    {{section::MapEdit, "dragfinal", "Final point: X = %.2f\u00A0m, Y = %.2f\u00A0m", "gg"}, &MapEditTexts::DragFinal},
    {{section::MapEdit, "dragmeasure", "Measure point: X = %.2f\u00A0m, Y = %.2f\u00A0m", "gg"},
     &MapEditTexts::DragMeasure},
    {{section::MapEdit, "dragloop", "Loop %d moved by X = %.2f\u00A0m, Y = %.2f\u00A0m", "dgg"},
     &MapEditTexts::DragLoop},
    {{section::MapEdit, "refusedonpoint", "Not changed: a point cannot lie on another point of its loop.", ""},
     &MapEditTexts::RefusedOnPoint},
    {{section::MapEdit, "refusedzerolength", "Not changed: the loop would have no length.", ""},
     &MapEditTexts::RefusedZeroLength},
    {{section::MapEdit, "refusedrange", "Not changed: the co-ordinates would be out of range.", ""},
     &MapEditTexts::RefusedOutOfRange},
    {{section::MapEdit, "refusedtoomany", "Not changed: a loop has at most %d angular points.", "d"},
     &MapEditTexts::RefusedTooMany},
    {{section::MapEdit, "refusedtoofew", "Not changed: a loop has at least %d angular points.", "d"},
     &MapEditTexts::RefusedTooFew},
    {{section::MapEdit, "areatoloops", "Listening area to &loops", ""}, &MapEditTexts::AreaToLoops},
    {{section::MapEdit, "areatoplan", "Listening area to floor &plan", ""}, &MapEditTexts::AreaToPlan},
});

// The map window's floor plan.
const auto PlanPanelKeys = std::to_array<PlanPanelTextKey>({
    {{section::PlanPanel, "menuentry", "&Floor plan...", ""}, &PlanPanelTexts::MenuEntry},
    {{section::PlanPanel, "picturetype", "Floor plan pictures", ""}, &PlanPanelTexts::PictureType},
    {{section::PlanPanel, "heading", "Floor plan", ""}, &PlanPanelTexts::Heading},
    {{section::PlanPanel, "x", "&X:", ""}, &PlanPanelTexts::X},
    {{section::PlanPanel, "y", "&Y:", ""}, &PlanPanelTexts::Y},
    {{section::PlanPanel, "rotation", "Ro&tation:", ""}, &PlanPanelTexts::Rotation},
    {{section::PlanPanel, "opacity", "O&pacity:", ""}, &PlanPanelTexts::Opacity},
    {{section::PlanPanel, "unitm", "m", ""}, &PlanPanelTexts::UnitM},
    {{section::PlanPanel, "unitdegrees", "\u00b0", ""}, &PlanPanelTexts::UnitDegrees},
    {{section::PlanPanel, "unitpercent", "%%", ""}, &PlanPanelTexts::UnitPercent},
    {{section::PlanPanel, "calibrate", "&Calibrate...", ""}, &PlanPanelTexts::Calibrate},
    {{section::PlanPanel, "remove", "&Remove", ""}, &PlanPanelTexts::Remove},
    {{section::PlanPanel, "outofrange", "The value must be from %g to %g; the field keeps its last value.", "gg"},
     &PlanPanelTexts::OutOfRange},
    {{section::PlanPanel, "pickfirst", "Click the first point of a known distance; Escape cancels.", ""},
     &PlanPanelTexts::PickFirst},
    {{section::PlanPanel, "picksecond", "Click the second point of the known distance; Escape cancels.", ""},
     &PlanPanelTexts::PickSecond},
    {{section::PlanPanel, "distancetitle", "Calibrate floor plan", ""}, &PlanPanelTexts::DistanceTitle},
    {{section::PlanPanel, "distanceprompt", "&Distance between the two points, in metres:", ""},
     &PlanPanelTexts::DistancePrompt},
    {{section::PlanPanel, "distanceinvalid", "Type the distance as a number of metres above 0.", ""},
     &PlanPanelTexts::DistanceInvalid},
    {{section::PlanPanel, "calibrationrefused",
      "The floor plan was not calibrated: the two points must lie apart, and their distance must be above 0 and "
      "give the picture a sensible scale, and the plan's top-left corner must keep each co-ordinate from "
      "\u22121000 to 1000\u00a0m. "
      "Click two points that lie apart and type the distance between them.",
      ""},
     &PlanPanelTexts::CalibrationRefused},
    {{section::PlanPanel, "distancepicked", "Picked on the plan: %.1f\u00a0picture units (pixels or SVG units).", "g"},
     &PlanPanelTexts::DistancePicked},
    {{section::PlanPanel, "placepoint", "Place plan p&oint...", ""}, &PlanPanelTexts::PlacePoint},
    {{section::PlanPanel, "pickplace", "Click the point of the floor plan to place; Escape cancels.", ""},
     &PlanPanelTexts::PickPlace},
    {{section::PlanPanel, "placetitle", "Place floor plan point", ""}, &PlanPanelTexts::PlaceTitle},
    {{section::PlanPanel, "placeprompt", "Co-ordinates the picked point is to have, in metres:", ""},
     &PlanPanelTexts::PlacePrompt},
    {{section::PlanPanel, "placerefused",
      "The floor plan was not moved: its top-left corner would lie beyond %g to %g\u00a0m. Pick another point or "
      "other co-ordinates.",
      "gg"},
     &PlanPanelTexts::PlaceRefused},
});

// Gives the string a FixedKeys entry names, so ReadLanguage can assign to it directly: Text
// selects TextTable, any other Target selects DialogTexts, and Index, cast to std::size_t, picks
// the slot. Both tables are indexed with operator[], so Index must lie inside the chosen table.
std::string& Entry(LanguageTexts& texts, const TableKey& key)
{
    // Both branches are std::string lvalues, so the conditional is itself an lvalue and the
    // reference returned points into texts, not at a temporary.
    return key.Target == Text ? texts.TextTable[static_cast<std::size_t>(key.Index)]
                              : texts.DialogTexts[static_cast<std::size_t>(key.Index)];
}

} // namespace

// Every caption key, the 30 first and the 5 added. The span views a namespace-scope array that
// lives for the whole run, so a caller may keep the span.
std::span<const CaptionKey> MainFormCaptionKeys()
{
    return CaptionKeys;
}

// The five added main-window captions with their defaults, which ReadLanguage itself does not use.
std::span<const TextKey> AddedCaptionKeys()
{
    return AddedCaptions;
}

// Builds a new list on each call: the added captions, then the TextKey part of each entry of the
// design, field-map, report-note, error, electrics-form, electrics, edit, tooltip, map-reading,
// floor-plan, map-edit and plan-panel tables, in that order. FixedKeys, QuestionKeys and the 30
// first caption keys are not in it.
std::vector<TextKey> AddedTextKeys()
{
    std::vector<TextKey> keys(AddedCaptions.begin(), AddedCaptions.end());
    // The cast keeps only the TextKey part of each entry (section, key, default and conversion
    // list); the index or member pointer is left behind when push_back copies that part into the
    // vector.
    for (const DesignTextKey& key : DesignKeys) keys.push_back(static_cast<const TextKey&>(key));
    for (const MapTextKey& key : FieldMapKeys) keys.push_back(static_cast<const TextKey&>(key));
    for (const ReportNoteKey& key : ReportNotes) keys.push_back(static_cast<const TextKey&>(key));
    for (const ErrorTextKey& key : ErrorKeys) keys.push_back(static_cast<const TextKey&>(key));
    for (const ElectricsFormTextKey& key : ElectricsFormKeys) keys.push_back(static_cast<const TextKey&>(key));
    for (const ElectricsTextKey& key : ElectricsKeys) keys.push_back(static_cast<const TextKey&>(key));
    for (const EditTextKey& key : EditKeys) keys.push_back(static_cast<const TextKey&>(key));
    // Tooltip entries are TextKeys already, so the whole range goes in with one insert and no
    // cast.
    keys.insert(keys.end(), TooltipKeys.begin(), TooltipKeys.end());
    for (const MapReadingTextKey& key : MapReadingKeys) keys.push_back(static_cast<const TextKey&>(key));
    for (const FloorPlanTextKey& key : FloorPlanKeys) keys.push_back(static_cast<const TextKey&>(key));
    for (const MapEditTextKey& key : MapEditKeys) keys.push_back(static_cast<const TextKey&>(key));
    for (const PlanPanelTextKey& key : PlanPanelKeys) keys.push_back(static_cast<const TextKey&>(key));
    return keys;
}

// Field-map entries together with the MapTexts member each one fills.
std::span<const MapTextKey> MapTextKeys()
{
    return FieldMapKeys;
}

std::span<const ReportNoteKey> ReportNoteKeys()
{
    return ReportNotes;
}

std::span<const ErrorTextKey> ErrorTextKeys()
{
    return ErrorKeys;
}

std::span<const ElectricsFormTextKey> ElectricsFormTextKeys()
{
    return ElectricsFormKeys;
}

std::span<const ElectricsTextKey> ElectricsTextKeys()
{
    return ElectricsKeys;
}

// Tooltip entries; ReadLanguage stores them in a map by key name, not by index or member.
std::span<const TextKey> TooltipTextKeys()
{
    return TooltipKeys;
}

// Map-reading entries, whose texts ReadLanguage writes into Map.Reading, not into a top-level
// struct of their own.
std::span<const MapReadingTextKey> MapReadingTextKeys()
{
    return MapReadingKeys;
}

std::span<const FloorPlanTextKey> FloorPlanTextKeys()
{
    return FloorPlanKeys;
}

std::span<const MapEditTextKey> MapEditTextKeys()
{
    return MapEditKeys;
}

std::span<const PlanPanelTextKey> PlanPanelTextKeys()
{
    return PlanPanelKeys;
}

// Hands out FixedKeys: the entries that carry their table and index instead of a conversion list.
std::span<const TableKey> TableKeys()
{
    return FixedKeys;
}

// The entries name no section; a caller reading them has to use FieldForm, as ReadLanguage does.
std::span<const CloseQuestionKey> CloseQuestionKeys()
{
    return QuestionKeys;
}

// Both the five named edit entries and the 53 step entries, each with its EditTexts index.
std::span<const EditTextKey> EditTextKeys()
{
    return EditKeys;
}

std::span<const DesignTextKey> DesignTextKeys()
{
    // Design-file entries with their DesignTexts indices, so other code can find the slot that
    // belongs to a key.
    return DesignKeys;
}

// Each table is read in turn with Read, so a missing key gives the entry's default trimmed at both
// ends, and a value longer than IniFile::MaxValueLength arrives cut to that length. Only the
// captions use Value and so stay absent when missing. The file is only read, so one IniFile can
// feed any number of calls.
LanguageContent ReadLanguage(const IniFile& file)
{
    LanguageContent content;
    // The application title comes from "title" in MainForm; DefaultApplicationTitle, trimmed, is
    // used when the section or key is missing. FieldMap and ElectricsForm have their own "title"
    // keys, which do not reach this one.
    content.Texts.ApplicationTitle = file.Read(section::MainForm, "title", DefaultApplicationTitle);
    // Value yields nothing only when the section or key is missing, so each caption the file holds
    // is stored as read. No key repeats in CaptionKeys, so each emplace adds a new entry to the
    // fresh map.
    for (const CaptionKey& caption : CaptionKeys)
        if (std::optional<std::string> text = file.Value(section::MainForm, caption.Key))
            content.Texts.MainFormCaptions.emplace(caption.Key, std::move(*text));
    // Each FixedKeys entry writes its slot through Entry. The three error entries have an empty
    // default, so a file without them leaves those slots empty.
    for (const TableKey& key : FixedKeys) Entry(content.Texts, key) = file.Read(key.Section, key.Key, key.Default);
    // Report strings are numbered keys "string1", "string2" and so on in FieldForm, each stored at
    // slot text::ReportString(n). The loop ends at the first n whose slot lies past
    // text::LastReportString, so how many are read is fixed by those two and not by the file: a
    // numbered key beyond the last is never read, and one the file lacks gives an empty string.
    for (int n = 1; text::ReportString(n) <= text::LastReportString; ++n)
        content.Texts.TextTable[static_cast<std::size_t>(text::ReportString(n))] =
            file.Read(section::FieldForm, "string" + std::to_string(n), "");
    // The help text joins the numbered help lines (see ReadHelpText) and goes into the same
    // TextTable as the report strings and the Text entries of FixedKeys, at text::HelpText.
    content.Texts.TextTable[text::HelpText] = ReadHelpText(file);
    // QuestionKeys entries name no section, so FieldForm is passed for each; .* assigns through
    // the member pointer into CloseQuestion.
    for (const CloseQuestionKey& key : QuestionKeys)
        content.Texts.CloseQuestion.*key.Target = file.Read(section::FieldForm, key.Key, key.Default);
    // Design messages go by index, as the edit texts do below; most other tables here go by member
    // pointer.
    for (const DesignTextKey& key : DesignKeys)
        content.Texts.DesignTexts[static_cast<std::size_t>(key.Index)] = file.Read(key.Section, key.Key, key.Default);
    // Member pointers let each entry name its own field, so a new text needs a new entry and a new
    // member but no new line in this loop.
    for (const MapTextKey& key : FieldMapKeys)
        content.Texts.Map.*key.Target = file.Read(key.Section, key.Key, key.Default);
    for (const ReportNoteKey& key : ReportNotes)
        content.Texts.ReportNotes.*key.Target = file.Read(key.Section, key.Key, key.Default);
    for (const ErrorTextKey& key : ErrorKeys)
        content.Texts.Errors.*key.Target = file.Read(key.Section, key.Key, key.Default);
    // The window's labels go to ElectricsForm and the page's texts to Electrics, each from its own
    // section, so the same key (title, figures, conductor) can differ between them.
    for (const ElectricsFormTextKey& key : ElectricsFormKeys)
        content.Texts.ElectricsForm.*key.Target = file.Read(key.Section, key.Key, key.Default);
    for (const ElectricsTextKey& key : ElectricsKeys)
        content.Texts.Electrics.*key.Target = file.Read(key.Section, key.Key, key.Default);
    // Edit texts are stored by the index in each entry, FirstStep + n for the steps.
    for (const EditTextKey& key : EditKeys)
        content.Texts.EditTexts[static_cast<std::size_t>(key.Index)] = file.Read(key.Section, key.Key, key.Default);
    // Tooltips are kept by key name: operator[] makes the entry, so every tooltip key ends with a
    // value, the file's or the default, found under the same name as its key.
    for (const TextKey& key : TooltipKeys)
        content.Texts.Tooltips[std::string(key.Key)] = file.Read(key.Section, key.Key, key.Default);
    // Map-reading texts land in Map.Reading, inside the field-map texts written above, though they
    // come from their own MapReading section.
    for (const MapReadingTextKey& key : MapReadingKeys)
        content.Texts.Map.Reading.*key.Target = file.Read(key.Section, key.Key, key.Default);
    for (const FloorPlanTextKey& key : FloorPlanKeys)
        content.Texts.FloorPlan.*key.Target = file.Read(key.Section, key.Key, key.Default);
    for (const MapEditTextKey& key : MapEditKeys)
        content.Texts.MapEdit.*key.Target = file.Read(key.Section, key.Key, key.Default);
    for (const PlanPanelTextKey& key : PlanPanelKeys)
        content.Texts.PlanPanel.*key.Target = file.Read(key.Section, key.Key, key.Default);
    // Members that no loop writes keep their default state; MainFormCaptions in particular holds
    // only the captions the file has.
    return content;
}

// Joins the Help section's lines: helptext1, then helptext2, helptext3 and so on, up to the first
// number the file lacks. With helptext1 = A, helptext2 = B and helptext4 = D but no helptext3, the
// result is "A\rB", and D is never read. A missing helptext1 gives an empty first line, so
// helptext2 = B alone gives "\rB".
std::string ReadHelpText(const IniFile& file)
{
    // Read, unlike Value below, gives "" for a missing helptext1, so the text has a first line,
    // empty or not, whether or not the file holds that key.
    std::string help = file.Read(section::Help, "helptext1", "");
    for (int n = 2;; ++n) {
        // Value, not Read, because only it tells a missing line from an empty one: with Read both
        // would be "" and the loop could not tell where the lines end. An empty line the file
        // holds is kept as an empty line, and the loop ends since a parsed file holds a finite
        // number of keys.
        const std::optional<std::string> line = file.Value(section::Help, "helptext" + std::to_string(n));
        if (!line) break;
        // Lines are separated by a single carriage return, placed before each line after the
        // first, so no separator follows the last line.
        help += '\r';
        help += *line;
    }
    return help;
}

// The language's own name, from "languagename" in the Language section; a file without it gives an
// empty string. It reads only this key and needs none of the tables above.
std::string ReadLanguageName(const IniFile& file)
{
    return file.Read(section::Language, "languagename", "");
}

} // namespace ferrano
