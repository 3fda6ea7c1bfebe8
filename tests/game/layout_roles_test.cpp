// Game files reach windows and units by role name; a role that no layout has
// would only show as a line on stderr when the game runs into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/layouts.h"
#include "layout.h"

namespace {

struct Named {
  std::string file, window, role;  // role "" names the window itself
};

// Every window and unit handle written in the game's sources.
std::vector<Named> NamedInSources() {
  namespace fs = std::filesystem;
  const std::regex window(R"re(\bWindow\s+\w+\s*\{\s*"([^"]*)"\s*\})re");
  const std::regex unit(R"re(\bUnit\s+\w+\s*\{\s*"([^"]*)"\s*,\s*"([^"]*)"\s*\})re");
  std::vector<Named> named;
  for (const char* folder : {"state", "frame", "market", "cards", "richlist", "saves"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(BREVAST_SOURCE_DIR) / folder)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      const std::string file = entry.path().lexically_relative(BREVAST_SOURCE_DIR).string();
      for (std::sregex_iterator m(source.begin(), source.end(), window), end; m != end; ++m) {
        named.push_back({file, (*m)[1], ""});
      }
      for (std::sregex_iterator m(source.begin(), source.end(), unit), end; m != end; ++m) {
        named.push_back({file, (*m)[1], (*m)[2]});
      }
    }
  }
  return named;
}

bool HasUnit(const WindowLayout& layout, const std::string& role) {
  for (const UnitLayout& u : layout.units) {
    if (u.role == role) return true;
  }
  return false;
}

TEST(LayoutRolesTest, EveryWindowAndUnitTheGameNamesIsInItsLayout) {
  RegisterGameLayouts();
  const std::vector<Named> named = NamedInSources();
  std::set<std::string> seen, windows;
  for (const Named& n : named) {
    seen.insert(n.window + "." + n.role);
    const WindowLayout* layout = FindWindowLayout(n.window);
    if (!layout) {
      ADD_FAILURE() << n.file << " names window " << n.window << ", which has no layout";
      continue;
    }
    windows.insert(n.window);
    if (!n.role.empty()) {
      EXPECT_TRUE(HasUnit(*layout, n.role)) << n.file << " names " << n.window << "." << n.role;
    }
  }
  // The group box a unit sits in is named by role inside the layout itself.
  for (const std::string& w : windows) {
    const WindowLayout& layout = *FindWindowLayout(w);
    for (const UnitLayout& u : layout.units) {
      if (!u.parent.empty()) {
        EXPECT_TRUE(HasUnit(layout, u.parent)) << w << "." << u.role << " sits in " << u.parent;
      }
    }
    // A close request presses the closing button: it must be a unit that
    // takes a click.
    if (!layout.closingButton.empty()) {
      bool clickable = false;
      for (const UnitLayout& u : layout.units) clickable |= u.role == layout.closingButton && u.onClick;
      EXPECT_TRUE(clickable) << w << "'s closing button " << layout.closingButton;
    }
  }
  // The scan itself works: handles from headers of different folders are found.
  for (const char* known : {"MainWindow.", "MainWindow.MarketList", "SettingsWindow.SaveFileDialog", "CardWindow.CardListView",
                            "RichListWindow.RichListView", "MenuWindow.EnterGameButton"}) {
    EXPECT_TRUE(seen.count(known)) << known;
  }
}

}  // namespace
