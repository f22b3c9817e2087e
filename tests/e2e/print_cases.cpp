// End-to-end cases of the Print button. They need a print path that tests/print/suite.sh sets up
// for each case (no printer, a cups-pdf queue, a queue that refuses jobs); the script also checks
// what reached the queue. Run outside it, the cases are skipped.
#include "Driver.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace e2e;

namespace {

constexpr const char* kCaption = "Attention!";
// Printing a few sheets at 300 dots per inch through Wine's spooler takes a while on a busy machine.
constexpr DWORD kPrintWait = 60000;

// Which print path suite.sh has set up for this case: "none", "pdf" or "refusing".
const char* printPath() {
    return std::getenv("QP_PRINT_PRINTER");
}

void requirePrintPath(std::string_view expected) {
    const char* path = printPath();
    REQUIRE_MESSAGE((path && expected == path), "this case runs from tests/print/suite.sh, which sets up its printer");
}

// The sample page as the text area holds it: its characters with CR LF line breaks. The file is
// UTF-8 with LF breaks.
std::string samplePageText() {
    const char* unixPath = std::getenv("QP_PRINT_SAMPLE");
    REQUIRE(unixPath);
    std::ifstream in(windowsPath(unixPath), std::ios::binary);
    REQUIRE(in);
    std::ostringstream all;
    all << in.rdbuf();
    std::string text;
    for (const char c : all.str()) {
        if (c == '\n') text += '\r';
        text += c;
    }
    return text;
}

// Clicks Print, expects one notice with `text` and no other box after it.
void printAndExpect(App& app, const std::string& text) {
    app.click(id::kPrint);
    const MessageBoxInfo box = app.waitMessageBox(kCaption, kPrintWait);
    CHECK(box.text == text);
    app.answer(box, IDOK);
    app.settle();
    app.checkNoMessageBox();
}

} // namespace

TEST_SUITE("print") {

    TEST_CASE("no printer: nothing is printed and the failure is reported" * doctest::skip(!printPath())) {
        requirePrintPath("none");
        ProgramFolder folder;
        App app(folder);
        setText(app.control(id::kTextArea), "Milk and eggs");
        // Reporting success here would tell the user a printout is on its way.
        printAndExpect(app, "Nothing was printed: no default printer is set up.");
    }

    TEST_CASE("the page reaches the default printer as laid out" * doctest::skip(!printPath())) {
        requirePrintPath("pdf");
        ProgramFolder folder;
        std::vector<std::string> pages(20);
        pages[0] = "The saved text of page 1";
        folder.write("notedata.dat", records(pages));
        App app(folder);
        HWND textArea = app.control(id::kTextArea);
        REQUIRE(getText(textArea) == pages[0]);

        // An unsaved edit: Print takes the text area as it is at the click. suite.sh compares the PDF
        // with the layout of the same sample, which may hold characters of any script.
        const std::string sample = samplePageText();
        setUnicodeText(textArea, sample);
        REQUIRE(getUnicodeText(textArea) == sample);
        const FolderSnapshot before = folder.snapshot();

        app.focus(textArea);
        mouseClick(screenPoint(app.control(id::kPrint)));
        const MessageBoxInfo box = app.waitMessageBox(kCaption, kPrintWait);
        CHECK(box.text == "Printing complete!");
        // The notice is task-modal: the main window takes no clicks while it is open.
        CHECK_FALSE(IsWindowEnabled(app.main()));
        app.answer(box, IDOK);
        app.settle();
        app.checkNoMessageBox();

        // Printing changes neither the text area nor any file.
        CHECK(getUnicodeText(textArea) == sample);
        CHECK(folder.snapshot() == before);
    }

    TEST_CASE("an empty text area: nothing to print and no job" * doctest::skip(!printPath())) {
        requirePrintPath("pdf");
        ProgramFolder folder;
        App app(folder);
        REQUIRE(getText(app.control(id::kTextArea)).empty());
        printAndExpect(app, "There is nothing to print!");
    }

    TEST_CASE("a printer that refuses the job: the failure is reported" * doctest::skip(!printPath())) {
        requirePrintPath("refusing");
        ProgramFolder folder;
        App app(folder);
        setText(app.control(id::kTextArea), "Milk and eggs");
        printAndExpect(app, "Nothing was printed: the printer reported an error.");
    }

} // TEST_SUITE
