#pragma once
// Random games played through the scripted player, every save loaded back
// and compared with the game it was made from. The saves property test and
// its benchmark both play them.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "saves_fixture.h"

class RandomGameTest : public SavesTest {
 protected:
  void SetUp() override;

  // Plays `steps` random actions of the game the seed picks, then loads
  // every save not loaded yet. A fault fails with the seed and the step and
  // ends the game there.
  void Play(uint32_t seed, int steps);

 private:
  struct SavedGame {
    std::string file;
    int step;
    Snapshot game;
    Rows market, stock, cards;
    bool loaded = false;
  };

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  template <class T>
  const T& OneOf(const std::vector<T>& choices) {
    return choices[static_cast<size_t>(Uniform(0, static_cast<int>(choices.size()) - 1))];
  }

  // One action picked at random; returns what it did.
  std::string Step();
  std::string Journey();
  // A row traded through the quantity box, or by a double click (which takes
  // all it can) when no quantity is given.
  std::string Trade(const std::string& verb, Unit list, Unit button, int row, const std::string& quantity);
  std::string Buy();
  std::string Sell();
  std::string UseService();
  std::string Upgrade();
  std::string Repay();
  std::string Restart();
  std::string UseCardsFromTheTab();
  std::string UseCardsOverAMessage();
  std::string SaveAnew();
  std::string LoadAnEarlierSave();
  void LoadAndCompare(SavedGame& saved);

  // Every modal window the actions open without a planned answer.
  void AnswerAnyWindow(Player& p, const std::string& role);
  void UseSomeCards(Player& p);
  void ClosePopup();
  static std::vector<int64_t> OffTheBeatenTrack();

  std::mt19937 random_;
  std::vector<SavedGame> saves_;
  int step_ = 0;
  int journeyWeight_ = 8;
  bool hotKeyInNextMessage_ = false;
  bool everyCard_ = false;
};
