// The main window's close request: offer to save changed pages before the window goes.
#include "Commands.h"

#include "Notices.h"

bool confirmSaveOnClose(Session& s) {
    s.storeTextArea();
    // Texts are compared, not only their total length: overtyping one letter is a change worth asking about.
    if (!s.notebook.hasChanges()) return true;
    const tk::Answer answer = tk::askQuestion(s.window, "You have made changes!  Save changes now?");
    if (answer == tk::Answer::No) return true;
    // A box that could not be shown decides nothing: the window stays open with the user's text.
    if (answer != tk::Answer::Yes) return false;
    // A failed save has shown its error; the window stays open so that the text is not lost.
    return saveNotebook(s, SaveVariant::Close);
}
