#include "lang/LanguageFile.h"

#include <array>

namespace ferrano {

namespace {

constexpr auto CaptionKeys = std::to_array<CaptionKey>({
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
    {"open"},
    {"save"},
    {"saveas"},
    {"view"},
    {"fieldmap"},
});

using enum TableKey::Table;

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

const auto QuestionKeys = std::to_array<CloseQuestionKey>({
    {"savechanges", "This report has changes that are not saved. Save them before closing?",
     &CloseQuestionTexts::Question},
    {"savebutton", "&Save", &CloseQuestionTexts::Save},
    {"discardbutton", "&Discard", &CloseQuestionTexts::Discard},
    {"cancelbutton", "Cancel", &CloseQuestionTexts::Cancel},
});

constexpr auto DesignKeys = std::to_array<DesignTextKey>({
    {"cannotread", "The design %s cannot be read: %s", designtext::CannotRead, "ss"},
    {"toolarge", "The file %s is larger than 1 MB; it is not a design.", designtext::TooLarge, "s"},
    {"notjson", "The file %s is not a design: it is not valid JSON at byte %d.", designtext::NotJson, "sd"},
    {"notadesign", "The file %s is not a design of this program.", designtext::NotADesign, "s"},
    {"newerversion",
     "The design %s was saved by a newer version of the program (format version %d); this version cannot open it.",
     designtext::NewerVersion, "sd"},
    {"missingkey", "The design %s cannot be opened: \"%s\" is missing.", designtext::MissingKey, "ss"},
    {"wrongtype", "The design %s cannot be opened: \"%s\" has the wrong type.", designtext::WrongType, "ss"},
    {"badvalue", "The design %s cannot be opened: the value of \"%s\" is not allowed.", designtext::BadValue, "ss"},
    {"wronglength", "The design %s cannot be opened: \"%s\" has the wrong number of entries.", designtext::WrongLength,
     "ss"},
    {"cannotsave", "The design %s cannot be saved: %s", designtext::CannotSave, "ss"},
    {"missingrecent", "The design %s no longer exists; it is removed from the list of recent designs.",
     designtext::MissingRecent, "s"},
    {"savechanges", "The design has changes that are not saved. Save them first?", designtext::SaveChanges, ""},
    {"filetype", "Ferrano designs", designtext::FileType, ""},
});

const auto FieldMapKeys = std::to_array<MapTextKey>({
    {"title", "Field map", &MapTexts::Title},
    {"file", "&File", &MapTexts::FileMenu},
    {"exportpng", "Export as &PNG...", &MapTexts::ExportPng},
    {"exportpdf", "Export as P&DF...", &MapTexts::ExportPdf},
    {"print", "&Print...", &MapTexts::Print},
    {"close", "&Close", &MapTexts::Close},
    {"view", "&View", &MapTexts::ViewMenu},
    {"fit", "&Fit", &MapTexts::Fit},
    {"zoomin", "Zoom &in", &MapTexts::ZoomIn},
    {"zoomout", "Zoom &out", &MapTexts::ZoomOut},
    {"signed", "Signed values", &MapTexts::Signed},
    {"decibels", "Level in dB", &MapTexts::Decibels},
    {"reportview", "&View", &MapTexts::ReportViewMenu},
    {"reportfieldmap", "&Field map", &MapTexts::ReportFieldMap},
    {"figures", "Listening area", &MapTexts::FiguresHeading},
    {"minimum", "Minimum: %d mA/m", &MapTexts::Minimum},
    {"maximum", "Maximum: %d mA/m", &MapTexts::Maximum},
    {"geometricmean", "Geometric mean: %d mA/m", &MapTexts::GeometricMean},
    {"adjustedcurrent", "Adjusted current: %g A", &MapTexts::AdjustedCurrent},
    {"noadjustedcurrent", "Adjusted current: none", &MapTexts::NoAdjustedCurrent},
    {"within3db", "Within 3 dB of 100 mA/m: %d %%", &MapTexts::Within3dB},
    {"within3dbadjusted", "At the adjusted current: %d %%", &MapTexts::Within3dBAdjusted},
    {"notadjusted", "At the adjusted current: none", &MapTexts::NotAdjusted},
    {"spill1m", "Spill at 1 m: %d mA/m", &MapTexts::SpillAt1m},
    {"spill3m", "Spill at 3 m: %d mA/m", &MapTexts::SpillAt3m},
    {"status", "X: %g m   Y: %g m   %g mA/m   %.1f dB", &MapTexts::Status},
    {"statusnodb", "X: %g m   Y: %g m   %g mA/m", &MapTexts::StatusNoDecibels},
    {"statusundefined", "X: %g m   Y: %g m   undefined", &MapTexts::StatusUndefined},
    {"unitmam", "mA/m", &MapTexts::MilliamperesUnit},
    {"unitdb", "dB", &MapTexts::DecibelUnit},
    {"scalemagnitude", "Field intensity (mA/m)", &MapTexts::ScaleMagnitude},
    {"scalesigned", "Field intensity with sign (mA/m)", &MapTexts::ScaleSigned},
    {"scaledb", "Level (dB re 100 mA/m)", &MapTexts::ScaleDecibels},
    {"legendloop1", "Loop 1, angular points numbered", &MapTexts::LegendLoop1},
    {"legendloop2", "Loop 2", &MapTexts::LegendLoop2},
    {"legendarea", "Listening area (the measure grid)", &MapTexts::LegendArea},
    {"legendpoint", "Measure point", &MapTexts::LegendPoint},
    {"legendundefined", "Undefined (on a wire at measure height 0)", &MapTexts::LegendUndefined},
    {"legendcontours", "Lines at 70 and 140 mA/m", &MapTexts::LegendContours},
    {"legendcontoursdb", "Lines at -3, 0 and +3 dB", &MapTexts::LegendContoursDecibels},
    {"emptyarea", "No map: the area to show has no size.", &MapTexts::EmptyArea},
    {"toolarge", "No map: the area is too large to compute.", &MapTexts::TooLarge},
    {"allundefined", "No map: the field is undefined everywhere in the area.", &MapTexts::AllUndefined},
    {"allzero", "No map: the field is 0 everywhere. Is every current 0?", &MapTexts::AllZero},
    {"sizetitle", "Picture size", &MapTexts::SizeTitle},
    {"sizewidth", "Width (pixels):", &MapTexts::SizeWidth},
    {"sizeheight", "Height (pixels):", &MapTexts::SizeHeight},
    {"pngfilter", "PNG pictures (*.png)", &MapTexts::PngFilter},
    {"pdffilter", "PDF documents (*.pdf)", &MapTexts::PdfFilter},
    {"cannotsave", "Cannot save the file %s: %s", &MapTexts::CannotSave},
    {"printfailed", "The printer could not be started.", &MapTexts::PrintFailed},
});

const auto ErrorKeys = std::to_array<ErrorTextKey>({
    {"cannotsave", "Cannot save the file %s: %s", &ErrorTexts::CannotSave, "ss"},
    {"patternmisfit", "In the language file %s, the text %s does not fit its values: %s", &ErrorTexts::PatternMisfit,
     "sss"},
});

std::string& Entry(LanguageTexts& texts, const TableKey& key)
{
    return key.Target == Text ? texts.TextTable[static_cast<std::size_t>(key.Index)]
                              : texts.DialogTexts[static_cast<std::size_t>(key.Index)];
}

} // namespace

std::span<const CaptionKey> MainFormCaptionKeys()
{
    return CaptionKeys;
}

std::span<const MapTextKey> MapTextKeys()
{
    return FieldMapKeys;
}

std::span<const ErrorTextKey> ErrorTextKeys()
{
    return ErrorKeys;
}

std::span<const TableKey> TableKeys()
{
    return FixedKeys;
}

std::span<const CloseQuestionKey> CloseQuestionKeys()
{
    return QuestionKeys;
}

std::span<const DesignTextKey> DesignTextKeys()
{
    return DesignKeys;
}

LanguageContent ReadLanguage(const IniFile& file)
{
    LanguageContent content;
    content.Texts.ApplicationTitle = file.Read(section::MainForm, "title", DefaultApplicationTitle);
    for (const CaptionKey& caption : CaptionKeys)
        if (std::optional<std::string> text = file.Value(section::MainForm, caption.Key))
            content.Texts.MainFormCaptions.emplace(caption.Key, std::move(*text));
    for (const TableKey& key : FixedKeys) Entry(content.Texts, key) = file.Read(key.Section, key.Key, key.Default);
    for (int n = 1; text::ReportString(n) <= text::LastReportString; ++n)
        content.Texts.TextTable[static_cast<std::size_t>(text::ReportString(n))] =
            file.Read(section::FieldForm, "string" + std::to_string(n), "");
    content.Texts.TextTable[text::HelpText] = ReadHelpText(file);
    for (const CloseQuestionKey& key : QuestionKeys)
        content.Texts.CloseQuestion.*key.Target = file.Read(section::FieldForm, key.Key, key.Default);
    for (const DesignTextKey& key : DesignKeys)
        content.Texts.DesignTexts[static_cast<std::size_t>(key.Index)] = file.Read(section::DesignFile, key.Key,
                                                                                   key.Default);
    for (const MapTextKey& key : FieldMapKeys)
        content.Texts.Map.*key.Target = file.Read(section::FieldMap, key.Key, key.Default);
    for (const ErrorTextKey& key : ErrorKeys)
        content.Texts.Errors.*key.Target = file.Read(section::ErrorString, key.Key, key.Default);
    return content;
}

std::string ReadHelpText(const IniFile& file)
{
    std::string help = file.Read(section::Help, "helptext1", "");
    for (int n = 2;; ++n) {
        const std::optional<std::string> line = file.Value(section::Help, "helptext" + std::to_string(n));
        if (!line) break;
        help += '\r';
        help += *line;
    }
    return help;
}

std::string ReadLanguageName(const IniFile& file)
{
    return file.Read(section::Language, "languagename", "");
}

} // namespace ferrano
