#include "report/RtfWriter.h"

#include <QTextDocument>

namespace ferrano {

// Placeholder until the writer lands.
QByteArray WriteRtf(const QTextDocument&) { return {}; }
QString SaveRtf(const QTextDocument&, const QString&) { return {}; }

} // namespace ferrano
