// Seeded random input into every window and dialog: clicks, drags, wheel
// turns, context menus, keys, typed text and whatever the clipboard holds,
// as a user who does not know the program might give them. Nothing it does
// may crash the program, trip a sanitizer or put "nan" or "inf" on screen.
//
// The seed is printed first; FERRANO_RANDOM_SEED=<seed> replays a run event
// for event, FERRANO_RANDOM_EVENTS=<count> sets its length and
// FERRANO_RANDOM_SECONDS=<seconds> the most time it may take (90 unless
// told) and FERRANO_RANDOM_TRACE=1 prints each event as it is sent, so that
// the last line before a crash names it.

#include "UiTestSupport.h"

#include "ui/FieldMapWindow.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QWheelEvent>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace ferrano::test {
namespace {

// A whole number from the environment, or fallback when it is unset or not
// a plain non-negative decimal.
std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback)
{
    bool ok = false;
    const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// Every run of the suite sends the same events unless another seed is
// asked for: a test that passes or fails by the clock helps nobody.
// FERRANO_RANDOM_SEED=random explores with a seed of the clock's.
constexpr std::uint64_t UsualSeed = 2;

std::uint64_t ChosenSeed()
{
    if (qEnvironmentVariable("FERRANO_RANDOM_SEED") == QLatin1String("random"))
        return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return FromEnvironment("FERRANO_RANDOM_SEED", UsualSeed);
}

// Text a user might type or paste into a field: numbers of every size and
// form, words, signs and characters outside Latin-1.
const QString TypedTexts[] = {
    QStringLiteral("1"),
    QStringLiteral("0"),
    QStringLiteral("-5"),
    QStringLiteral("3.75"),
    QStringLiteral("12,5"),
    QStringLiteral("1e308"),
    QStringLiteral("-1e-320"),
    QStringLiteral("999999999999"),
    QStringLiteral("nan"),
    QStringLiteral("inf"),
    QStringLiteral("-0"),
    QStringLiteral("0.0000001"),
    QStringLiteral("abc"),
    QStringLiteral("Hall 3"),
    QStringLiteral("\u20ac \u03a9 \u00fc"),
    QString(300, u'9'),
    QStringLiteral("1 000"),
    QStringLiteral("+"),
    QStringLiteral("."),
    QStringLiteral("2.5e"),
};

struct KeyChoice {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Keys that move, edit, confirm, cancel and reach the programs' commands.
const KeyChoice Keys[] = {
    {Qt::Key_Tab, Qt::NoModifier},         {Qt::Key_Backtab, Qt::ShiftModifier},
    {Qt::Key_Return, Qt::NoModifier},      {Qt::Key_Escape, Qt::NoModifier},
    {Qt::Key_Delete, Qt::NoModifier},      {Qt::Key_Backspace, Qt::NoModifier},
    {Qt::Key_Left, Qt::NoModifier},        {Qt::Key_Right, Qt::ShiftModifier},
    {Qt::Key_Up, Qt::NoModifier},          {Qt::Key_Down, Qt::NoModifier},
    {Qt::Key_Home, Qt::ShiftModifier},     {Qt::Key_End, Qt::NoModifier},
    {Qt::Key_PageUp, Qt::NoModifier},      {Qt::Key_PageDown, Qt::NoModifier},
    {Qt::Key_Space, Qt::NoModifier},       {Qt::Key_F1, Qt::NoModifier},
    {Qt::Key_A, Qt::ControlModifier},      {Qt::Key_C, Qt::ControlModifier},
    {Qt::Key_X, Qt::ControlModifier},      {Qt::Key_V, Qt::ControlModifier},
    {Qt::Key_V, Qt::ControlModifier},      {Qt::Key_Z, Qt::ControlModifier},
    {Qt::Key_Y, Qt::ControlModifier},      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_B, Qt::ControlModifier},      {Qt::Key_Plus, Qt::ControlModifier},
    {Qt::Key_Minus, Qt::ControlModifier},  {Qt::Key_0, Qt::ControlModifier},
    {Qt::Key_Delete, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier},
    {Qt::Key_E, Qt::AltModifier},          {Qt::Key_F, Qt::AltModifier},
};

// Every widget a user could reach in window: shown, enabled, with an area.
QList<QWidget*> Reachable(QWidget* window)
{
    QList<QWidget*> reachable{window};
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->window() != window || !child->isVisible() || !child->isEnabled()) continue;
        if (child->width() > 0 && child->height() > 0) reachable << child;
    }
    return reachable;
}

