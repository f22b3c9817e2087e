// End-to-end cases of two computers whose program folders a real Syncthing keeps in sync: both
// run the program at once, each in a Wine prefix of its own (tests/sync/suite.sh starts the two
// drivers; see SyncPair.h). Every case checks the files on both computers.
#include "CaseHelpers.h"
#include "Checks.h"
#include "Driver.h"
#include "SyncPair.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr const char* kAppCaption = "Quillmoor Pagewick";
constexpr const char* kData = "notedata.dat";

// The notebook both computers start from.
std::vector<std::string> startTexts() {
    std::vector<std::string> texts;
    for (int page = 1; page <= 20; ++page)
        texts.push_back("page " + std::to_string(page) + " as both computers have it");
    return texts;
}

// Shows page `page` and types `text` at its end, with real keys.
void typeOnPage(App& app, int page, const std::string& text) {
    app.click(id::pageButton(page));
    checkMarked(app, page);
    HWND area = app.control(id::kTextArea);
    app.focus(area);
    key(VK_END, {VK_CONTROL});
    type(text);
}

// Ctrl+S and its notice.
void saveWithKeys(App& app) {
    app.focus(app.control(id::kTextArea));
    key('S', {VK_CONTROL});
    MessageBoxInfo notice = nextBox(app);
    CHECK(notice.caption == kAppCaption);
    CHECK(notice.text.rfind("Data has been saved!", 0) == 0);
    app.answer(notice, IDOK);
}

// Closes the program through its window: nothing differs from the files, so no question comes.
void closeWithoutQuestion(App& app) {
    app.requestClose();
    waitUntil([&] { return !app.running() || !app.messageBoxes().empty(); });
    app.checkNoMessageBox();
    CHECK(app.waitExit() == 0);
}

} // namespace

TEST_SUITE("sync") {
    TEST_CASE("A saves page 1: the saved notebook arrives in B's folder, whole") {
        SyncPeer peer;
        SyncedFolder synced(peer);
        const std::vector<std::string> start = startTexts();
        synced.share({{kData, records(start)}});
        std::vector<std::string> saved = start;
        saved[0] += " and A's line";
        if (peer.isA()) {
            App app(synced.folder());
            typeOnPage(app, 1, " and A's line");
            saveWithKeys(app);
            REQUIRE(synced.folder().read(kData) == records(saved));
            peer.signal("saved");
            peer.waitFor("arrived");
            closeWithoutQuestion(app);
        } else {
            peer.waitFor("saved");
            synced.waitArrival(kData, records(saved));
            peer.signal("arrived");
        }
        CHECK(synced.folder().read(kData) == records(saved));
    }
}
