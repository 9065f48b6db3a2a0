/*
 * Turns a computed grid into CSV bytes. Each cell the report shows is paired with its coordinates
 * and a field value computed afresh at that point. Every text field goes through CsvField for
 * quoting.
 */
#include "report/GridCsv.h"

#include "core/NumberText.h"
#include "lang/TextConversion.h"
#include "report/FieldReport.h"

#include <QRegularExpression>

#include <string>
#include <vector>

namespace ferrano {

QString CsvField(const QString& text)
{
    static const QRegularExpression special(QStringLiteral("[,\"\r\n]"));
    if (!text.contains(special)) return text;
    QString quoted = text;
    // Each quote is doubled inside the surrounding quotes, so a"b is written as "a""b".
    return u'"' + quoted.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QByteArray GridCsv(const CalcSettings& settings, const GridResult& grid)
{
    // Numbers for other programs to read: '.' in every locale.
    const NumberLocale point{".", ","};
    const auto number = [&](double value) { return CsvField(FromUtf8(FloatToText(value, point))); };
    const GridPoints points = GridCoordinates(settings);
    const std::vector<std::vector<GridCell>> rows = ReportGridRows(settings, grid);
    QString text = QStringLiteral("x_m,y_m,field_mA_per_m,report_value\r\n");
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const double x = points.X[column];
            const double y = points.Y[row];
            const double field = ShownMilliamperes(FieldAtPoint(settings, x, y).Field);
            // The cell's text is trimmed of its alignment padding and trailing space before it is
            // quoted.
            text += number(x) + u',' + number(y) + u',' + number(field) + u','
                  + CsvField(FromUtf8(rows[row][column].Text).trimmed()) + QStringLiteral("\r\n");
        }
    }
    return text.toUtf8();
}

} // namespace ferrano
