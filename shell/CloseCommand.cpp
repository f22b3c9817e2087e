// The main window's close request: offer to save changed pages before the window goes.
#include "Commands.h"

bool confirmSaveOnClose(Session& s) {
    s.storeTextArea();
    // Texts are compared, not only their total length: overtyping one letter is a change worth asking about.
    if (!s.notebook.hasChanges()) return true;
    const int answer =
        MessageBoxA(nullptr, "You have made changes!  Save changes now?", "Quillmoor Pagewick", MB_YESNO);
    if (answer == IDNO) return true;
    // A box that could not be shown (0) decides nothing: the window stays open with the user's text.
    if (answer != IDYES) return false;
    // A failed save has shown its error; the window stays open so that the text is not lost.
    return saveNotebook(s, SaveVariant::Close);
}
