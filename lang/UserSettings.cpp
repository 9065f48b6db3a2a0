/*
 * Keeps one owned QSettings and maps each remembered choice to a fixed key. Getters read the key
 * and fall back to a default. Writers set the key and call sync() at once, so the value reaches
 * storage without waiting for the QSettings to be destroyed. Window sizes share one key group,
 * with one key per window name.
 */
#include "lang/UserSettings.h"

#include "core/LoopEditing.h"

#include "lang/TextConversion.h"

namespace ferrano {

namespace {

// Literals, not QStrings: nothing to construct before main or destroy
// after it.
constexpr QLatin1String LanguageValue("Language");
constexpr QLatin1String RecentDesignsValue("RecentDesigns");
constexpr QLatin1String FixedMapScaleValue("FixedMapScale");
constexpr QLatin1String MapSnapStepValue("MapSnapStep");
constexpr QLatin1String MapDecibelsValue("MapDecibels");
constexpr QLatin1String MapSignedValue("MapSigned");
constexpr QLatin1String MapGridLinesValue("MapGridLines");
// The trailing slash puts each window's size under one group, as WindowSizes/<name>, once the
// window name is appended.
constexpr QLatin1String WindowSizesGroup("WindowSizes/");

} // namespace

// On Windows the store is the native registry at an explicit path under HKEY_CURRENT_USER;
// elsewhere it is the native format in user scope, keyed by organisation name only.
UserSettings UserSettings::ForCurrentUser()
{
#ifdef Q_OS_WIN
    return UserSettings(std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\KavroFerrano"),
                                                    QSettings::NativeFormat));
#else
    return UserSettings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                    QStringLiteral("KavroFerrano")));
#endif
}

// Takes ownership; every member dereferences m_settings, so it must not be null.
UserSettings::UserSettings(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {}

std::string UserSettings::Language() const
{
    return ToUtf8(m_settings->value(LanguageValue).toString());
}

void UserSettings::WriteLanguage(const std::string& languageName)
{
    m_settings->setValue(LanguageValue, FromUtf8(languageName));
    // The status after sync() is never checked, which is how a store that cannot be written is
    // ignored.
    m_settings->sync();
}

QStringList UserSettings::RecentDesigns() const
{
    return m_settings->value(RecentDesignsValue).toStringList();
}

void UserSettings::WriteRecentDesigns(const QStringList& paths)
{
    m_settings->setValue(RecentDesignsValue, paths);
    m_settings->sync();
}

bool UserSettings::FixedMapScale() const
{
    // A key that was never written yields the default false.
    return m_settings->value(FixedMapScaleValue, false).toBool();
}

void UserSettings::WriteFixedMapScale(bool fixed)
{
    m_settings->setValue(FixedMapScaleValue, fixed);
    m_settings->sync();
}

bool UserSettings::MapDecibels() const
{
    return m_settings->value(MapDecibelsValue, false).toBool();
}

void UserSettings::WriteMapDecibels(bool decibels)
{
    m_settings->setValue(MapDecibelsValue, decibels);
    m_settings->sync();
}

bool UserSettings::MapSigned() const
{
    return m_settings->value(MapSignedValue, false).toBool();
}

void UserSettings::WriteMapSigned(bool withSign)
{
    m_settings->setValue(MapSignedValue, withSign);
    m_settings->sync();
}

bool UserSettings::MapGridLines() const
{
    return m_settings->value(MapGridLinesValue, false).toBool();
}

void UserSettings::WriteMapGridLines(bool shown)
{
    m_settings->setValue(MapGridLinesValue, shown);
    m_settings->sync();
}

double UserSettings::MapSnapStep() const
{
    bool converted = false;
    // The stored value must convert and equal one of SnapSteps exactly; text that fails conversion
    // leaves converted false, so DefaultSnapStep is returned.
    const double stored = m_settings->value(MapSnapStepValue, DefaultSnapStep).toDouble(&converted);
    for (const double step : SnapSteps)
        if (converted && stored == step) return step;
    return DefaultSnapStep;
}

void UserSettings::WriteMapSnapStep(double metres)
{
    // Any value is stored; MapSnapStep filters it on reading.
    m_settings->setValue(MapSnapStepValue, metres);
    m_settings->sync();
}

QSize UserSettings::WindowSize(const QString& window) const
{
    const QVariant stored = m_settings->value(WindowSizesGroup + window);
    // A missing key gives an invalid QVariant that cannot convert, so a default-constructed QSize
    // is returned.
    return stored.canConvert<QSize>() ? stored.toSize() : QSize();
}

void UserSettings::WriteWindowSize(const QString& window, QSize size)
{
    m_settings->setValue(WindowSizesGroup + window, size);
    m_settings->sync();
}

} // namespace ferrano
