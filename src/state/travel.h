#pragma once
// Journeys between the ten cities: the handlers of the CitySpot units.
#include <cstdint>
#include <string>

#include "window.h"

// Left mouse button pressed on a city's spot; the arguments are not read.
void OnCityClick1(int x, int y, int keys);
void OnCityClick2(int x, int y, int keys);
void OnCityClick3(int x, int y, int keys);
void OnCityClick4(int x, int y, int keys);
void OnCityClick5(int x, int y, int keys);
void OnCityClick6(int x, int y, int keys);
void OnCityClick7(int x, int y, int keys);
void OnCityClick8(int x, int y, int keys);  // the start city, also called at start-up
void OnCityClick9(int x, int y, int keys);
void OnCityClick10(int x, int y, int keys);

// A new game's journey to the start city: as OnCityClick8, without the card roll.
void JourneyToStartCity();

// Moves the marker under the spot; 1 when the journey is refused (the current
// city, unless Day is 0), else 0.
int32_t PrepareTravel(Window window, Unit spot, const std::string& cityName);
