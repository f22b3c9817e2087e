// The operations the main window's buttons and close request run, one per button.
#pragma once

#include "Save.h"
#include "Session.h"

// The core names the two saves; the shell speaks of them as variants of one operation.
using SaveVariant = qp::SaveMode;

// Page switching and page actions.
void selectPage(Session& s, int page);
void deletePageText(Session& s);
void goToPageEnd(Session& s);

// Saving. Returns whether the notes reached "notedata.dat"; a failure has already been shown.
bool saveNotebook(Session& s, SaveVariant variant);

// The close request: true when the window may close (asked, and saved or declined).
bool confirmSaveOnClose(Session& s);

// Search.
void searchPages(Session& s);
void clearSearch(Session& s);

// The history of `page`: its saved versions in a window, one of which Restore brings back into the
// text area (showing the page first when another is on screen).
void showHistory(Session& s, int page);

// Printing the text area.
void printPage(Session& s);
