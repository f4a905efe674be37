/*
 * Checks the theme table and the choice of a theme from the --theme option or the TAVRIN_THEME
 * variable. The table is compared with expected keys, titles and colours; SelectTheme is then run
 * inside the test process with its output streams captured, and finally the demo binary is run to
 * see which exit status a user gets. The in-process tests share the global CurrentTheme and the
 * process environment, so the fixture clears both before and after a test.
 */
#include "demo/themes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/environment.h"
#include "support/program_run.h"

namespace {

// Compared byte for byte, so spacing and order count. The same text goes to standard output when
// the list is asked for and to standard error after an unknown name.
const char kThemeList[] =
    "Available themes (--theme <name> or TAVRIN_THEME=<name>):\n"
    "  github-dark          GitHub Primer dark; most-installed VS Code color theme family. (dark)\n"
    "  one-dark             Atom One Dark blue-grey dark theme. (dark)\n"
    "  dracula              Dark purple-grey with candy-bright pink, purple, green and cyan. (dark)\n"
    "  monokai              Sublime-era olive-black with hot pink, lime and orange. (dark)\n"
    "  tokyo-night          Deep blue-black city-night palette with neon blue and violet. (dark)\n"
    "  catppuccin-mocha     Soothing pastel dark flavour of Catppuccin. (dark)\n"
    "  nord                 Arctic north-bluish polar-night and frost palette. (dark)\n"
    "  solarized-dark       CIELAB-designed low-contrast teal-on-navy classic. (dark)\n"
    "  gruvbox-dark         Warm retro-groove browns, cream, mustard and orange. (dark)\n"
    "  github-light         GitHub Primer light; familiar white and blue-grey. (light)\n"
    "  catppuccin-latte     Pastel light flavour of Catppuccin. (light)\n"
    "  solarized-light      Ink-on-cream Solarized counterpart sharing the accent set. (light)\n";

// Seven characters and the terminator fill the buffer exactly. The digits are lower case, as in
// the expected strings.
std::string Hex(const std::array<uint8_t, 3>& rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return text;
}

// The slots that the demo reads: background, text, surface, border, muted;
// then the first and last of the rest.
struct ThemeColours {
  const char* key;
  const char* title;
  const char* read;
  const char* ends;
};

// Rows are matched with ThemeTable by index, so both must keep the same order. The declared size
// rejects a surplus row at compile time; a missing one would leave null pointers that fail the key
// comparison.
const ThemeColours kColours[kThemeCount] = {
    {"github-dark", "GitHub Dark", "#0d1117 #e6edf3 #161b22 #30363d #8b949e", "#2f81f7 #f778ba"},
    {"one-dark", "One Dark", "#282c34 #abb2bf #21252b #4b5263 #828997", "#61afef #abb2bf"},
    {"dracula", "Dracula", "#282a36 #f8f8f2 #343746 #44475a #6272a4", "#bd93f9 #f8f8f2"},
    {"monokai", "Monokai", "#272822 #f8f8f2 #3e3d31 #75715e #a59f85", "#66d9ef #f8f8f2"},
    {"tokyo-night", "Tokyo Night", "#1a1b26 #c0caf5 #24283b #3b4261 #9aa5ce", "#7aa2f7 #73daca"},
    {"catppuccin-mocha", "Catppuccin Mocha", "#1e1e2e #cdd6f4 #313244 #585b70 #a6adc8", "#cba6f7 #f5c2e7"},
    {"nord", "Nord", "#2e3440 #eceff4 #3b4252 #4c566a #d8dee9", "#88c0d0 #81a1c1"},
    {"solarized-dark", "Solarized Dark", "#002b36 #93a1a1 #073642 #586e75 #839496", "#268bd2 #d33682"},
    {"gruvbox-dark", "Gruvbox Dark", "#282828 #ebdbb2 #3c3836 #665c54 #bdae93", "#83a598 #ebdbb2"},
    {"github-light", "GitHub Light", "#ffffff #1f2328 #f6f8fa #d0d7de #59636e", "#0969da #bf3989"},
    {"catppuccin-latte", "Catppuccin Latte", "#eff1f5 #4c4f69 #e6e9ef #bcc0cc #5c5f77", "#8839ef #ea76cb"},
    {"solarized-light", "Solarized Light", "#fdf6e3 #586e75 #eee8d5 #93a1a1 #657b83", "#268bd2 #d33682"},
};

TEST(ThemeTable, KeysTitlesDarknessAndColours) {
  for (int i = 0; i < kThemeCount; ++i) {
    const ThemeRecord& theme = ThemeTable[i];
    SCOPED_TRACE(theme.key);
    EXPECT_STREQ(theme.key, kColours[i].key);
    EXPECT_STREQ(theme.title, kColours[i].title);
    // The table lists its nine dark themes first, so inserting a theme moves this boundary.
    EXPECT_EQ(theme.dark, i < 9 ? 1 : 0);
    const auto& c = theme.colors;
    EXPECT_EQ(Hex(c[kThemeBackground]) + " " + Hex(c[kThemeText]) + " " + Hex(c[kThemeSurface]) + " " +
                  Hex(c[kThemeBorder]) + " " + Hex(c[kThemeMuted]),
              kColours[i].read);
    // Slots 3 and 17 are the ends of the range that the demo does not read, so a shifted or
    // shortened row shows up here.
    EXPECT_EQ(Hex(c[3]) + " " + Hex(c[17]), kColours[i].ends);
  }
}

// In-process runs of SelectTheme with both streams captured.
class SelectThemeTest : public testing::Test {
 protected:
  void SetUp() override {
    // Cleared before as well as after, since the variable may already be set in the environment
    // the tests were started from.
    CurrentTheme = nullptr;
    unsetenv("TAVRIN_THEME");
  }
  void TearDown() override {
    CurrentTheme = nullptr;
    unsetenv("TAVRIN_THEME");
  }

