#pragma once

// Figures of the loops' electrics made by hand, so that their wording and
// drawing are tested apart from how they are computed: a room loop of
// 1.2 ohm and 45 uH on a current drive whose compliance voltage runs out
// between 3.15 and 5 kHz, and on request a second loop that meets.

#include "core/Electrics.h"
#include "core/LoopModel.h"
#include "lang/IniFile.h"
#include "lang/LanguageFile.h"
#include "map/ElectricsPlot.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace ferrano::testing_electrics {

inline LanguageTexts Shipped(const std::string& fileName)
{
    return ReadLanguage(IniFile::Load(std::filesystem::path(FERRANO_LANGUAGES_DIR) / fileName)).Texts;
}

inline LoopFigures RoomLoop(double currentA, double lossAt5kHzDb)
{
    LoopFigures loop;
    loop.Circuit.ConductorLengthM = 44.0;
    loop.Circuit.FeedLengthM = 20.0;
    loop.Circuit.DcResistanceOhm = 1.234;
    loop.Circuit.InductanceH = 45.4e-6;
    loop.CornerFrequencyHz = 4326.2;
    loop.DesignCurrentA = currentA;
    for (const double frequency : TableFrequenciesHz) {
        FrequencyFigures at;
        at.FrequencyHz = frequency;
        at.ResistanceOhm = 1.234;
        at.ImpedanceOhm = std::hypot(1.234, 2 * 3.141592653589793 * frequency * 45.4e-6);
        at.MetalLossDb = frequency >= 5000.0 ? lossAt5kHzDb : 0.0;
        at.CurrentA = currentA * std::pow(10.0, at.MetalLossDb / 20.0);
        at.VoltageV = at.CurrentA * at.ImpedanceOhm;
        at.HeadroomDb = 20.0 * std::log10(8.0 / at.VoltageV);
        at.ResponseDb = at.HeadroomDb < 0.0 ? at.HeadroomDb : 0.0;
        loop.Table.push_back(at);
    }
    loop.PeakCurrentA = loop.Table.back().CurrentA * std::sqrt(2.0);
    loop.PeakVoltageV = loop.Table.back().VoltageV * std::sqrt(2.0);
    loop.ApparentPowerVA = loop.Table[1].VoltageV * currentA;
    return loop;
}

inline CalcSettings OneLoopModel()
{
    CalcSettings settings;
    SetDefaults(settings, "2026-12-01");
    settings.ReservedFor = "Main hall, Riverside Community Centre";
    settings.Electrics.Loops[0].Channel.VoltageV = 8.0;
    return settings;
}

inline CalcSettings TwoLoopModel()
{
    CalcSettings settings = OneLoopModel();
    settings.TwoLoops = true;
    for (AngularPoint& point : settings.Loops[1].AngularPoints) point.X += 10.0;
    settings.Electrics.Loops[1].Wire.Kind = ConductorKind::FlatTape;
    settings.Electrics.Loops[1].Channel.Kind = AmplifierKind::VoltageDrive;
    return settings;
}

// Loop 1 runs out of voltage at 5 kHz; loop 2 meets.
inline ElectricsFigures HandMadeFigures(int loops)
{
    ElectricsFigures figures;
    figures.LoopCount = loops;
    figures.HasField = true;
    figures.Loops[0] = RoomLoop(3.1, 2.0);
    figures.Loops[0].Verdict = DriveVerdict{false, FailingLimit::AmplifierVoltage, 5000.0};
    if (loops > 1) {
        figures.Loops[1] = RoomLoop(2.05, 0.0);
        figures.Loops[1].Verdict = DriveVerdict{true, FailingLimit::None, 0.0};
        figures.MutualInductanceH = -3.26e-6;
        figures.CouplingFactor = -0.0718;
    }
    figures.GeometricMeanScale = 2.9; // both model currents are 1 A
    for (LoopFigures& loop : figures.Loops) loop.GeometricMeanCurrentA = 2.9;
    figures.GeometricMeanShare = 0.774;
    figures.BestScale = 3.1;
    figures.BestShare = 0.815;
    figures.BestShareStanding = 0.6;
    return figures;
}

// A curve like a current drive's: flat, then falling once the voltage
// runs out; the need rising with |Z|.
inline std::vector<PlotCurve> HandMadeCurves(const ElectricsFigures& figures, double limitV)
{
    std::vector<PlotCurve> curves;
    for (int loop = 0; loop < figures.LoopCount; ++loop) {
        PlotCurve curve{loop, {}};
        const LoopFigures& of = figures.Loops[static_cast<std::size_t>(loop)];
        for (int i = 0; i < 61; ++i) {
            const double frequency = ResponseLowHz * std::pow(PlotHighHz / ResponseLowHz, i / 60.0);
            const double need = of.DesignCurrentA
                              * std::hypot(of.Circuit.DcResistanceOhm, 2 * 3.141592653589793 * frequency * 45.4e-6);
            const double response = need > limitV ? 20.0 * std::log10(limitV / need) : 0.0;
            curve.Points.push_back({frequency, response, need, limitV});
        }
        curves.push_back(std::move(curve));
    }
    return curves;
}

} // namespace ferrano::testing_electrics
