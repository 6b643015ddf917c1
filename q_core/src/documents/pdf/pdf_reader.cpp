#include "documents/pdf/pdf_reader.h"

#include <string>
#include <string_view>
#include <vector>

#include "documents/pdf/pdf_content.h"
#include "documents/pdf/pdf_dictionary.h"
#include "documents/pdf/pdf_fonts.h"
#include "documents/pdf/pdf_object_streams.h"
#include "documents/pdf/pdf_objects.h"
#include "documents/pdf/pdf_pages.h"
#include "documents/pdf/pdf_streams.h"
#include "documents/pdf/pdf_syntax.h"
#include "text/trim.h"
#include "platform/checked_math.h"
#include "text/utf8.h"

namespace quillet {

namespace {

using namespace pdf;

constexpr std::size_t kMaxPageContent = 8 * 1024 * 1024;
constexpr std::uint32_t kMinReadablePercent = 80;

std::vector<std::uint32_t> content_objects(const std::string& page) {
  auto numbers = array_references(page, "/Contents");
  if (numbers.empty()) {
    if (const auto one = number_after_key(page, "/Contents")) numbers.push_back(*one);
  }
  return numbers;
}

// The page's content streams joined, each followed by a line feed.
Result<std::string> joined_content(const PdfObjects& objects, const std::vector<std::uint32_t>& parts,
                                   std::uint32_t page, ReadBudget& budget) {
  for (const std::uint32_t n : parts) {
    const PdfObject* object = find_object(objects, n);
    if (!object) continue;
    // One large dictionary named over and over is searched each time.
    if (auto late = budget.check_time(); !late) return fail(late.error());
    for (const std::string_view filter : kUnsupportedFilters) {
      if (object->dictionary.find(filter) != std::string::npos)
        return fail(page_refused(page, "its text is packed with " + std::string(filter) +
                                           ", which this reader does not unpack"));
    }
  }
  std::string joined;
  for (const std::uint32_t n : parts) {
    const PdfObject* object = find_object(objects, n);
    if (!object || !object->stream) continue;
    // A damaged stream named over and over unpacks each time and adds nothing.
    if (auto late = budget.check_time(); !late) return fail(late.error());
    auto data = decode_stream(object->dictionary, *object->stream, n, StreamKind::pageContent, budget);
    if (!data) return fail(data.error());
    if (!*data) continue;
    if (joined.size() + (*data)->size() > kMaxPageContent) {
      return fail(document_refused(refusal::TextTooLarge{8},
                                   "page " + std::to_string(page) +
                                       " names more than 8 MiB of content, and no page of a "
                                       "document holds that"));
    }
    joined += **data;
    joined.push_back('\n');
  }
  return joined;
}

struct PageText {
  std::string text;  // the text lines joined by single spaces
  std::uint64_t unreadable = 0;
};

PageText page_text(const std::vector<PageLine>& items) {
  PageText page;
  for (const auto& item : items) {
    if (const auto* line = std::get_if<std::string>(&item)) {
      if (!page.text.empty()) page.text.push_back(' ');
      page.text += *line;
    } else {
      page.unreadable = saturating_add(page.unreadable, std::get<std::uint64_t>(item));
    }
  }
  return page;
}

std::uint32_t readable_percent(const PageText& page) {
  std::uint64_t chars = 0;
  std::uint64_t bad = 0;
  for (std::size_t i = 0; i < page.text.size();) {
    const DecodedChar d = decode_at(page.text, i);
    if (d.length == 0) break;
    ++chars;
    if (is_unreadable_char(d.cp)) ++bad;
    i += d.length;
  }
  const std::uint64_t total = saturating_add(page.unreadable, chars);
  if (total == 0) return 100;
  const std::uint64_t lost = saturating_add(bad, page.unreadable);
  if (lost >= total) return 0;
  return static_cast<std::uint32_t>(static_cast<unsigned __int128>(total - lost) * 100 / total);
}

class PdfTextReader {
public:
  PdfTextReader(const PdfObjects& objects, ReadBudget& budget) : objects_(objects), budget_(budget) {}

