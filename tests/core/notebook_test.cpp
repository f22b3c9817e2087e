// The Notebook's totals and change detection.
#include "Notebook.h"

#include <doctest/doctest.h>

using qp::Notebook;

TEST_CASE("a new notebook has 20 empty pages with default labels") {
    Notebook nb;
    CHECK(nb.currentPage == 1);
    CHECK(nb.totalCharCount() == 0);
    CHECK(nb.pageLabel(1) == "Page 1");
    CHECK(nb.pageLabel(20) == "Page 20");
    CHECK_FALSE(nb.hasChanges());
}

TEST_CASE("any change of content counts, also one that keeps the total length") {
    Notebook nb;
    nb.pageText(3) = "milk";
    nb.markSaved();
    CHECK_FALSE(nb.hasChanges());
    nb.pageText(3) = "silk"; // overtyped one letter
    CHECK(nb.totalCharCount() == 4);
    CHECK(nb.hasChanges());
    // Putting the saved text back clears the change, so the answer comes from comparing contents
    // with those at markSaved, not from a flag that an edit sets.
    nb.pageText(3) = "milk";
    CHECK_FALSE(nb.hasChanges());
    nb.pageText(4) = "x";
    CHECK(nb.hasChanges());
}

TEST_CASE("the text area's live text is judged in place of its page without being stored") {
    Notebook nb;
    nb.pageText(3) = "milk";
    nb.markSaved();
    nb.pageText(3) = "stale"; // the page lags behind the text area
    // The passed text stands in for page 3: the page holds "stale", but "milk" equals what
    // markSaved saw, so nothing counts as changed.
    CHECK_FALSE(nb.hasChanges(3, "milk"));
    CHECK(nb.hasChanges(3, "silk"));
    CHECK(nb.hasChanges(4, "milk")); // page 3 still differs
    CHECK(nb.pageText(3) == "stale");
}
