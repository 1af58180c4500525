#include "app/InstructionsScreen.h"

#include "app/Bars.h"
#include "app/Keys.h"
#include "app/RefusalBeep.h"

namespace beeldorama {
namespace {

struct TextLine {
  int16_t Row;
  TextView Text;
};

// JA and nee are quoted with a grave accent and an apostrophe, as typewriters did.
constexpr TextLine kInstructions[] = {
    { 4,                                                       "INSTRUKTIES.........."},
    { 7,      "Met dit programma kunt U testen in welke video-modes Uw systeem werkt."},
    { 9,     "Het programma probeert een aantal instellingen uit, en geeft vervolgens"},
    {10,        "op het scherm een lijst met video-modes, gevolgd door `JA' of `nee'."},
    {11,            "Alle video-modes, die met `JA' zijn aangeduid, kunt U gebruiken."},
    {13,    "U kunt een testscherm in de diverse bruikbare video-modes oproepen, door"},
    {14,                                       "het bijbehorende cijfer in te tikken."},
    {15,      "Nadat het testscherm getoond is, kan door een willekeurige toets in te"},
    {16,                            "drukken worden teruggegaan naar het hoofdscherm."},
    {18, "U kunt dit programma verlaten door in het hoofdscherm op ESCAPE te drukken."},
};

}  // namespace

void InstructionsScreen(ProgramState& state) {
  Platform& platform = state.Platform;
  DisplayService& display = platform.Display;
  display.SetScreenMode(0);
  display.SetTextColours(7, 0);
  display.ClearScreen();
  DrawBars(platform, "[Esc] Terug naar programma");

  display.SetTextColours(15, 0);
  for (const TextLine& line : kInstructions) {
    display.PlaceCursor(line.Row, 3);
    display.WriteText(line.Text);
  }
  state.Selection = -1;

  for (;;) {
    const PendingKey key = platform.Keyboard.ReadPendingKey();
    if (key == kEscKey) return;
    if (!key.Empty()) RefusalBeep(platform);
  }
}

}  // namespace beeldorama
