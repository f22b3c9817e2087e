// Program entry: DLL search restriction, single-instance guard, load, main window, rich edit library.
#include "Commands.h"
#include "FileError.h"
#include "FolderLayout.h"
#include "Form.h"
#include "Load.h"
#include "MainWindow.h"
#include "Notices.h"
#include "OutsideChanges.h"
#include "RecoveryQuestion.h"
#include "RichEditLibrary.h"
#include "SingleInstance.h"
#include "SystemLibrary.h"
#include "Win32Environment.h"
#include "Win32FolderWatch.h"

#include <windows.h>

#include <memory>
#include <system_error>
#include <thread>

namespace {

void showLoadError(qp::FileError e) {
    // Before the main window exists: no window to own the box.
    tk::showErrorNotice(nullptr, qp::describe(e));
}

void loadNotes(Session& session) {
    const qp::Environment& env = session.env;
    session.outside.setComputer(qp::computerFilePart(platform::computerName()));
    session.recovery.setFileName(qp::recoveryFileName(session.outside.computer()));
    try {
        qp::LoadedFiles seen;
        for (qp::FileError e : qp::loadNotebook(session.notebook, env.files, env.codePage, env.programFolder(), &seen))
            showLoadError(e);
        session.outside.loaded(seen, session.notebook);
    } catch (const qp::FileFailure& failure) {
        // The program folder itself could not be found out: start with empty pages.
        showLoadError(failure.error());
    }
}

int run() {
    tk::restrictDllSearchToSystemFolder();
    if (singleInstanceGuard()) {
        tk::showNotice(nullptr,
                       "WARNING WARNING WARNING - Quillmoor Pagewick Is already running - now closing this new one "
                       "you just tried To launch.",
                       "On no!");
        return 0;
    }

    // The file system, code page, clock and program folder of the whole run, made here only.
    const platform::Win32Environment environment;
    // The notebook is big enough (40 strings and their saved copies) to keep off the stack's way.
    auto session = std::make_unique<Session>(environment.get());
    loadNotes(*session);
    // Before the main window exists, so that the question comes before it takes any input.
    offerRecovery(*session);
    // No control of the program is a rich edit, and its library takes long to load under Wine (tens of
    // milliseconds, its own libraries with it): it loads from the system folder on a thread of its own
    // once the window and page 1's text in the text area have been painted, and is released at exit,
    // after the thread.
    RichEditLibrary richEdit;
    std::jthread loading;
    const auto load = [&richEdit] {
        richEdit = RichEditLibrary::load();
        tk::setRichEditClassName(richEdit.className());
    };
    showMainWindow(*session, [&] {
        try {
            loading = std::jthread(load);
        } catch (const std::system_error&) {
            load();
        }
    });
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        return run();
    } catch (...) {
        return 0;
    }
}
