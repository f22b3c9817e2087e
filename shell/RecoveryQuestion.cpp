// The start-up question about the recovery file, and the notices when it is not offered.
#include "RecoveryQuestion.h"

#include "Clock.h"
#include "Notices.h"
#include "Recovery.h"
#include "Session.h"

#include <string>

namespace {

// Every box here comes before the main window exists: no window to own it.
void showFailure(qp::RecoveryStep step, qp::FileError error, const std::string& name) {
    tk::showErrorNotice(nullptr, qp::recoveryFailureText(step, error, name).c_str());
}

// Renames the file to an "Unsaved_" name; a failure is reported and the file left alone.
bool keepAside(Session& s, qp::FileSystem& fs, const std::string& folder, const std::string& file, std::string& name) {
    try {
        name = qp::keepRecoveryAside(fs, folder, s.env.clock.now(), file, s.outside.computer());
        if (file == s.recovery.fileName()) s.recovery.knownAbsent();
        return true;
    } catch (const qp::FileFailure& failure) {
        showFailure(qp::RecoveryStep::Rename, failure.error(), file);
        s.recovery.leaveAlone();
        return false;
    }
}

} // namespace

void offerRecovery(Session& s) {
    std::string folder;
    try {
        folder = s.env.programFolder();
    } catch (const qp::FileFailure&) {
        s.recovery.leaveAlone(); // the load has reported it
        return;
    }
    qp::FileSystem& fs = s.env.files;
    // This computer's own recovery file; without one, the file of the name every computer used
    // before, left by this computer before it kept its own. Another computer's is never looked at:
    // that program may still run there.
    std::string file = s.recovery.fileName();
    qp::RecoveryFound found = qp::findRecovery(s.notebook, fs, s.env.codePage, folder, file);
    if (found.state == qp::RecoveryState::Absent && file != qp::kRecoveryFileName) {
        s.recovery.knownAbsent();
        file = qp::kRecoveryFileName;
        found = qp::findRecovery(s.notebook, fs, s.env.codePage, folder, file);
        if (found.state == qp::RecoveryState::Absent) return;
    }
    const bool own = file == s.recovery.fileName();
    std::string unsaved;
    switch (found.state) {
    case qp::RecoveryState::Absent: s.recovery.knownAbsent(); return;
    case qp::RecoveryState::SameAsLoaded:
        try {
            qp::removeRecovery(fs, folder, file);
            if (own) s.recovery.knownAbsent();
        } catch (const qp::FileFailure&) {
            // It holds nothing unsaved; the next change replaces it or the next save removes it.
        }
        return;
    case qp::RecoveryState::Unreadable:
        showFailure(qp::RecoveryStep::Read, found.error, file);
        if (own) s.recovery.leaveAlone();
        return;
    case qp::RecoveryState::Older:
    case qp::RecoveryState::NotWhole:
        if (keepAside(s, fs, folder, file, unsaved))
            tk::showNotice(nullptr, qp::recoveryKeptAsideNotice(found.state, unsaved, file).c_str(),
                           tk::kProgramCaption);
        return;
    case qp::RecoveryState::Offered: break;
    }
    const std::string question = qp::recoveryQuestion(found);
    const tk::Answer answer = tk::askQuestion(nullptr, question.c_str());
    if (answer == tk::Answer::Yes) {
        qp::restoreRecovery(s.notebook, found);
        if (!own) s.recovery.removeAlso(file);
        return;
    }
    if (answer == tk::Answer::None) {
        // A box that could not be shown decides nothing: the file stays for the next start.
        s.recovery.leaveAlone();
        return;
    }
    keepAside(s, fs, folder, file, unsaved);
}
