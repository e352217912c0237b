/*
 * Encodes and decodes one line of the format data file: 16 comma-separated items, with the name,
 * the type word and eight range bounds quoted, and the two counts and four digit counts as 16-bit
 * integers. DecodeFormatLine walks the line item by item and stores each item into the
 * WorksheetFormat through TextItem or IntegerItem. It calls a line well formed only when
 * re-encoding the result gives the same bytes. A rewrite rule picks records by index or by stored
 * name, and for each one yields the record's own bytes, a renamed line, a re-encoded line or
 * nothing. SortedOrder returns a stable permutation of record indices.
 */
#include "formats/format_codec.h"

#include <algorithm>

namespace {

// Items 1, 2 and 9 to 16 are quoted texts; items 3 to 8 are integers.
bool IsTextItem(int item) { return item < 2 || item >= 8; }

// A decimal 16-bit signed integer, written plainly; anything else is refused.
bool ParseInt16(std::string_view text, std::int16_t& value) {
  // An empty item and a lone "-" are both refused.
  if (text.empty()) return false;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '-') {
    negative = true;
    i = 1;
  }
  // At most five digits are allowed, so the value stays small before the range check; "99999"
  // parses and is then refused below.
  if (i == text.size() || text.size() - i > 5) return false;
  long result = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    result = result * 10 + (text[i] - '0');
  }
  if (negative) result = -result;
  // The full int16 range is accepted, from -32768 to 32767.
  if (result < -32768 || result > 32767) return false;
  value = static_cast<std::int16_t>(result);
  return true;
}

std::string& TextItem(WorksheetFormat& format, int item) {
  if (item == 0) return format.name;
  if (item == 1) return format.problemType;
  // Items 8 and 9 are the min and max of range 1, and items 14 and 15 those of range 4, so ranges
  // are indexed from 1.
  const int number = (item - 8) / 2 + 1;
  auto& range = format.ranges[static_cast<std::size_t>(number)];
  return (item - 8) % 2 == 0 ? range.min : range.max;
}

std::int16_t& IntegerItem(WorksheetFormat& format, int item) {
  if (item == 2) return format.acrossCount;
  if (item == 3) return format.downCount;
  // Items 4 to 7 go to digits[1] to digits[4], the same indices that EncodeFormatLine writes.
  return format.digits[static_cast<std::size_t>(item - 3)];
}

}  // namespace

std::string EncodeFormatLine(const WorksheetFormat& format) {
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  std::string line = quoted(format.name) + "," + quoted(format.problemType) + "," +
                     std::to_string(format.acrossCount) + "," + std::to_string(format.downCount);
  for (int k = 1; k <= 4; ++k)
    line += "," + std::to_string(format.digits[static_cast<std::size_t>(k)]);
  for (int k = 1; k <= 4; ++k) {
    const auto& range = format.ranges[static_cast<std::size_t>(k)];
    line += "," + quoted(range.min) + "," + quoted(range.max);
  }
  return line;
}

std::size_t NameItemEnd(std::string_view line) {
  if (!line.empty() && line[0] == '"') {
    // For "\"AB\",..." the closing quote is at 3, so the result is 4. An unclosed quote makes the
    // whole line the name item.
    std::size_t close = line.find('"', 1);
    return close == std::string_view::npos ? line.size() : close + 1;
  }
  std::size_t comma = line.find(',');
  return comma == std::string_view::npos ? line.size() : comma;
}

std::string_view NameOfLine(std::string_view line) {
  const std::size_t end = NameItemEnd(line);
  if (line.empty() || line[0] != '"') return line.substr(0, end);
  // A name without its closing quote loses only the opening one; a lone "\"" gives an empty name.
  const bool closed = end >= 2 && line[end - 1] == '"';
  return line.substr(1, closed ? end - 2 : end - 1);
}

