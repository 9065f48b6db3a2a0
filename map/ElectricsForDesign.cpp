// The parts of the electrics' plot and page that compute the figures
// themselves, apart from the drawing so that the drawing and its tests
// need nothing but figures made by hand.

#include "map/ElectricsPage.h"

#include "map/InterfaceFont.h"

namespace ferrano {

std::vector<PlotCurve> ElectricsCurves(const CalcSettings& settings, const ElectricsFigures& figures, int count)
{
    std::vector<PlotCurve> curves;
    if (!figures.HasField) return curves;
    const int loops = settings.TwoLoops && figures.LoopCount > 1 ? 2 : 1;
    for (int loop = 0; loop < loops; ++loop)
        if (figures.Loops[static_cast<std::size_t>(loop)].Verdict)
            curves.push_back({loop, ResponseCurve(settings, figures, loop, count)});
    return curves;
}

ElectricsPageContent ElectricsPageForDesign(const CalcSettings& settings, const LanguageTexts& texts,
                                            const NumberLocale& locale, const std::string& designName,
                                            const QFont& font)
{
    const ElectricsFigures figures = ComputeElectrics(settings);
    return BuildElectricsPage(settings, figures, ElectricsCurves(settings, figures), texts, locale, designName, font);
}

QByteArray ElectricsPdfForDesign(const CalcSettings& settings, const LanguageTexts& texts, const NumberLocale& locale,
                                 const std::string& designName)
{
    return ElectricsPdf(ElectricsPageForDesign(settings, texts, locale, designName, InterfaceFont()),
                        QString::fromUtf8(texts.Electrics.PageTitle));
}

} // namespace ferrano
