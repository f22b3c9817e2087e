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

// Another computer's Save (or a sync program's conflict copy) in the program folder: merged into
// the notebook, shown, told of. `again` when a file could not be read yet and should be looked at
// shortly; `keepFailed` when pages conflicted but the other version could not be kept, so that
// nothing was merged.
struct OutsideLook {
    bool again = false;
    bool keepFailed = false;
};
OutsideLook mergeOutsideChanges(Session& s);

// The page settings window; its labels are written beside another computer's, then shown.
void changePageLabels(Session& s);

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
