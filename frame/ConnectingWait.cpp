/*
 * Waits on a connection attempt with a note and an input hold in place. A label centred over the
 * given widget names the data source. An application-wide event filter swallows keys, mouse
 * buttons, the wheel and context menus for the wait, and Esc gives the attempt up. Both are set up
 * before attempt.Wait and removed after it returns: the hold by leaving scope, the note by delete.
 */
#include "ConnectingWait.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace {

// Holds back the user's input for the length of a wait; Esc is the way out.
class InputHold : public QObject {
public:
    // Installed on qApp, so every object's events pass through the filter first; the destructor
    // removes it, which gives input back when Wait returns.
    explicit InputHold(ConnectionAttempt& attempt) : attempt_(attempt) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Esc gives the attempt up, yet every key press, Esc included, is swallowed.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) attempt_.GiveUp();
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        case QEvent::Close: {
            // The window system's close waits too; the program's own closes go on.
            auto* w = qobject_cast<QWidget*>(watched);
            // True swallows it: only a spontaneous close of a top-level window; closes of child
            // widgets pass too.
            return event->spontaneous() && w && w->isWindow();
        }
        default:
            // Everything else, painting and timers among them, passes, so windows keep drawing
            // during the wait.
            return false;
        }
    }

private:
    ConnectionAttempt& attempt_;
};

} // namespace

namespace ConnectingWait {

QString NoteText(const QString& dsn)
{
    return QStringLiteral("正在连接数据源“%1”……（按 Esc 放弃）").arg(dsn);
}

ConnectionAttempt::Result Wait(ConnectionAttempt& attempt, QWidget* noteOver, const QString& dsn)
{
    QPointer<QLabel> note;
    if (noteOver) {
        note = new QLabel(NoteText(dsn), noteOver);
        note->setObjectName(QStringLiteral("ConnectingNote"));
        note->setFrameShape(QFrame::Box);
        note->setMargin(12);
        note->setAutoFillBackground(true);
        note->adjustSize();
        // Centres the label; over a widget narrower than the label the offset goes negative and
        // the label sticks out on both sides.
        note->move((noteOver->width() - note->width()) / 2, (noteOver->height() - note->height()) / 2);
        note->show();
        note->raise();
    }
    InputHold hold(attempt);
    ConnectionAttempt::Result result = attempt.Wait();
    // The note is a QPointer, so if noteOver and the label went away during the wait this deletes
    // nullptr.
    delete note;
    return result;
}

} // namespace ConnectingWait
