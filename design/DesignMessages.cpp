#include "design/DesignMessages.h"

#include "files/FileNames.h"
#include "lang/Pattern.h"

#include <QDir>

#include <initializer_list>
#include <vector>

namespace ferrano {

namespace {

using Kind = DesignError::Kind;

std::string FileName(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

std::string Fill(const LanguageTexts& texts, int index, std::initializer_list<FormatArg> values,
                 const NumberLocale& locale)
{
    const std::vector<FormatArg> arguments(values);
    return FormatPattern(texts.DesignTexts[static_cast<std::size_t>(index)], arguments, locale);
}

int TextOfKeyError(Kind kind)
{
    switch (kind) {
    case Kind::MissingKey: return designtext::MissingKey;
    case Kind::WrongType: return designtext::WrongType;
    case Kind::WrongLength: return designtext::WrongLength;
    default: return designtext::BadValue;
    }
}

} // namespace

std::string DesignErrorMessage(const DesignError& error, const QString& path, const LanguageTexts& texts,
                               const NumberLocale& locale)
{
    const std::string file = FileName(path);
    switch (error.Type) {
    case Kind::CannotRead: return Fill(texts, designtext::CannotRead, {file, error.Reason.toStdString()}, locale);
    case Kind::TooLarge: return Fill(texts, designtext::TooLarge, {file}, locale);
    case Kind::NotJson: return Fill(texts, designtext::NotJson, {file, error.Position}, locale);
    case Kind::NotADesign: return Fill(texts, designtext::NotADesign, {file}, locale);
    case Kind::NewerVersion: return Fill(texts, designtext::NewerVersion, {file, error.Version}, locale);
    case Kind::MissingKey:
    case Kind::WrongType:
    case Kind::BadValue:
    case Kind::WrongLength: break;
    }
    return Fill(texts, TextOfKeyError(error.Type), {file, error.Key}, locale);
}

std::string DesignSaveFailureMessage(const QString& path, const QString& reason, const LanguageTexts& texts,
                                     const NumberLocale& locale)
{
    return SaveFailureMessage(texts.DesignTexts[designtext::CannotSave], path, {reason}, locale);
}

std::string MissingRecentDesignMessage(const QString& path, const LanguageTexts& texts, const NumberLocale& locale)
{
    return Fill(texts, designtext::MissingRecent, {FileName(path)}, locale);
}

} // namespace ferrano
