#pragma once

// Every control of every window is created here, so that each carries its
// name as objectName: tests, and the pairing of language keys with
// controls, find controls by those names within their own window.

#include <QAction>
#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

namespace ferrano {

// A control with its name, in its parent; the constructor takes args then
// the parent, as Qt's widget constructors do.
template <typename Widget, typename... Args>
Widget* MakeNamed(QWidget* parent, const char* name, Args&&... args)
{
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The same, at its place in the parent.
template <typename Widget, typename... Args>
Widget* MakePlaced(QWidget* parent, const char* name, QRect geometry, Args&&... args)
{
    auto* widget = MakeNamed<Widget>(parent, name, std::forward<Args>(args)...);
    widget->setGeometry(geometry);
    return widget;
}

// A window's command, owned by the window.
inline QAction* MakeNamedAction(QObject* owner, const char* name, const QString& text)
{
    auto* action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace ferrano
