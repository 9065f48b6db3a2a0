#pragma once

// A loop design as a file: every field of CalcSettings and of both loops in
// a UTF-8 JSON document with a format name and version. Reading refuses
// anything the input fields would not accept instead of correcting it, so
// that a design opens exactly as it was saved or not at all. Decimals obey
// the fields' own rule (IsDecimalFieldValue), so whatever opens can be shown,
// kept and saved again, and whatever the fields hold opens again.
//
// Decimal numbers are written as JSON strings in the shortest form that
// reads back to the same double (std::to_chars), so every value, -0 and
// denormals included, survives bit for bit and independent of any locale;
// a JSON number is accepted on reading too. Counts are JSON numbers.
//
// Version 2 adds how the loops are driven (CalcSettings::Electrics), each
// decimal within its ValueRange and each kind as a word. A design whose
// electrics are all at their defaults is still written as version 1, byte
// for byte as before, so that it opens in a program that knows only
// version 1; a version 1 file opens with the default electrics.
//
// Version 3 adds the floor plan under the map (CalcSettings::Plan), written
// only when the design has one: a design without a plan is written as
// version 1 or 2 exactly as before. The model holds the picture's absolute
// path; the file holds it relative to the design file's folder (with '/'
// between the names), so that a design and its plan can be moved or
// copied together, or absolute where no relative path leads there (another
// drive). Reading turns it back into an absolute path against the folder.
// Version 1 and 2 files open without a plan.

#include "core/LoopModel.h"
#include "files/SafeSave.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ferrano {

inline constexpr std::string_view DesignFormatName = "Ferrano design";
inline constexpr int DesignFormatVersion = 3;
inline constexpr std::string_view DesignExtension = "ferrano";
// A design is a few kilobytes; anything larger is not one.
inline constexpr qsizetype MaxDesignFileSize = qsizetype{1024} * 1024;

// Why a design was refused.
struct DesignError {
    enum class Kind {
        CannotRead,     // Reason: the system's words
        TooLarge,       // more than MaxDesignFileSize bytes
        Empty,          // no bytes at all
        NotJson,        // Position: the byte where reading stopped
        TooDeep,        // Position: where the nesting passed the JSON reader's limit
        NotRegularFile, // a folder, a pipe or a device
        NotADesign,     // JSON but no design object, or another format name
        NewerVersion,   // Version: the format version of the file
        MissingKey,     // Key
        WrongType,      // Key
        BadValue,       // Key, Value, and the values allowed: not a number, or out of the limits
        WrongLength,    // Key: an array with the wrong number of entries
    };
    // The values a key allows: a decimal within the fields' limits
    // (IsDecimalFieldValue), a whole number from Minimum to Maximum, a
    // decimal from Lowest to Highest, or one of the words in Choices.
    enum class Allowed { Decimal, Whole, Range, Choice };

    Kind Type = Kind::CannotRead;
    std::string Key;   // the path of the offending value: "loops[1].angularPoints[3].x"
    int Loop = 0;      // the loop the key belongs to, counted from 1; 0 for none
    int Point = 0;     // its angular point, counted from 1 as the co-ordinates dialog does; 0 for none
    std::string Value; // BadValue: the value as JSON, a long text shortened
    Allowed Range = Allowed::Decimal;
    std::int64_t Minimum = 0, Maximum = 0; // Allowed::Whole
    double Lowest = 0.0, Highest = 0.0;    // Allowed::Range
    std::vector<std::string> Choices;      // Allowed::Choice
    std::int64_t Position = 0;             // counted from 1, at most the size of the file
    std::int64_t Version = 0;
    QString Reason;

    friend bool operator==(const DesignError&, const DesignError&) = default;
};

struct DesignReadResult {
    std::optional<CalcSettings> Settings; // the design, when it was read
    DesignError Error;                    // otherwise why it was refused
};

// The document for settings, to be saved in designFolder (the floor plan's
// path is written relative to it; with no folder, as the model holds it).
// The model never holds a NaN or an infinity; one would throw
// std::domain_error rather than be written.
QByteArray WriteDesign(const CalcSettings& settings, const QString& designFolder = {});

// The design in bytes, or why it is refused. Takes any bytes. A relative
// floor plan path is taken from designFolder (with none, from the current
// folder).
DesignReadResult ReadDesign(QByteArrayView bytes, const QString& designFolder = {});

// Reads the file at path: at most MaxDesignFileSize + 1 bytes are taken.
// Anything but a regular file is refused without waiting for it (a pipe
// with no writer, a device).
DesignReadResult LoadDesign(const QString& path);

// Writes the design whole or not at all (WriteFileAtomically): on failure
// the file at path is as it was and the result gives the system's reason.
[[nodiscard]] std::optional<WriteFailure> SaveDesign(const QString& path, const CalcSettings& settings);

// The name a design is saved as: ".ferrano" added when there is no extension.
QString WithDesignExtension(const QString& fileName);

} // namespace ferrano
