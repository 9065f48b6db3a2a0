#pragma once

// The loops' electrics as a page of its own (A4, portrait), for printing,
// the PDF export and the command line: the map's title block, the inputs
// and figures of each loop in a table, each loop's figures at the table's
// frequencies, the verdicts with the rules and notes, and the frequency-
// response plot in the room that is left. Everything paints through a
// QPainter from content worded beforehand; the layout is what tests hold to
// the page.

#include "core/Electrics.h"
#include "core/LoopModel.h"
#include "core/NumberText.h"
#include "lang/TextTables.h"
#include "map/ElectricsPlot.h"
#include "map/ElectricsWording.h"
#include "map/MapPicture.h"

#include <QByteArray>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

class QPainter;

namespace ferrano {

struct ElectricsPageContent {
    QString Title;
    std::vector<QString> TitleBlock; // the design, its texts and its loops, as on the map's page
    QString InputsHeading, FiguresHeading, VerdictHeading;
    ElectricsWords Words;
    ElectricsPlotContent Plot;
    QFont Font; // its family and style; the page sizes it
};

// The content for figures and their curves (ElectricsCurves), worded in
// locale; designName is the design's file name, empty when not saved.
// Raises FormatError for a pattern that does not fit.
ElectricsPageContent BuildElectricsPage(const CalcSettings& settings, const ElectricsFigures& figures,
                                        std::vector<PlotCurve> curves, const LanguageTexts& texts,
                                        const NumberLocale& locale, const std::string& designName, const QFont& font);

// A text of the page; headings, the tables' heads and the verdicts in bold,
// a verdict in the colour of what it says.
struct PageText {
    enum class Tone { Plain, Meets, Fails };
    TextBox Box;
    bool Bold = false;
    Tone Colour = Tone::Plain;
};

struct ElectricsPageLayout {
    QFont Font;        // the size the page is set in
    bool Fits = false; // every text in its box, apart, and the plot of a useful size
    std::vector<PageText> Texts;
    std::vector<QLineF> Rules; // under the tables' heads
    QRectF PlotArea;           // empty where there is no room for it
};

// The page laid out in page (device pixels): in the usual type for its
// width, smaller, down to a limit, until everything fits.
ElectricsPageLayout LayOutElectricsPage(const QRectF& page, const ElectricsPageContent& content);

void PaintElectricsPage(QPainter& painter, const QRectF& page, const ElectricsPageContent& content);

// The page as a one-page A4 portrait PDF, encoded whole in memory.
QByteArray ElectricsPdf(const ElectricsPageContent& content, const QString& title);

// For a model: computes its figures and curves and builds the content
// (ElectricsPageForDesign), or the whole PDF in the interface font
// (ElectricsPdfForDesign), titled with the page's title. Raises what
// ComputeElectrics raises for a model the field map refuses, and
// FormatError for a pattern that does not fit.
ElectricsPageContent ElectricsPageForDesign(const CalcSettings& settings, const LanguageTexts& texts,
                                            const NumberLocale& locale, const std::string& designName,
                                            const QFont& font);
QByteArray ElectricsPdfForDesign(const CalcSettings& settings, const LanguageTexts& texts, const NumberLocale& locale,
                                 const std::string& designName);

} // namespace ferrano
