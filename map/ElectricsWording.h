#pragma once

// The words of the loops' electrics: the inputs and figures as a table with
// one column per active loop, each loop's figures at the table's
// frequencies, the verdicts, the notes and the rules the design current
// follows, filled from the language's patterns in the user's locale. The
// window's table, the plot and the page only place what is worded here.

#include "core/Electrics.h"
#include "core/LoopModel.h"
#include "core/NumberText.h"
#include "lang/TextTables.h"

#include <string>
#include <vector>

namespace ferrano {

// A labelled row: one value per active loop ("–" where a loop has none).
struct WordedRow {
    std::string Label;
    std::vector<std::string> Values;
};

// One loop's figures at each frequency of TableFrequenciesHz: the column
// heads (frequency, |Z|, metal loss, current, voltage, headroom, response)
// and one row of texts per frequency. A loop that carries no current, or a
// design without field, has the first three columns only.
struct FrequencyTableWords {
    std::string Heading;
    std::vector<std::string> ColumnHeads;
    std::vector<std::vector<std::string>> Rows;
};

struct VerdictWords {
    std::string Text;
    bool Meets = false;
};

struct ElectricsWords {
    std::vector<std::string> LoopHeads;               // the table's column heads, one per active loop
    std::vector<WordedRow> Inputs;                    // conductor, feed, temperature, metal loss, amplifier
    std::vector<WordedRow> Figures;                   // lengths, resistance, inductance, corner, currents, peaks, power
    std::vector<FrequencyTableWords> FrequencyTables; // one per active loop
    std::vector<VerdictWords> Verdicts;               // one per loop that has a verdict
    std::vector<std::string> Rules;                   // the design current's rules and shares; the coupling
    std::vector<std::string> Notes;                   // what keeps a figure or a verdict from being plain
};

// The shown precision of the figures: ohms, volts and volt-amperes to 3
// significant digits, microhenries and hertz whole, amperes to 0.01, metres
// and decibels to 0.1 (headroom and response with their sign). A value
// that is not finite reads "–". Exposed for the plot's and the tests' use.
std::string SignificantText(double value, int digits, const NumberLocale& locale);
std::string FixedText(double value, int decimals, const NumberLocale& locale);
std::string SignedDecibelText(double value, const NumberLocale& locale);

// The worded figures of settings. Raises FormatError for a pattern of texts
// that does not fit its values.
ElectricsWords WordElectrics(const CalcSettings& settings, const ElectricsFigures& figures, const ElectricsTexts& texts,
                             const NumberLocale& locale);

// The verdict sentence for one loop (number from 1); the voltage limit is
// named after the channel's kind (compliance or rated voltage).
VerdictWords VerdictText(int loopNumber, const DriveVerdict& verdict, AmplifierKind channel, double levelMaPerM,
                         const ElectricsTexts& texts, const NumberLocale& locale);

} // namespace ferrano
