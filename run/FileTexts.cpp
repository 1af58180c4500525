#include "run/FileTexts.h"

namespace beeldorama::run {
namespace {

struct ProblemText {
  FileProblem Problem;
  const char* Text;
};

// clang-format off
constexpr ProblemText kProblemTexts[] = {
    {FileProblem::DiskFull,       "de schijf is vol"},
    {FileProblem::WriteProtected, "de schijf is beveiligd tegen schrijven"},
    {FileProblem::NoAccess,       "geen toegang"},
    {FileProblem::FolderMissing,  "de map bestaat niet"},
    {FileProblem::FileMissing,    "het bestand bestaat niet"},
    {FileProblem::NameTaken,      "er staat al een bestand met die naam"},
    {FileProblem::TooManyOpen,    "te veel open bestanden"},
    {FileProblem::NotReady,       "het station is niet klaar"},
    {FileProblem::RootFolderFull, "de hoofdmap is vol"},
    {FileProblem::NameNot83,      "de naam past niet in 8.3"},
    {FileProblem::DiskFault,      "de schijf geeft een fout"},
    {FileProblem::NotFat12,       "geen FAT12-diskette"},
};
// clang-format on

}  // namespace

const char* FileProblemText(FileProblem problem) {
  for (const ProblemText& entry : kProblemTexts)
    if (entry.Problem == problem) return entry.Text;
  return "";
}

}  // namespace beeldorama::run
