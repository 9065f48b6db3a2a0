#pragma once

// The platform's save, print, font and colour dialogs, behind an interface
// that tests replace so that none of them ever blocks a test.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSize>
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

namespace ferrano {

class CommonDialogs {
public:
    virtual ~CommonDialogs() = default;

    // The file to save a report as (RTF), or nothing when the user
    // cancels. Every save dialog starts at the file it suggests (a name, or
    // a path in its folder). The file names come as the user chose them:
    // the command that saves adds the extension a name lacks.
    virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& suggestedPath) = 0;

    // The design file to open, or to save the design as, or nothing when
    // the user cancels; typeName names the *.ferrano files in the filter.
    virtual std::optional<QString> OpenDesignFileName(QWidget* parent, const QString& typeName) = 0;
    virtual std::optional<QString> SaveDesignFileName(QWidget* parent, const QString& typeName,
                                                      const QString& suggestedPath) = 0;

    // Lets the user choose the printer and its settings; false on cancel.
    virtual bool SetUpPrinter(QWidget* parent, QPrinter& printer) = 0;

    virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) = 0;
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;

    // The file to export a picture to: filter as the file dialog shows it
    // ("PNG pictures (*.png)"), suffix the one its files end in.
    virtual std::optional<QString> ExportFileName(QWidget* parent, const QString& filter, const QString& suffix,
                                                  const QString& suggestedPath) = 0;

    // The size of an exported picture in pixels, each side from minimum to
    // maximum, starting at initial.
    struct SizeTexts {
        QString Title, Width, Height, Ok, Cancel;
    };
    virtual std::optional<QSize> ChooseImageSize(QWidget* parent, QSize initial, int minimum, int maximum,
                                                 const SizeTexts& texts) = 0;

    // The picture to lay under the map as its floor plan (PNG, JPEG or
    // SVG), or nothing when the user cancels; typeName names the pictures
    // in the filter.
    virtual std::optional<QString> FloorPlanFileName(QWidget* parent, const QString& typeName) = 0;

    // A distance in metres typed in the user's locale: a finite number
    // above 0 (the dialog tells the user Invalid and waits for another),
    // or nothing when the user cancels.
    struct DistanceTexts {
        QString Title, Prompt, Invalid, Ok, Cancel;
        QString Picked = {}; // what was picked, shown above the prompt; empty: nothing
    };
    virtual std::optional<double> AskDistance(QWidget* parent, const DistanceTexts& texts) = 0;
    // The co-ordinates a picked point is to have, in metres, each a number
    // a decimal field takes; the fields start at 0, 0 and OK waits for two
    // numbers. Nothing when the user cancels.
    struct PointTexts {
        QString Title, Prompt, X, Y, Unit, Ok, Cancel;
    };
    virtual std::optional<QPointF> AskPoint(QWidget* parent, const PointTexts& texts) = 0;
};

class PlatformDialogs : public CommonDialogs {
public:
    std::optional<QString> SaveFileName(QWidget* parent, const QString& suggestedPath) override;
    std::optional<QString> OpenDesignFileName(QWidget* parent, const QString& typeName) override;
    std::optional<QString> SaveDesignFileName(QWidget* parent, const QString& typeName,
                                              const QString& suggestedPath) override;
    bool SetUpPrinter(QWidget* parent, QPrinter& printer) override;
    std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override;
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
    std::optional<QString> ExportFileName(QWidget* parent, const QString& filter, const QString& suffix,
                                          const QString& suggestedPath) override;
    std::optional<QSize> ChooseImageSize(QWidget* parent, QSize initial, int minimum, int maximum,
                                         const SizeTexts& texts) override;
    std::optional<QString> FloorPlanFileName(QWidget* parent, const QString& typeName) override;
    std::optional<double> AskDistance(QWidget* parent, const DistanceTexts& texts) override;
    std::optional<QPointF> AskPoint(QWidget* parent, const PointTexts& texts) override;
};

} // namespace ferrano
