// What the comparison says, for a person: a short Dutch summary a line a screen, and a report as
// one HTML file that any browser shows offline (every screen side by side, what differs marked,
// enlarged).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/verdict/RecordedRun.h"
#include "host/verdict/RunComparison.h"

namespace beeldorama::host {

struct JudgedRun {
  std::filesystem::path Folder;
  std::string Problem;  // one line when the folder is not a run, or cannot be replayed
  std::string Adapter;  // the reference's
  std::optional<RecordedRun> Real, Reference;
  RunJudgement Judgement;
};

// "001 gelijk", "004 1.234 punten anders ...", then the beeps, then what it means.
std::vector<std::string> SummaryLines(const JudgedRun& run);

std::string HtmlReport(const std::vector<JudgedRun>& runs);

}  // namespace beeldorama::host
