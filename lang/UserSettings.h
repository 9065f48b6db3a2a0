#pragma once

// What the program remembers between runs, in the user's settings under
// Software\KavroFerrano (the registry on Windows, the platform's settings
// file elsewhere): the language applied last, the recent designs and the
// field map's view choices.

#include <QSettings>
#include <QSize>
#include <QStringList>

#include <memory>
#include <string>

namespace ferrano {

class UserSettings {
public:
    // The current user's settings.
    static UserSettings ForCurrentUser();

    // Any settings store; tests hand in their own file so that they never
    // touch the real user's settings.
    explicit UserSettings(std::unique_ptr<QSettings> settings);

    // The stored language name; empty when nothing was stored.
    std::string Language() const;

    // Stores the language name. A store that cannot be written is not an
    // error the user could act on: it is ignored.
    void WriteLanguage(const std::string& languageName);

    // The designs opened or saved last, most recent first, beside the
    // language: the string list RecentDesigns. Written as given; a store
    // that cannot be written is ignored as above.
    QStringList RecentDesigns() const;
    void WriteRecentDesigns(const QStringList& paths);

    // Whether the field map shows its fixed scale rather than one taken
    // from the listening area; false when nothing was stored. Written as
    // given; a store that cannot be written is ignored as above.
    bool FixedMapScale() const;
    void WriteFixedMapScale(bool fixed);

    // How the field map colours the field: as a level in dB, or with its
    // sign (where the model shows negative values); each false when
    // nothing was stored. Written as given; a store that cannot be written
    // is ignored as above.
    bool MapDecibels() const;
    void WriteMapDecibels(bool decibels);
    bool MapSigned() const;
    void WriteMapSigned(bool withSign);

    // Whether the field map draws its grid lines; false when nothing was
    // stored. Written as given; a store that cannot be written is ignored
    // as above.
    bool MapGridLines() const;
    void WriteMapGridLines(bool shown);
    // The step a drag on the map snaps to, in metres: one of SnapSteps,
    // DefaultSnapStep when nothing or anything else was stored. Written as
    // given; a store that cannot be written is ignored as above.
    double MapSnapStep() const;
    void WriteMapSnapStep(double metres);

    // The size a window had when it was last closed, by the window's
    // object name (WindowSizes/<name>); an empty size when none was stored
    // or what was stored is no size. Written as given; a store that cannot
    // be written is ignored as above.
    QSize WindowSize(const QString& window) const;
    void WriteWindowSize(const QString& window, QSize size);

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace ferrano
