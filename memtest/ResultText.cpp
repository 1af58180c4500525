#include "memtest/ResultText.h"

namespace beeldorama::memtest {
namespace {

enum class BitKind : uint8_t { StuckLow, StuckHigh, Follows, Erratic };

struct BitFinding {
  BitKind Kind;
  uint8_t Other;  // the bit followed
  uint32_t First, Last;
};

BitFinding Classify(const BitRecord& entry) {
  BitFinding finding{BitKind::Erratic, 0, entry.First, entry.Last};
  if (entry.ReadOne == 0) {
    finding.Kind = BitKind::StuckLow;
  } else if (entry.ReadZero == 0) {
    finding.Kind = BitKind::StuckHigh;
  } else if (entry.SameAs != 0) {
    finding.Kind = BitKind::Follows;
    while ((entry.SameAs >> finding.Other & 1u) == 0) ++finding.Other;
  }
  return finding;
}

bool SameFinding(const BitFinding& a, const BitFinding& b) {
  return a.Kind == b.Kind && a.Other == b.Other && a.First == b.First && a.Last == b.Last;
}

bool UnitSound(const UnitRecord& unit) {
  if (unit.Address != AddressFault::None) return false;
  for (const BitRecord& bit : unit.Bits)
    if (bit.Failures != 0) return false;
  return true;
}

void AddOffset(run::TextOut& out, uint32_t offset) {
  out.AddHex(static_cast<uint8_t>(offset >> 8)).AddHex(static_cast<uint8_t>(offset));
}

void AddRange(run::TextOut& out, uint32_t first, uint32_t last) {
  AddOffset(out, first);
  out.AddCharacter('-');
  AddOffset(out, last);
}

void AddUnitName(run::TextOut& out, const VideoRamShape& shape, uint8_t unit) {
  switch (shape.Kind) {
    case UnitKind::Whole:
      out.Add("Geheugen");
      return;
    case UnitKind::Plane:
      out.Add("Vlak ").AddNumber(unit);
      return;
    case UnitKind::Page:
      out.Add("Pagina ").AddNumber(unit);
      return;
  }
}

// "vlak 2, " before a bit where the memory has more than one unit.
void AddWhere(run::TextOut& out, const VideoRamShape& shape, uint8_t unit) {
  if (shape.Kind == UnitKind::Whole) return;
  out.Add(shape.Kind == UnitKind::Plane ? "vlak " : "pagina ").AddNumber(unit).Add(", ");
}

void AddBitList(run::TextOut& out, uint8_t bits) {
  if (bits == 0xFF) {
    out.Add("0-7");
    return;
  }
  bool first = true;
  for (uint8_t bit = 0; bit < 8; ++bit) {
    if ((bits >> bit & 1u) == 0) continue;
    if (!first) out.Add(", ");
    out.AddNumber(bit);
    first = false;
  }
}

uint8_t CountBits(uint8_t bits) {
  uint8_t count = 0;
  for (; bits != 0; bits = static_cast<uint8_t>(bits & (bits - 1))) ++count;
  return count;
}

void AddLine(run::TextOut& out, uint8_t line) { out.Add("A").AddNumber(line); }

void WriteAddressFault(run::TextOut& out, const VideoRamShape& shape, uint8_t unit, const UnitRecord& record) {
  AddUnitName(out, shape, unit);
  out.Add(": ");
  out.Add("adreslijn ");
  AddLine(out, static_cast<uint8_t>(record.Line));
  out.Add(" decodeert niet:\n  adressen die alleen in ");
  AddLine(out, static_cast<uint8_t>(record.Line));
  out.Add(" verschillen, zijn dezelfde cel\n");
  out.Add("  = een adreslijn van ");
  if (shape.Kind == UnitKind::Whole)
    out.Add("het geheugen");
  else
    out.Add(shape.Kind == UnitKind::Plane ? "vlak " : "pagina ").AddNumber(unit);
  out.Add(": spoor, adresbuffer of multiplexer\n");
}

void WriteBitFinding(run::TextOut& out, const VideoRamShape& shape, uint8_t unit, uint8_t bits,
                     const BitFinding& finding) {
  const bool several = CountBits(bits) > 1;
  const bool whole = finding.First == 0 && finding.Last + 1 == shape.UnitBytes;
  AddUnitName(out, shape, unit);
  out.Add(several ? ": databits " : ": databit ");
  AddBitList(out, bits);
  switch (finding.Kind) {
    case BitKind::StuckLow:
    case BitKind::StuckHigh:
      out.Add(several ? " staan vast op " : " staat vast op ").Add(finding.Kind == BitKind::StuckHigh ? "1" : "0");
      break;
    case BitKind::Follows:
      out.Add(several ? " volgen databit " : " volgt databit ").AddNumber(finding.Other);
      break;
    case BitKind::Erratic:
      out.Add(several ? " geven" : " geeft").Add(" wisselend foute waarden");
      break;
  }
  out.Add(" in ");
  AddRange(out, finding.First, finding.Last);
  out.Add(whole ? " (alles)\n" : "\n");

  out.Add("  = ");
  if (finding.Kind == BitKind::Follows) {
    out.Add("databit ");
    AddBitList(out, bits);
    out.Add(" en ").AddNumber(finding.Other).Add(" raken elkaar, of de chip van ");
    AddWhere(out, shape, unit);
    out.Add("databit ");
    AddBitList(out, bits);
    out.Add("\n");
    return;
  }
  if (bits == 0xFF && whole) {
    out.Add("het hele ");
    out.Add(shape.Kind == UnitKind::Plane ? "vlak" : shape.Kind == UnitKind::Page ? "pagina" : "geheugen");
    out.Add(" antwoordt niet: de databuffer, of alle chips ervan\n");
    return;
  }
  if (finding.Kind == BitKind::Erratic)
    out.Add("zwakke of gekoppelde cellen in ");
  else if (!whole)
    out.Add("een deel van ");
  if (several)
    out.Add("de chips van ");
  else
    out.Add(finding.Kind == BitKind::Erratic || !whole ? "de chip van " : "een geheugenchip: ");
  AddWhere(out, shape, unit);
  out.Add(several ? "databits " : "databit ");
  AddBitList(out, bits);
  out.Add(several ? " (vervang ze)\n" : " (vervang die chip)\n");
}

void WriteUnit(run::TextOut& out, const VideoRamShape& shape, uint8_t unit, const UnitRecord& record) {
  if (!record.Tested) {
    AddUnitName(out, shape, unit);
    out.Add(": niet getest (Esc)\n");
    return;
  }
  if (UnitSound(record)) {
    AddUnitName(out, shape, unit);
    out.Add(": in orde\n");
    return;
  }
  // A line that does not decode fails every bit both ways: beside it only stuck bits are faults
  // of their own.
  const bool lineAtFault = record.Address != AddressFault::None;
  if (lineAtFault) WriteAddressFault(out, shape, unit, record);
  uint8_t done = 0;
  for (uint8_t bit = 0; bit < 8; ++bit) {
    if ((done >> bit & 1u) != 0 || record.Bits[bit].Failures == 0) continue;
    const BitFinding finding = Classify(record.Bits[bit]);
    if (lineAtFault && finding.Kind != BitKind::StuckLow && finding.Kind != BitKind::StuckHigh) continue;
    uint8_t group = 0;
    for (uint8_t other = bit; other < 8; ++other)
      if (record.Bits[other].Failures != 0 && SameFinding(Classify(record.Bits[other]), finding))
        group = static_cast<uint8_t>(group | 1u << other);
    done = static_cast<uint8_t>(done | group);
    WriteBitFinding(out, shape, unit, group, finding);
  }
}

}  // namespace

Verdict JudgeRecord(const TestRecord& record) {
  bool faulty = false;
  for (uint8_t unit = 0; unit < record.Shape.Units && unit < kMaxUnits; ++unit)
    if (record.Units[unit].Tested && !UnitSound(record.Units[unit])) faulty = true;
  if (faulty) return Verdict::Faulty;
  return record.Stopped ? Verdict::Stopped : Verdict::Sound;
}

void WriteResult(const TestRecord& record, run::TextOut& out) {
  const VideoRamShape& shape = record.Shape;
  const uint32_t unitKb = shape.UnitBytes / 1024;
  out.Add("Geheugentest van de beeldkaart (").Add(shape.Adapter).Add("): ");
  out.AddNumber(unitKb * shape.Units).Add(" KB");
  if (shape.Kind != UnitKind::Whole) {
    out.Add(", ").AddNumber(shape.Units);
    out.Add(shape.Kind == UnitKind::Plane ? " vlakken" : " pagina's").Add(" van ").AddNumber(unitKb).Add(" KB");
  }
  out.Add("\n");
  for (uint8_t unit = 0; unit < shape.Units && unit < kMaxUnits; ++unit)
    WriteUnit(out, shape, unit, record.Units[unit]);
  switch (JudgeRecord(record)) {
    case Verdict::Sound:
      out.Add("Het videogeheugen is in orde.\n");
      break;
    case Verdict::Faulty:
      out.Add(record.Stopped ? "Fouten gevonden (gestopt met Esc, niet alles getest).\n" : "Fouten gevonden.\n");
      break;
    case Verdict::Stopped:
      out.Add("Gestopt met Esc: niet alles is getest.\n");
      break;
  }
}

}  // namespace beeldorama::memtest