  // Runs SelectTheme as if the program had been started with these arguments, and leaves the
  // streams, the chosen record and the kept arguments in the fixture for the test to compare.
  int Select(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "marlisk-demo");
    std::vector<const char*> argv;
    // The pointers refer to the strings in arguments, so the program name has to be inserted
    // before this loop; a later insertion could move the strings. No null pointer is added at the
    // end, so the count is the only limit.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    // One slot per argument is enough, because SelectTheme only removes entries from the list in
    // these cases.
    std::vector<const char*> kept(argv.size(), "unset");
    int count = -1;
    // Starts at a real record so that a null result proves SelectTheme wrote it.
    const ThemeRecord* theme = &ThemeTable[0];
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int result = SelectTheme(int(argv.size()), argv.data(), &count, kept.data(), &theme);
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    chosen = theme;
    // Copied into strings because the kept pointers may refer to the local arguments, which are
    // gone after the return.
    keptArgs.assign(kept.begin(), kept.begin() + count);
    return result;
  }

  std::string out, err;
  const ThemeRecord* chosen = nullptr;
  std::vector<std::string> keptArgs;
};

// The result is 0 to go on, with or without a theme, 1 when the list was printed and 2 for an
// unknown name.
struct SelectCase {
  const char* label;
  std::vector<std::string> arguments;
  const char* environment;  // null: TAVRIN_THEME unset
  int result;
  const char* theme;  // null: none chosen
  const char* out;
  std::string err;
  std::vector<std::string> kept;
};

// Has to stay above kCases: both are built at start-up in the order written, and the table copies
// this string.
const std::string kUnknownNord = std::string("error: unknown theme 'Nord'\n") + kThemeList;

// A --theme that comes last or stands before an argument starting with two hyphens asks for the
// list, while -nord is taken as a name. A later name cancels the list request, and a list request
// ignores the environment. The two empty names differ: --theme= is an unknown theme, but a
// separate empty argument means no theme and still overrides the variable. --themes is not the
// option and is kept.
const SelectCase kCases[] = {
    {"nothing", {}, nullptr, 0, nullptr, "", "", {"marlisk-demo"}},
    {"environment only", {}, "nord", 0, "nord", "", "", {"marlisk-demo"}},
    {"empty environment", {}, "", 0, nullptr, "", "", {"marlisk-demo"}},
    {"unknown environment", {}, "Nord", 2, nullptr, "", kUnknownNord, {"marlisk-demo"}},
    {"separate name", {"--theme", "nord"}, nullptr, 0, "nord", "", "", {"marlisk-demo"}},
    {"attached name", {"--theme=nord"}, nullptr, 0, "nord", "", "", {"marlisk-demo"}},
    {"argument beats environment", {"--theme=dracula"}, "nord", 0, "dracula", "", "", {"marlisk-demo"}},
    {"list when last", {"--theme"}, nullptr, 1, nullptr, kThemeList, "", {"marlisk-demo"}},
    {"list before an option", {"--theme", "--shot", "out.ppm"}, nullptr, 1, nullptr, kThemeList, "",
     {"marlisk-demo", "--shot", "out.ppm"}},
    {"list suppressed by a later name", {"--theme", "--theme=nord"}, nullptr, 0, "nord", "", "",
     {"marlisk-demo"}},
    {"list request ignores environment", {"--theme"}, "nord", 1, nullptr, kThemeList, "", {"marlisk-demo"}},
    {"empty attached name", {"--theme="}, nullptr, 2, nullptr, "",
     std::string("error: unknown theme ''\n") + kThemeList, {"marlisk-demo"}},
    {"empty separate name", {"--theme", ""}, "nord", 0, nullptr, "", "", {"marlisk-demo"}},
    {"case matters", {"--theme", "Nord"}, nullptr, 2, nullptr, "", kUnknownNord, {"marlisk-demo"}},
    {"single hyphen is a name", {"--theme", "-nord"}, nullptr, 2, nullptr, "",
     std::string("error: unknown theme '-nord'\n") + kThemeList, {"marlisk-demo"}},
    {"later option wins", {"--theme=dracula", "--theme", "monokai"}, nullptr, 0, "monokai", "", "",
     {"marlisk-demo"}},
    {"other arguments kept in order", {"-v", "--theme", "nord", "--shot", "x.ppm", "--themes"}, nullptr, 0,
     "nord", "", "", {"marlisk-demo", "-v", "--shot", "x.ppm", "--themes"}},
    {"last table entry", {"--theme=solarized-light"}, nullptr, 0, "solarized-light", "", "", {"marlisk-demo"}},
};

