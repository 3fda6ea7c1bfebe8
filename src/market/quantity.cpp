/*
 * Each step plays a sound and writes the box's number plus or minus one back as text. It then
 * reads the text again to test for the wrap value.
 */
#include "frame/main_units.h"
#include "market/lists.h"
#include "sound.h"
#include "text.h"

namespace {

// The wrap compares texts, so only an exact "5001" or "-1" wraps.
void Step(double step, const char* wrapText, const char* replacement) {
  PlayMp3(1, "snd\\s02.mp3");
  WriteProperty(QuantityBox, PropContent, ToText(ToNumber(ReadTextProperty(QuantityBox, PropContent)) + step));
  if (ReadTextProperty(QuantityBox, PropContent) == wrapText) {
    WriteProperty(QuantityBox, PropContent, std::string(replacement));
  }
}

}  // namespace

void QuantityUp() { Step(1, "5001", "1"); }
void QuantityDown() { Step(-1, "-1", "5000"); }