  Result<void> read_page(std::uint32_t number, std::uint32_t page);
  std::uint32_t pages_taken() const { return taken_; }
  DocumentSink& sink() { return sink_; }

private:
  Result<void> take_page(const std::vector<PageLine>& items, std::uint32_t page);

  const PdfObjects& objects_;
  ReadBudget& budget_;
  ResourceCache cache_;
  DocumentSink sink_;
  std::uint32_t taken_ = 0;
  std::optional<std::uint32_t> lowest_percent_;
};

Result<void> PdfTextReader::read_page(std::uint32_t number, std::uint32_t page) {
  if (auto late = budget_.check_time(); !late) return late;
  if (taken_ > 0) sink_.append_text("\f");
  const PdfObject* object = find_object(objects_, number);
  if (!object) return {};
  const DictionaryText dictionary(object->dictionary, number);
  auto fonts = load_pdf_font(objects_, dictionary, budget_, cache_);
  if (!fonts) return fail(fonts.error());
  if (auto refused = unreadable_fonts(**fonts, page)) return fail(std::move(*refused));
  auto content = joined_content(objects_, content_objects(object->dictionary), page, budget_);
  if (!content) return fail(content.error());
  ContentState state{objects_, budget_, cache_, {}, {}, 0, 0, page, 0};
  if (auto done = run_content_stream(state, dictionary, *content, **fonts, 0); !done) return done;
  return take_page(state.lines, page);
}

Result<void> PdfTextReader::take_page(const std::vector<PageLine>& items, std::uint32_t page) {
  const PageText text = page_text(items);
  if (text.unreadable == 0 && trim_white_space(text.text).empty()) return {};
  const std::uint32_t percent = readable_percent(text);
  lowest_percent_ = std::min(lowest_percent_.value_or(percent), percent);
  sink_.set_readable_percent(*lowest_percent_);
  if (percent < kMinReadablePercent) {
    return fail(document_refused(
        refusal::UnsupportedEncoding{page, percent},
        "only " + std::to_string(percent) + "% of page " + std::to_string(page) +
            " decoded into characters, so this page's fonts are not ones this build reads "
            "faithfully. The whole document is refused, because a name we cannot see is a name "
            "we cannot protect \u2014 open it and save it as text, or paste the text in instead"));
  }
  ++taken_;
  std::uint32_t paragraph = 0;
  for (const auto& item : items) {
    ++paragraph;
    const auto* line = std::get_if<std::string>(&item);
    if (!line) continue;
    if (auto pushed = sink_.push_text_run(*line, page, paragraph); !pushed) return pushed;
    sink_.append_text("\n");
  }
  return {};
}

}  // namespace

Result<ReadDocument> read_pdf_text(std::span<const std::byte> file, ReadBudget& budget) {
  const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
  if (auto header = check_pdf_header(bytes); !header) return fail(header.error());
  auto objects = scan_pdf_objects(bytes, budget);
  if (!objects) return fail(objects.error());
  if (objects->empty())
    return fail(document_refused(refusal::MalformedDocument{}, "no objects could be read out of this PDF"));
  if (auto packed = read_object_streams(*objects, budget); !packed) return fail(packed.error());
  if (pdf_is_encrypted(bytes, *objects)) {
    return fail(document_refused(refusal::EncryptedPdf{},
                                 "this PDF is encrypted; it needs its password before anything can be read"));
  }
  auto pages = list_pdf_pages(*objects, budget);
  if (!pages) return fail(pages.error());
  if (pages->empty()) return fail(document_refused(refusal::MalformedDocument{}, "this PDF lists no pages"));
  const std::uint32_t count = saturated_count(pages->size());
  if (pages->size() > kPageLimit) return fail(too_many_pages(count));
  PdfTextReader reader(*objects, budget);
  for (std::uint32_t p = 1; p <= count; ++p) {
    if (auto done = reader.read_page((*pages)[p - 1], p); !done) return fail(done.error());
  }
  if (reader.pages_taken() == 0) {
    return fail(document_refused(refusal::ScannedPdfNoTextLayer{count},
                                 "all " + std::to_string(count) +
                                     " pages are images with no text layer \u2014 this looks like "
                                     "a scan, and we will not send it anywhere to be read"));
  }
  return finish_document(std::move(reader.sink()));
}

}  // namespace quillet
