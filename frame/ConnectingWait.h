// Waits for a connection attempt while the program goes on answering: a note over the given
// widget names the data source being connected, the user's input waits meanwhile (so nothing else
// starts on the frame), and Esc gives the attempt up at once.
#pragma once

#include "ConnectionAttempt.h"

#include <QString>

class QWidget;

namespace ConnectingWait {

ConnectionAttempt::Result Wait(ConnectionAttempt& attempt, QWidget* noteOver, const QString& dsn);

// The note's text while a data source is being connected.
QString NoteText(const QString& dsn);

} // namespace ConnectingWait
