// The program's whole document: 20 page texts, 20 labels, the page on show and the saved total.
#pragma once

#include "Constants.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace qp {

class Notebook {
public:
    Notebook();

    // Pages are numbered 1..kPageCount.
    std::string& pageText(int page) { return m_text[index(page)]; }
    const std::string& pageText(int page) const { return m_text[index(page)]; }
    std::string& pageLabel(int page) { return m_label[index(page)]; }
    const std::string& pageLabel(int page) const { return m_label[index(page)]; }

    int currentPage = 1;

    // True when "notedata.dat" may hold more than the pages do: the start-up did not read it whole,
    // or what it read would not be written back as the same bytes. The next save keeps the file
    // as it was under an "Unread_" name before it writes anything.
    bool dataFileUnread = false;

    // The characters of all pages as the text area counts them (UTF-16 units).
    std::int32_t totalCharCount() const;

    // True when any page text differs from what was last loaded or saved. This comparison of the
    // texts is the one record of unsaved work; no character count is kept beside it, since a change
    // that keeps the total length (overtyping one letter) must count too.
    bool hasChanges() const;
    // The same for the notebook with `text` in place of page `page`'s own: the text area's live
    // text can be judged without storing it into the page.
    bool hasChanges(int page, std::string_view text) const;

    // Records the current page texts as the ones on disk (after a load or a successful save).
    void markSaved();
    // Page `page`'s text as on disk (last loaded, saved or merged), and its replacement when a
    // merge reads another computer's text of it.
    const std::string& savedText(int page) const { return m_savedText[index(page)]; }
    void markSaved(int page, std::string text) { m_savedText[index(page)] = std::move(text); }
    // The same, handing the text it replaces back in `text`, whose room the caller may reuse.
    void exchangeSaved(int page, std::string& text) { m_savedText[index(page)].swap(text); }

private:
    static std::size_t index(int page) { return static_cast<std::size_t>(page - 1); }

    std::array<std::string, kPageCount> m_text;
    std::array<std::string, kPageCount> m_label;
    std::array<std::string, kPageCount> m_savedText;
};

} // namespace qp
