#include "report/FieldReport.h"

namespace ferrano {

// Placeholder until the report lands.
FieldReport BuildFieldReport(const CalcSettings&, const GridResult&, const LanguageTexts&, const NumberLocale&)
{
    return {};
}

} // namespace ferrano
