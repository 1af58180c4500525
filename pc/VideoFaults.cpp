#include "pc/VideoFaults.h"

#include <charconv>

namespace beeldorama::pc {
namespace {

bool Covers(const VideoFault& fault, uint8_t unit, uint32_t cell) {
  return fault.Unit == unit && cell >= fault.First && cell <= fault.Last;
}

struct Spelling {
  std::string_view Name;
  VideoFaultKind Kind;
};
constexpr Spelling kSpellings[] = {
    {  "stuck",    VideoFaultKind::StuckBit},
    {   "chip",    VideoFaultKind::DeadChip},
    {"address", VideoFaultKind::AddressLine},
    { "follow",  VideoFaultKind::FollowsBit},
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::optional<uint32_t> Number(std::string_view text, int base) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

const char* UnitWord(const memtest::VideoRamShape& shape) {
  return shape.Kind == memtest::UnitKind::Plane ? "vlak" : shape.Kind == memtest::UnitKind::Page ? "pagina" : "eenheid";
}

std::string Hex(uint32_t value) {
  char digits[8];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, 16);
  std::string text(digits, end);
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
  return text.size() < 4 ? std::string(4 - text.size(), '0') + text : text;
}

std::optional<VideoFault> ParseOne(std::string_view item, const memtest::VideoRamShape& shape, std::string& problem) {
  const size_t colon = item.find(':');
  const std::string_view name = item.substr(0, colon);
  std::optional<VideoFaultKind> kind;
  for (const Spelling& spelling : kSpellings)
    if (spelling.Name == name) kind = spelling.Kind;
  if (!kind || colon == std::string_view::npos) {
    problem = "onbekende soort fout";
    return std::nullopt;
  }
  std::string_view rest = item.substr(colon + 1);
  std::string_view range;
  if (const size_t at = rest.find('@'); at != std::string_view::npos) {
    range = rest.substr(at + 1);
    rest = rest.substr(0, at);
  }
  std::string_view value;
  if (const size_t equals = rest.find('='); equals != std::string_view::npos) {
    value = rest.substr(equals + 1);
    rest = rest.substr(0, equals);
  }
  const size_t dot = rest.find('.');
  const std::optional<uint32_t> unit = dot == std::string_view::npos ? std::nullopt : Number(rest.substr(0, dot), 10);
  const std::optional<uint32_t> bit = dot == std::string_view::npos ? std::nullopt : Number(rest.substr(dot + 1), 10);
  const bool wantsValue = *kind != VideoFaultKind::DeadChip;
  const bool takesRange = *kind == VideoFaultKind::StuckBit || *kind == VideoFaultKind::FollowsBit;
  const std::optional<uint32_t> level = Number(value, 10);
  if (!unit || !bit || wantsValue != !value.empty() || (wantsValue && !level) || (!takesRange && !range.empty())) {
    problem = "onvolledige fout";
    return std::nullopt;
  }
  if (*unit >= shape.Units) {
    const std::string units = shape.Kind == memtest::UnitKind::Plane  ? "vlakken 0-"
                              : shape.Kind == memtest::UnitKind::Page ? "pagina's 0-"
                                                                      : "alleen ";
    problem = std::string(UnitWord(shape)) + " " + std::to_string(*unit) + " bestaat niet op een " + shape.Adapter +
              " (" + units + std::to_string(shape.Units - 1) + ")";
    return std::nullopt;
  }
  VideoFault fault{*kind, static_cast<uint8_t>(*unit), 0, 1, 0, 0, shape.UnitBytes - 1};
  if (*kind == VideoFaultKind::AddressLine) {
    uint8_t lines = 0;
    while ((1u << lines) < shape.UnitBytes) ++lines;
    if (*bit >= lines || *level > 1) {
      problem = "adreslijn A" + std::to_string(*bit) + "=" + std::to_string(*level) + " bestaat niet op een " +
                shape.Adapter + " (A0-A" + std::to_string(lines - 1) + ", 0 of 1)";
      return std::nullopt;
    }
  } else if (*bit > 7 || (*kind == VideoFaultKind::StuckBit && *level > 1) ||
             (*kind == VideoFaultKind::FollowsBit && (*level > 7 || *level == *bit))) {
    problem = "een databit is 0-7 (en volgt een ander bit), een waarde 0 of 1";
    return std::nullopt;
  }
  fault.Bit = static_cast<uint8_t>(*bit);
  if (*kind == VideoFaultKind::FollowsBit)
    fault.Leader = static_cast<uint8_t>(*level);
  else if (wantsValue)
    fault.Level = static_cast<uint8_t>(*level);
  if (!range.empty()) {
    const size_t dash = range.find('-');
    const std::optional<uint32_t> first =
        dash == std::string_view::npos ? std::nullopt : Number(range.substr(0, dash), 16);
    const std::optional<uint32_t> last =
        dash == std::string_view::npos ? std::nullopt : Number(range.substr(dash + 1), 16);
    if (!first || !last || *first > *last) {
      problem = "geen adresbereik zoals 0000-3FFF";
      return std::nullopt;
    }
    if (*last >= shape.UnitBytes) {
      problem = "adres " + Hex(*last) + " ligt buiten de " + std::to_string(shape.UnitBytes / 1024) + " KB van een " +
                UnitWord(shape) + " van de " + shape.Adapter + " (0000-" + Hex(shape.UnitBytes - 1) + ")";
      return std::nullopt;
    }
    fault.First = *first;
    fault.Last = *last;
  }
  return fault;
}

}  // namespace

uint32_t VideoFaults::Cell(uint8_t unit, uint32_t offset) const {
  for (const VideoFault& fault : faults_)
    if (fault.Kind == VideoFaultKind::AddressLine && fault.Unit == unit) {
      const uint32_t line = 1u << fault.Bit;
      offset = fault.Level != 0 ? offset | line : offset & ~line;
    }
  return offset;
}

std::optional<uint32_t> VideoFaults::Alias(uint8_t unit, uint32_t cell) const {
  for (const VideoFault& fault : faults_)
    if (fault.Kind == VideoFaultKind::AddressLine && fault.Unit == unit) return cell ^ (1u << fault.Bit);
  return std::nullopt;
}

uint8_t VideoFaults::Stored(uint8_t unit, uint32_t cell, uint8_t old, uint8_t written, uint8_t mask) const {
  uint8_t value = static_cast<uint8_t>((old & ~mask) | (written & mask));
  for (const VideoFault& fault : faults_) {
    if (!Covers(fault, unit, cell)) continue;
    const uint8_t bit = static_cast<uint8_t>(1u << fault.Bit);
    switch (fault.Kind) {
      case VideoFaultKind::StuckBit:
      case VideoFaultKind::DeadChip:
        value = static_cast<uint8_t>(fault.Level != 0 ? value | bit : value & ~bit);
        break;
      case VideoFaultKind::FollowsBit:
        value = static_cast<uint8_t>((value >> fault.Leader & 1u) != 0 ? value | bit : value & ~bit);
        break;
      case VideoFaultKind::AddressLine:
        break;
    }
  }
  return value;
}

std::optional<std::vector<VideoFault>> ParseVideoFaults(std::string_view text, const memtest::VideoRamShape& shape,
                                                        std::string& problem) {
  std::vector<VideoFault> faults;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view item = Trim(text.substr(0, comma));
    if (item.empty()) {
      problem = "een lege fout in de lijst";
      return std::nullopt;
    }
    const std::optional<VideoFault> fault = ParseOne(item, shape, problem);
    if (!fault) return std::nullopt;
    faults.push_back(*fault);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return faults;
}

}  // namespace beeldorama::pc
