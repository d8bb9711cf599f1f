#pragma once
// The end of a session that asks nothing: a logout, a shutdown or a
// terminal closing sends SIGTERM, SIGHUP or SIGINT, and a desktop without a
// session manager takes the X server away. Each becomes a quit that asks
// nothing (Capplication::finSansQuestion): the settings written, the
// accounts the autosave would write written, the others left as they are.
//
// The signals reach the event loop through a socket pair: the handler only
// writes the signal's number there. The display's loss cannot: Qt ends the
// process on it (exit) right after saying so in a warning, so the quit's
// work is done as that warning goes by, and the process ends there with
// Qt's status (1). That warning reaches the program whatever the logging
// rules say; it is printed only where they let it be.
class Capplication;

void installeFinDeSession(Capplication &app);