TEST_F(SelectThemeTest, OptionForms) {
  for (const SelectCase& c : kCases) {
    SCOPED_TRACE(c.label);
    // An earlier case may have chosen a theme, which would hide a case that wrongly leaves the
    // global alone.
    CurrentTheme = nullptr;
    if (c.environment)
      setenv("TAVRIN_THEME", c.environment, 1);
    else
      unsetenv("TAVRIN_THEME");
    EXPECT_EQ(Select(c.arguments), c.result);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(keptArgs, c.kept);
    if (c.theme) {
      // Stops here on null, because the next line reads through the pointer.
      ASSERT_NE(chosen, nullptr);
      EXPECT_STREQ(chosen->key, c.theme);
      // The output pointer and the global must name the same record, since the painting code reads
      // only the global.
      EXPECT_EQ(CurrentTheme, chosen);
    } else {
      EXPECT_EQ(chosen, nullptr);
      EXPECT_EQ(CurrentTheme, nullptr);
    }
  }
}

TEST_F(SelectThemeTest, EveryKeySelectsItsRecord) {
  for (const ThemeRecord& theme : ThemeTable) {
    EXPECT_EQ(Select({std::string("--theme=") + theme.key}), 0);
    // Compares addresses, so the choice has to be the table's own record and not a copy.
    EXPECT_EQ(chosen, &theme);
  }
}

// The three outputs are optional: with nulls the choice still reaches CurrentTheme.
TEST_F(SelectThemeTest, NullOutputsAndMissingArguments) {
  const char* argv[] = {"marlisk-demo", "--theme=nord"};
  EXPECT_EQ(SelectTheme(2, argv, nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(CurrentTheme->key, "nord");
  const char* kept[1] = {"unset"};
  int count = -1;
  // With no arguments at all the kept list still gets one entry, a null program name, so a caller
  // must provide room for one even when the count is 0.
  EXPECT_EQ(SelectTheme(0, nullptr, &count, kept, nullptr), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(kept[0], nullptr);
}

// The demo without TAVRIN_THEME, given one NAME=value (or nothing) and the
// arguments separated by spaces.
testsupport::ProgramResult RunDemo(const std::string& environment, const std::string& arguments) {
  // The removal comes first, so a TAVRIN_THEME passed in by the case is added after it and takes
  // effect.
  std::vector<testsupport::EnvironmentChange> changes{{"TAVRIN_THEME", std::nullopt}};
  // Splits at the first equals sign, so the value may contain more of them. Text without one adds
  // no variable.
  const size_t equals = environment.find('=');
  if (equals != std::string::npos) changes.push_back({environment.substr(0, equals), environment.substr(equals + 1)});
  std::vector<std::string> args;
  std::istringstream words(arguments);
  // Splitting at white space means that an empty argument, or one with a space in it, cannot be
  // passed this way.
  for (std::string word; words >> word;) args.push_back(word);
  return testsupport::RunProgram(MARLISK_DEMO_BINARY, args, changes);
}

struct DemoCase {
  const char* environment;
  const char* arguments;
  int status;
  std::string out, err;
};

// The binary turns SelectTheme's result 1 into exit status 0, since printing the requested list is
// a success, and passes 2 on for an unknown name. The second case expects nothing but the list
// although --shot follows.
TEST(DemoThemeOptions, ListErrorsAndExitStatusOfTheBinary) {
  const DemoCase cases[] = {
      {"", "--theme", 0, kThemeList, ""},
      {"TAVRIN_THEME=nord", "--theme --shot x.ppm", 0, kThemeList, ""},
      {"", "--theme=Nord", 2, "", kUnknownNord},
      {"TAVRIN_THEME=Nord", "", 2, "", kUnknownNord},
      {"", "--theme=", 2, "", std::string("error: unknown theme ''\n") + kThemeList},
  };
  for (const DemoCase& c : cases) {
    SCOPED_TRACE(std::string(c.environment) + " " + c.arguments);
    testsupport::ProgramResult result = RunDemo(c.environment, c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

}  // namespace
