#include "state/travel.h"

#include "cards/card_draw.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "state/day_step.h"
#include "state/game_state.h"
#include "text.h"

int32_t PrepareTravel(Window, Unit spot, const std::string& cityName) {
  double left = static_cast<double>(ReadNumberProperty(spot, PropLeft));
  double top = static_cast<double>(ReadNumberProperty(spot, PropTop));
  double height = static_cast<double>(ReadNumberProperty(spot, PropHeight));
  // Moved before the test: a refused journey still shows the marker there.
  MoveUnit(PlayerMarker, TruncateToInt32(left - 5), TruncateToInt32(top + height));
  if (cityName == CurrentCity && Day != 0) {
    ShowMessage("您不能原地踏步，无法继续！");
    return 1;
  }
  return 0;
}

namespace {

// False when the journey was refused.
bool Journey(Unit spot, Unit nameLabel) {
  std::string name = ReadTextProperty(nameLabel, PropCaption);
  if (PrepareTravel(MainWindow, spot, name) != 0) return false;
  CurrentCity = name;
  AdvanceDay();
  return true;
}

void Travel(Unit spot, Unit nameLabel, int32_t cityNumber) {
  // Also after a game ended inside the day step: the roll then belongs to the new game.
  if (Journey(spot, nameLabel)) RollCardDraw(cityNumber);
}

}  // namespace

void OnCityClick1(int, int, int) { Travel(CitySpot1, CityNameLabel1, 1); }
void OnCityClick2(int, int, int) { Travel(CitySpot2, CityNameLabel2, 2); }
void OnCityClick3(int, int, int) { Travel(CitySpot3, CityNameLabel3, 3); }
void OnCityClick4(int, int, int) { Travel(CitySpot4, CityNameLabel4, 4); }
void OnCityClick5(int, int, int) { Travel(CitySpot5, CityNameLabel5, 5); }
void OnCityClick6(int, int, int) { Travel(CitySpot6, CityNameLabel6, 6); }
void OnCityClick7(int, int, int) { Travel(CitySpot7, CityNameLabel7, 7); }
void OnCityClick8(int, int, int) { Travel(CitySpot8, CityNameLabel8, 8); }
void OnCityClick9(int, int, int) { Travel(CitySpot9, CityNameLabel9, 9); }
void OnCityClick10(int, int, int) { Travel(CitySpot10, CityNameLabel10, 10); }

// A new game empties the cards after this journey: a card drawn on it would be
// shown and then taken away.
void JourneyToStartCity() { Journey(CitySpot8, CityNameLabel8); }
