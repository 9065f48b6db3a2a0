#pragma once

// The report's grid as comma-separated values, for other programs to read.

#include "core/FieldComputation.h"
#include "core/LoopModel.h"

#include <QByteArray>
#include <QString>

namespace ferrano {

// The grid as comma-separated values (RFC 4180, CRLF line ends): a header,
// then one row per grid point in the report's order: X and Y in metres,
// the field there in whole mA/m with its sign as the point calculation
// shows it, and the value the report shows in that cell. Numbers always
// with '.', whatever the locale. grid is what ComputeGrid filled from
// settings.
QByteArray GridCsv(const CalcSettings& settings, const GridResult& grid);

// One CSV field, quoted when it holds a comma, a quote or a line break.
QString CsvField(const QString& text);

} // namespace ferrano
