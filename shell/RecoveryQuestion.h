// The start-up's dealing with a recovery file left by a session that did not close normally.
#pragma once

struct Session;

// After the load and before the main window exists. A recovery file read whole and exactly,
// written after "notedata.dat" and holding other pages is offered for restoring: Yes makes its
// pages the notebook's (unsaved), No renames it to an "Unsaved_" file. One that is older than
// "notedata.dat" or not whole is renamed the same way, with a notice; one that cannot be read is
// reported and left alone for the session.
void offerRecovery(Session& s);