// The user: one random event at a time, into the window that would receive
// it. A modal dialog or a menu that runs its own event loop gets the
// events that follow from inside that loop, until it closes or has had its
// share and is closed with Escape.
class RandomUser {
public:
    RandomUser(std::uint64_t seed, int events, std::chrono::steady_clock::time_point deadline, MainWindowTest& test)
        : m_random(seed), m_left(events), m_deadline(deadline), m_test(test),
          m_trace(qEnvironmentVariableIsSet("FERRANO_RANDOM_TRACE"))
    {
    }

    // Out of events, or of time: a run cut short by time sent the same
    // events as far as it went.
    bool Done() const { return m_left <= 0 || std::chrono::steady_clock::now() > m_deadline; }
    int Left() const { return m_left; }
    const std::set<QString>& WindowsVisited() const { return m_visited; }
    const std::deque<std::string>& Recent() const { return m_recent; }

    // One event; a dialog or menu it opens is driven from within.
    void Step()
    {
        if (Done()) return;
        --m_left;
        QWidget* window = Target();
        m_visited.insert(window->objectName());
        DrivingWhatItOpens([&] { SendOneEvent(window); });
        QApplication::processEvents();
    }

    // Opens a window or dialog as the user would, by a click on its button
    // or on its item in the menu bar, so that every one gets its share.
    void Click(QPushButton* button)
    {
        Note("open by " + button->objectName().toStdString());
        DrivingWhatItOpens([&] { ClickAt(button, button->rect().center(), Qt::LeftButton); });
    }

    void Choose(QWidget* window, QAction* item)
    {
        Note("open by " + item->objectName().toStdString());
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            if (!menu->actions().contains(item)) continue;
            auto* bar = window->findChild<QMenuBar*>();
            if (!bar) break;
            QApplication::setActiveWindow(window);
            ClickAt(bar, bar->actionGeometry(menu->menuAction()).center(), Qt::LeftButton);
            if (!menu->isVisible()) break;
            DrivingWhatItOpens([&] { ClickAt(menu, menu->actionGeometry(item).center(), Qt::LeftButton); });
            QApplication::processEvents();
            return;
        }
        ADD_FAILURE() << item->objectName().toStdString() << " is in no menu of the menu bar";
    }

