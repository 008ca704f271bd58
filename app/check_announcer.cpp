// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_announcer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

namespace {

// The announcer as assistive technology sees it: a notification in the
// typing pane, named by its message, showing once it has one.
class AnnouncementAccessible : public QAccessibleObject
{
public:
    explicit AnnouncementAccessible(CheckAnnouncer *announcer)
        : QAccessibleObject(announcer)
    {
    }

    QAccessibleInterface *parent() const override
    {
        // The notification's parent is the typing pane's interface, so a screen reader finds it
        // under the control that has the focus while the learner types.
        return QAccessible::queryAccessibleInterface(announcer()->typingPane());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text type) const override
    {
        // Only the name carries the message; every other text of the notification is empty.
        return type == QAccessible::Name ? announcer()->message() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Stays invisible until the first announce() gives it a message.
        state.invisible = announcer()->message().isEmpty();
        state.readOnly = true;
        return state;
    }

private:
    CheckAnnouncer *announcer() const { return static_cast<CheckAnnouncer *>(object()); }
};

QAccessibleInterface *announcementFactory(const QString &, QObject *object)
{
    // The factory answers only for announcers; for any other object it returns null, so Qt makes
    // its own interface.
    if (auto *announcer = qobject_cast<CheckAnnouncer *>(object))
        return new AnnouncementAccessible(announcer);
    return nullptr;
}

} // namespace

CheckAnnouncer::CheckAnnouncer(QWidget *typingPane)
    : QObject(typingPane)
    , m_typingPane(typingPane)
{
    // The static's initialiser runs once per process, so the factory is installed once however
    // many announcers are made.
    static const bool installed = [] {
        QAccessible::installFactory(announcementFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void CheckAnnouncer::announce(qsizetype correct, qsizetype listed)
{
    const std::pair result(correct, listed);
    // Equal to the last pair: no events are sent, so a key that leaves the counts unchanged is
    // silent.
    if (m_announced == result)
        return;
    m_announced = result;
    // The message is set before the events, since the name reported through text() is this
    // message.
    m_message = QStringLiteral("Righe corrette: %1 su %2").arg(correct).arg(listed);
    // The name change comes first, then the showing that the screen reader speaks.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
