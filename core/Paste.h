// A paste into the text area: what of the pasted text goes in at the page's limit, and what the
// user is told about it; the texts about characters a save had to mend.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qp {

struct PasteFit {
    std::u16string text;       // what goes into the text area
    std::size_t leftOut = 0;   // units of the pasted text that did not fit (as the text area counts)
    bool halvesMended = false; // half a surrogate pair standing alone became U+FFFD
};

// The pasted text (UTF-16, as the clipboard gives it) for a text area with room for `room` more
// units. Half a surrogate pair that stands alone becomes U+FFFD, since no file can keep it (a kept
// byte, U+DC80..U+DCFF, stays: it is the program's own, copied from a page); the text is cut to the
// room, and a pair that does not fit whole is left out whole.
PasteFit fitPaste(std::u16string_view pasted, std::size_t room);

// The notice after a paste that was cut or mended, or empty when it went in as it came.
std::string pasteNotice(const PasteFit& fit, int limit);

// The notice after makeSavable changed `pages` (in order, not empty).
std::string mendedPagesNotice(const std::vector<int>& pages);

// "Page 3", "Pages 3 and 6", "Pages 1, 2 and 3".
std::string pageListText(const std::vector<int>& pages);

} // namespace qp