private:
    // Sends what send sends. Should that open a modal dialog or a menu with
    // an event loop of its own, the events that follow are sent from
    // within that loop: a timer that fires only while send has not
    // returned, and looks again as long as it has not, since one event
    // (typed text) may open one dialog after another.
    void DrivingWhatItOpens(const std::function<void()>& send)
    {
        QTimer insideModal;
        insideModal.setSingleShot(true);
        QObject::connect(&insideModal, &QTimer::timeout, &insideModal, [this, &insideModal] {
            DriveModal();
            insideModal.start(1);
        });
        insideModal.start(0);
        send();
    }

    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }
    bool OneIn(int chances) { return Below(chances) == 0; }

    template <typename T, std::size_t N>
    const T& AnyOf(const T (&choices)[N])
    {
        return choices[Below(static_cast<int>(N))];
    }

    void Note(std::string what)
    {
        if (m_trace) std::cout << "random input: " << what << std::endl;
        m_recent.push_back(std::move(what));
        if (m_recent.size() > 40) m_recent.pop_front();
    }

    static std::string Name(const QWidget* widget)
    {
        const QString name = widget->objectName();
        return (name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name).toStdString() + " in "
             + widget->window()->objectName().toStdString();
    }

    // An open menu first, then a modal dialog, then the window the user
    // works in; now and then another of the program's windows, or the main
    // window again when all were closed.
    QWidget* Target()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) return popup;
        if (QWidget* modal = QApplication::activeModalWidget()) return modal;
        QList<QWidget*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && !qobject_cast<QMenu*>(widget)) windows << widget;
        if (windows.isEmpty()) {
            Note("show the main window again");
            m_test.m_form->show();
            windows << m_test.m_form.get();
        }
        QWidget* active = QApplication::activeWindow();
        if (!active || !windows.contains(active) || OneIn(12)) {
            active = windows.at(Below(static_cast<int>(windows.size())));
            Note("activate " + active->objectName().toStdString());
            active->raise();
            QApplication::setActiveWindow(active);
        }
        return active;
    }

    // A modal dialog or menu opened by the event just sent: the events that
    // follow go into it, and whatever is still open after its share is
    // closed with Escape, as a user gives up on it.
    void DriveModal()
    {
        QPointer<QWidget> modal = QApplication::activePopupWidget();
        if (!modal) modal = QApplication::activeModalWidget();
        if (!modal) return;
        Note("inside " + Name(modal));
        for (int share = 10 + Below(120); share > 0 && modal && modal->isVisible() && !Done(); --share) Step();
        if (modal && modal->isVisible()) {
            Note("Escape to close " + Name(modal));
            QTest::keyClick(modal, Qt::Key_Escape);
        }
        if (modal && modal->isVisible()) modal->close();
    }

    void SendOneEvent(QWidget* window)
    {
        const QList<QWidget*> widgets = Reachable(window);
        QWidget* widget = widgets.at(Below(static_cast<int>(widgets.size())));
        switch (Below(20)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: return ClickSomewhere(widget);
        case 6:
        case 7: return DragSomewhere(widget);
        case 8: return TurnWheel(widget);
        case 9: return AskForContextMenu(widget);
        case 10:
        case 11:
        case 12:
        case 13: return PressKey(window);
        case 14:
        case 15: return TypeText(window);
        case 16: return OpenMenu(window);
        case 17: return FillClipboard();
        case 18: return Resize(window);
        default: return ClickSomewhere(Focused(window));
        }
    }

    QPoint Anywhere(const QWidget* widget) { return {Below(widget->width()), Below(widget->height())}; }

    // The widget with the keyboard focus in window, or window itself.
    static QWidget* Focused(QWidget* window)
    {
        QWidget* focus = window->focusWidget();
        return focus && focus->isVisible() ? focus : window;
    }

    // Press and release apart: a press may close the widget's window.
    void ClickAt(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys = {})
    {
        const QPointer<QWidget> target(widget);
        QTest::mousePress(widget, button, keys, at);
        if (target) QTest::mouseRelease(target, button, keys, at);
    }

    void ClickSomewhere(QWidget* widget)
    {
        const QPoint at = Anywhere(widget);
        const QPointer<QWidget> target(widget);
        const bool twice = OneIn(6);
        const Qt::KeyboardModifiers keys = OneIn(8) ? Qt::ShiftModifier
                                         : OneIn(8) ? Qt::ControlModifier
                                                    : Qt::NoModifier;
        Note((twice ? "double-click " : "click ") + Name(widget));
        ClickAt(widget, at, Qt::LeftButton, keys);
        if (twice && target) QTest::mouseDClick(target, Qt::LeftButton, keys, at);
    }

    void DragSomewhere(QWidget* widget)
    {
        const QPointer<QWidget> target(widget);
        const Qt::MouseButton button = OneIn(5) ? Qt::RightButton : Qt::LeftButton;
        Note("drag on " + Name(widget));
        QTest::mousePress(widget, button, {}, Anywhere(widget));
        for (int move = 1 + Below(5); move > 0 && target; --move) QTest::mouseMove(target, Anywhere(target));
        if (target) QTest::mouseRelease(target, button, {}, Anywhere(target));
    }

    void TurnWheel(QWidget* widget)
    {
        const QPoint at = Anywhere(widget);
        const int notches = Below(7) - 3;
        Note("wheel " + std::to_string(notches) + " on " + Name(widget));
        QWheelEvent wheel(at, widget->mapToGlobal(at), {}, {0, notches * 120}, Qt::NoButton,
                          OneIn(4) ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    }

    // As the window system asks for it after a right click.
    void AskForContextMenu(QWidget* widget)
    {
        const QPoint at = Anywhere(widget);
        const QPointer<QWidget> target(widget);
        Note("context menu on " + Name(widget));
        ClickAt(widget, at, Qt::RightButton);
        if (!target) return;
        QContextMenuEvent ask(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &ask);
    }

    void PressKey(QWidget* window)
    {
        const KeyChoice& key = AnyOf(Keys);
        QWidget* focus = Focused(window);
        Note("key " + QKeySequence(key.modifiers | key.key).toString().toStdString() + " on " + Name(focus));
        QTest::keyClick(focus, key.key, key.modifiers);
    }

    void TypeText(QWidget* window)
    {
        const QString& text = AnyOf(TypedTexts);
        QWidget* focus = Focused(window);
        Note("type \"" + text.left(20).toStdString() + "\" into " + Name(focus));
        const QPointer<QWidget> target(focus);
        for (const QChar character : text) {
            if (!target) return;
            // QTest knows keys for ASCII only; any other character comes as
            // the text of a key the keyboard does not name.
            if (character.unicode() < 0x80) QTest::keyClick(target, static_cast<char>(character.unicode()));
            else QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }

    // A click on a title of the menu bar; the menu's items get the
    // events that follow while it is open.
    void OpenMenu(QWidget* window)
    {
        auto* bar = window->findChild<QMenuBar*>();
        if (!bar || bar->window() != window || bar->actions().isEmpty()) return ClickSomewhere(window);
        QAction* title = bar->actions().at(Below(static_cast<int>(bar->actions().size())));
        Note("menu " + title->text().toStdString() + " in " + window->objectName().toStdString());
        ClickAt(bar, bar->actionGeometry(title).center(), Qt::LeftButton);
    }

    // What another program may have left there: nothing at all, text,
    // formatted text, or only formats no program here knows.
    void FillClipboard()
    {
        QClipboard* clipboard = QApplication::clipboard();
        switch (Below(5)) {
        case 0: Note("clipboard emptied"); return clipboard->clear();
        case 4:
            // As the window system hands it over when no program owns it.
            Note("clipboard owned by no program");
            return clipboard->setMimeData(new QMimeData);
        case 1: Note("clipboard holds text"); return clipboard->setText(AnyOf(TypedTexts));
        case 2: {
            Note("clipboard holds formatted text");
            auto* data = new QMimeData;
            data->setHtml(QStringLiteral("<b>bold</b> <table><tr><td>1</td></tr></table>"));
            return clipboard->setMimeData(data);
        }
        default: {
            Note("clipboard holds a foreign format only");
            auto* data = new QMimeData;
            data->setData(QStringLiteral("application/x-foreign-drawing"), QByteArray("\x00\x01\x02", 3));
            return clipboard->setMimeData(data);
        }
        }
    }

    void Resize(QWidget* window)
    {
        const QSize size(100 + Below(1400), 80 + Below(1000));
        Note("resize " + window->objectName().toStdString());
        window->resize(size);
    }

    std::mt19937_64 m_random;
    int m_left;
    std::chrono::steady_clock::time_point m_deadline;
    MainWindowTest& m_test;
    bool m_trace;
    std::set<QString> m_visited;
    std::deque<std::string> m_recent; // the last events, for a failure's message
};

// Not a number or infinity, as a label or status line would show it.
bool ShowsNonNumber(const QString& text)
{
    static const QRegularExpression nonNumber(QStringLiteral("\\b(nan|inf|infinity)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    return nonNumber.match(text).hasMatch();
}

// The figures the program writes itself, never what the user typed.
QStringList ShownFigures()
{
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        shown << window->windowTitle();
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible()) shown << label->text();
        for (const QStatusBar* status : window->findChildren<QStatusBar*>()) shown << status->currentMessage();
    }
    return shown;
}

class RandomInput : public MainWindowTest {};

TEST_F(RandomInput, NoWindowOrDialogFailsWhateverTheUserDoes)
{
    const std::uint64_t seed = ChosenSeed();
    const int events = static_cast<int>(std::min<std::uint64_t>(FromEnvironment("FERRANO_RANDOM_EVENTS", 3000),
                                                                1000000));
    std::cout << "Random input: seed " << seed << ", " << events << " events; FERRANO_RANDOM_SEED=" << seed
              << " replays it." << std::endl;
    SCOPED_TRACE("FERRANO_RANDOM_SEED=" + std::to_string(seed));

    for (const char* language : {"English.lng", "Deutsch.lng", "Nederlands.lng"}) CopyShipped(language);
    const bool quitOnLastClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    MainWindow& form = Open();
    // A slow machine or a sanitizer build sends fewer events, never takes longer.
    const auto seconds = std::chrono::seconds(FromEnvironment("FERRANO_RANDOM_SECONDS", 90));
    RandomUser user(seed, events, std::chrono::steady_clock::now() + seconds, *this);

    // Each window and dialog is opened in turn, as the user opens it, and
    // gets random events until the next one is opened.
    const std::pair<QString, std::function<void()>> openers[] = {
        {QStringLiteral("FieldMapForm"), [&] { user.Choose(&form, Control<QAction>("FieldMap1")); }},
        {QStringLiteral("VeldstForm"), [&] { user.Click(Control<QPushButton>("Button5")); }},
        {QStringLiteral("ElectricsForm"), [&] { user.Choose(&form, Control<QAction>("LoopElectrics1")); }},
        {QStringLiteral("CoordinatenForm"), [&] { user.Click(Control<QPushButton>("Button4")); }},
        {QStringLiteral("InfoForm"), [&] { user.Choose(&form, Control<QAction>("Info1")); }},
    };
    const int stretch = std::max(1, events / static_cast<int>(2 * std::size(openers)));
    std::size_t opened = 0;
    std::vector<int> sentWhenOpened; // by each opener, in their order
    for (int sent = 0; !user.Done(); ++sent) {
        if (sent % stretch == 0 && opened < std::size(openers)) {
            form.show();
            QApplication::setActiveWindow(&form);
            openers[opened++].second();
            sentWhenOpened.push_back(events - user.Left());
        }
        user.Step();
        for (const QString& shown : ShownFigures()) ASSERT_FALSE(ShowsNonNumber(shown)) << shown.toStdString();
    }
    std::cout << "Random input: " << events - user.Left() << " events sent." << std::endl;
    if (HasFailure())
        for (const std::string& event : user.Recent()) std::cout << "  " << event << '\n';
    QApplication::setQuitOnLastWindowClosed(quitOnLastClose);

    // Every window opened got events of its own, unless the time ran out
    // soon after it opened (a slow build opens fewer and sends fewer).
    const int sentInAll = events - user.Left();
    EXPECT_TRUE(user.WindowsVisited().contains(QStringLiteral("MainForm")));
    for (std::size_t i = 0; i < opened; ++i) {
        if (sentInAll - sentWhenOpened[i] < stretch) continue;
        EXPECT_TRUE(user.WindowsVisited().contains(openers[i].first)) << openers[i].first.toStdString();
    }
}

} // namespace
} // namespace ferrano::test
