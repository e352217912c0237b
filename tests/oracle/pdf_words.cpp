/*
 * Loads a PDF with poppler and lists, page by page, the UTF-8 text of each text box poppler finds
 * together with the box's four edges. A file that cannot be loaded, or is locked, gives no pages
 * at all.
 */
#include "pdf_words.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <memory>

std::vector<PageWords> ReadPdfWords(const std::string& path) {
  std::vector<PageWords> pages;
  const std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
  if (!doc || doc->is_locked()) return pages;
  for (int i = 0; i < doc->pages(); ++i) {
    const std::unique_ptr<poppler::page> page(doc->create_page(i));
    PageWords words;
    // A page that poppler cannot create still gets an empty entry, so the index into the result
    // stays the page's index in the document.
    if (page) {
      for (const poppler::text_box& box : page->text_list()) {
        const poppler::byte_array utf8 = box.text().to_utf8();
        const poppler::rectf r = box.bbox();
        words.push_back(
            {std::string(utf8.begin(), utf8.end()), r.left(), r.top(), r.right(), r.bottom()});
      }
    }
    pages.push_back(std::move(words));
  }
  return pages;
}
