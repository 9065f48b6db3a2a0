#pragma once

// Printing a report: its pages over the printer's printable area.

#include <QString>

class QPrinter;
class QTextDocument;

namespace ferrano {

// Prints the document on the printer the print dialog set up, as one job.
// Returns the message to show when the printer fails; empty on success.
QString PrintDocument(const QTextDocument& document, QPrinter& printer);

} // namespace ferrano
