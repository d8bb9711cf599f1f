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
//
// prepareFinDeSession() comes first thing in a launch: from then on those
// signals are caught, and one that comes before the event loop runs is
// acted on once it does (or said by signalRecu, for a launch that ends
// before it: the shell's 128 + n). installeFinDeSession() hands them to
// the loop.
class Capplication;

void prepareFinDeSession();
void installeFinDeSession(Capplication &app);
// The last of those signals caught, 0 when none came.
int signalRecu();