FormatRecord DecodeFormatLine(std::string_view line) {
  FormatRecord record;
  // The raw bytes are kept so that a record that is not rewritten goes back to the file unchanged.
  record.line = std::string(line);
  bool ok = true;
  std::size_t i = 0;
  int item = 0;
  for (; item < 16; ++item) {
    if (item > 0) {
      // Every item after the first must start just after a comma. A short line stops here with
      // fewer items read.
      if (i >= line.size() || line[i] != ',') {
        ok = false;
        break;
      }
      ++i;
    }
    std::string_view text;
    bool quoted = false;
    if (i < line.size() && line[i] == '"') {
      quoted = true;
      std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        // An unclosed quote: the rest of the line is this item, and the line
        // is malformed.
        text = line.substr(i + 1);
        i = line.size();
        ok = false;
      } else {
        text = line.substr(i + 1, close - i - 1);
        i = close + 1;
      }
      // The only byte allowed after a closing quote is a comma, or the end of the line.
      if (i < line.size() && line[i] != ',') {
        // Something after the closing quote: skip to the separator.
        ok = false;
        std::size_t comma = line.find(',', i);
        i = comma == std::string_view::npos ? line.size() : comma;
      }
    } else {
      // An unquoted item runs to the next comma and may be empty.
      std::size_t comma = line.find(',', i);
      std::size_t end = comma == std::string_view::npos ? line.size() : comma;
      text = line.substr(i, end - i);
      i = end;
    }
    if (IsTextItem(item)) {
      if (!quoted) ok = false;
      // The value is stored even on a malformed line, so the record keeps whatever could be read.
      TextItem(record.format, item) = std::string(text);
    } else {
      std::int16_t value = 0;
      if (quoted || !ParseInt16(text, value)) ok = false;
      // A refused integer is stored as 0.
      IntegerItem(record.format, item) = value;
    }
  }
  record.itemsRead = item;
  // Bytes left after the 16th item, such as a 17th item, also make the line malformed.
  if (item < 16 || i != line.size()) ok = false;
  // Strictly written integers only ("007" or "-0" decode but are not ours).
  record.wellFormed = ok && EncodeFormatLine(record.format) == line;
  return record;
}

std::string_view LineEndOf(const FormatRecord& record) {
  return record.lineEnd.empty() ? std::string_view("\r\n") : std::string_view(record.lineEnd);
}

bool IsRewriteTarget(const RewriteRule& rule, const FormatRecord& record, std::int32_t index) {
  // A non-negative index takes precedence. Otherwise the name is compared byte for byte,
  // untrimmed.
  return rule.recordIndex >= 0 ? index == rule.recordIndex : record.format.name == rule.name;
}

bool ApplyRewriteRule(const RewriteRule& rule, const FormatRecord& record, std::int32_t index,
                      std::string& line) {
  if (!IsRewriteTarget(rule, record, index)) {
    line = record.line;
    return true;
  }
  switch (rule.kind) {
    case RewriteRule::Kind::kDelete: return false;
    case RewriteRule::Kind::kRename:
      // Only the name item changes; the rest of the line stays as it was.
      line = "\"" + rule.newName + "\"" + record.line.substr(NameItemEnd(record.line));
      return true;
    case RewriteRule::Kind::kOverwrite: {
      WorksheetFormat replaced = rule.format;
      // The stored name is kept, and the rule's name field is not written.
      replaced.name = record.format.name;
      line = EncodeFormatLine(replaced);
      return true;
    }
  }
  return true;
}

std::vector<std::size_t> SortedOrder(const std::vector<std::string>& keys, SortKey key) {
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (key == SortKey::kName) {
    // Comparing std::string orders names by byte; the stable sort keeps equal names in stored
    // order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
  }
  auto group = [&](std::size_t i) {
    static constexpr std::string_view kTypeOrder = "ACDMS";
    // A key's group is the place of its first letter in "ACDMS". An empty key or any other letter
    // falls in group 5, so keys "Sub", "Add", "Xyz", "Mul" give the order 1, 3, 0, 2.
    std::size_t place = keys[i].empty() ? kTypeOrder.size() : kTypeOrder.find(keys[i][0]);
    return place == std::string_view::npos ? kTypeOrder.size() : place;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return group(a) < group(b); });
  return order;
}
