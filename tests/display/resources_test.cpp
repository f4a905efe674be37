// GoogleTest first: the X headers define None, which its templates use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "X11/Xlib.h"
#include "X11/Xresource.h"

namespace {

// The value XrmGetResource finds for a name and class, or "<none>".
std::string Lookup(XrmDatabase database, const char* name, const char* cls) {
  char* type = nullptr;
  XrmValue value{};
  if (!XrmGetResource(database, name, cls, &type, &value)) return "<none>";
  EXPECT_STREQ(type, "String");
  // The size counts the terminating null as well: "red" must report 4, not 3.
  EXPECT_EQ(value.size, std::string(value.addr).size() + 1);
  return value.addr;
}

// Every case asks for the same name and class, so only the database lines decide. Levels are
// compared from the left and the first level that differs settles it: a name beats a class, a
// class beats ?, and any of them beats a level skipped by *. Thus xterm*?.background wins over
// xterm*background, because ? matches vt100 where * merely skips it.
TEST(ResourceDatabase, BestEntryWinsLevelByLevel) {
  struct Case {
    const char* lines;
    const char* want;
  } cases[] = {
      {"xterm*background: red", "red"},
      {"*background: green\nxterm*background: red", "red"},
      {"xterm*Background: blue\nxterm*background: red", "red"},
      {"xterm*vt100.background: b\nxterm.vt100.background: a", "a"},
      {"xterm*background: r\nxterm*?.background: q", "q"},
      {"?.vt100.background: q\nXTerm.vt100.background: c", "c"},
      {"*VT100*Background: class\n*vt100*background: name", "name"},
      {"xterm.background: x", "<none>"},
      {"xterm*vt100: x", "<none>"},
      {"xterm.vt100.?: x", "<none>"},
      {"a.h: 1\nxterm.vt100.background: 1\nxterm.vt100.background: 2", "2"},
  };
  for (const Case& c : cases) {
    XrmDatabase database = XrmGetStringDatabase(c.lines);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(Lookup(database, "xterm.vt100.background", "XTerm.VT100.Background"), c.want) << c.lines;
    XrmDestroyDatabase(database);
  }
}

TEST(ResourceDatabase, LinesAreReadAsResourceFilesWriteThem) {
  XrmDatabase database = XrmGetStringDatabase(
      "  a.spaced  :   v  \n"
      "a.escaped: two\\nlines\\\\ \\101\n"
      "a.blank: \\  x\n"
      "a.joined: one\\\ntwo\n"
      "! a.comment: no\n"
      "#include \"elsewhere\"\n"
      "a.nocolon value\n"
      "a..b*: bad\n"
      "a.b@c: bad\n"
      "a.last: end");
  // Blanks before the name and on both sides of the colon are dropped, but those at the end of the
  // value belong to it.
  EXPECT_EQ(Lookup(database, "a.spaced", "A.Spaced"), "v  ");
  EXPECT_EQ(Lookup(database, "a.escaped", "A.Escaped"), "two\nlines\\ A");
  EXPECT_EQ(Lookup(database, "a.blank", "A.Blank"), "  x");
  EXPECT_EQ(Lookup(database, "a.joined", "A.Joined"), "onetwo");
  EXPECT_EQ(Lookup(database, "a.comment", "A.Comment"), "<none>");
  EXPECT_EQ(Lookup(database, "a.nocolon", "A.Nocolon"), "<none>");
  EXPECT_EQ(Lookup(database, "a.b", "A.B"), "<none>");
  EXPECT_EQ(Lookup(database, "a.last", "A.Last"), "end");
  // The class has one level and the name two; a lookup needs the same number in both.
  EXPECT_EQ(Lookup(database, "a.last", "A"), "<none>");
  EXPECT_EQ(Lookup(nullptr, "a.last", "A.Last"), "<none>");
  XrmDestroyDatabase(database);

  // Names of up to 100 levels are looked up; deeper ones are refused.
  database = XrmGetStringDatabase("a*?*last: deep");
  // One level to start with and 99 from the loop make exactly 100, the deepest name accepted; the
  // append after the first lookup makes it 101.
  std::string deep = "a", deepClass = "A";
  for (int level = 1; level < 100; ++level) deep += ".last", deepClass += ".Last";
  EXPECT_EQ(Lookup(database, deep.c_str(), deepClass.c_str()), "deep");
  deep += ".last", deepClass += ".Last";
  EXPECT_EQ(Lookup(database, deep.c_str(), deepClass.c_str()), "<none>");
  XrmDestroyDatabase(database);
}

TEST(ResourceDatabase, PutAndMergeReplaceEarlierValues) {
  // A null database is a valid start: the first put creates one and stores it through the pointer.
  XrmDatabase target = nullptr;
  XrmPutStringResource(&target, "app.x", "t");
  XrmPutLineResource(&target, "app.y: t");
  ASSERT_NE(target, nullptr);
  XrmDatabase source = nullptr;
  XrmPutStringResource(&source, "app.x", "s");
  XrmPutStringResource(&source, "two words", "ignored");
  // The merge consumes the source, which is why only the target is destroyed below. Its "s"
  // replaces the target's "t", while app.y, absent from the source, survives.
  XrmMergeDatabases(source, &target);
  EXPECT_EQ(Lookup(target, "app.x", "App.X"), "s");
  EXPECT_EQ(Lookup(target, "app.y", "App.Y"), "t");
  // Merging a database into itself must leave it whole instead of destroying it as a used-up
  // source.
  XrmMergeDatabases(target, &target);
  EXPECT_EQ(Lookup(target, "app.x", "App.X"), "s");
  XrmDestroyDatabase(target);
  XrmDestroyDatabase(nullptr);
  EXPECT_EQ(XrmGetFileDatabase("/nonexistent/resources"), nullptr);
}

TEST(ResourceDatabase, CommandLineOptionsBecomeResources) {
  XrmOptionDescRec table[] = {
      {const_cast<char*>("-bg"), const_cast<char*>("*background"), XrmoptionSepArg, nullptr},
      {const_cast<char*>("-rv"), const_cast<char*>("*reverseVideo"), XrmoptionNoArg, const_cast<char*>("on")},
      {const_cast<char*>("-xrm"), nullptr, XrmoptionResArg, nullptr},
      {const_cast<char*>("-fn"), const_cast<char*>(".font"), XrmoptionStickyArg, nullptr},
      {const_cast<char*>("-skip"), nullptr, XrmoptionSkipArg, nullptr},
  };
  std::vector<std::string> words = {"prog", "-bg", "red", "file", "-rv", "-xrm", "prog.title: hi",
                                    "-fnfixed", "-skip", "-rv", "-bg"};
  // These pointers refer to the buffers inside words, so words must not grow or change while argv
  // is in use.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int argc = int(words.size());
  XrmDatabase database = nullptr;
  // Six of the eleven words are consumed: -bg with red, -rv, -xrm with its line, and -fnfixed. The
  // five others move down in their order, followed by the null. -skip protects itself and the -rv
  // after it, and the last -bg stays because no value follows.
  XrmParseCommand(&database, table, 5, "prog", &argc, argv.data());
  ASSERT_EQ(argc, 5);
  EXPECT_STREQ(argv[1], "file");
  EXPECT_STREQ(argv[2], "-skip");
  EXPECT_STREQ(argv[3], "-rv");
  EXPECT_STREQ(argv[4], "-bg");
  EXPECT_EQ(argv[5], nullptr);
  EXPECT_EQ(Lookup(database, "prog.background", "Prog.Background"), "red");
  EXPECT_EQ(Lookup(database, "prog.reverseVideo", "Prog.ReverseVideo"), "on");
  EXPECT_EQ(Lookup(database, "prog.title", "Prog.Title"), "hi");
  EXPECT_EQ(Lookup(database, "prog.font", "Prog.Font"), "fixed");
  XrmDestroyDatabase(database);
}

TEST(ResourceDatabase, DisplayDefaultsComeFromItsDatabase) {
  XrmInitialize();
  Display* display = XOpenDisplay(nullptr);
  EXPECT_EQ(XResourceManagerString(display), nullptr);
  EXPECT_EQ(XGetDefault(display, "demo", "geometry"), nullptr);
  // The display takes over this database, so the test doesn't destroy it.
  XrmSetDatabase(display, XrmGetStringDatabase("demo.geometry: 10x10\nProgram.Name: any"));
  ASSERT_NE(XrmGetDatabase(display), nullptr);
  // Only the last part of the program's path is used as its name. A program without an entry of
  // its own, such as "other", still matches through the class Program.Name.
  EXPECT_STREQ(XGetDefault(display, "/usr/bin/demo", "geometry"), "10x10");
  EXPECT_STREQ(XGetDefault(display, "other", "geometry"), "any");
  EXPECT_EQ(XGetDefault(nullptr, "demo", "geometry"), nullptr);
  // The display destroys its database as it closes.
  XCloseDisplay(display);
}

TEST(ResourceQuarks, NameStringsForTheProcess) {
  const XrmQuark red = XrmStringToQuark("red");
  EXPECT_NE(red, NULLQUARK);
  EXPECT_EQ(XrmStringToQuark("red"), red);
  EXPECT_NE(XrmStringToQuark("Red"), red);
  EXPECT_STREQ(XrmQuarkToString(red), "red");
  const XrmQuark unique = XrmUniqueQuark();
  EXPECT_NE(unique, red);
  // A unique quark is a number without a string, and a number that was never handed out is
  // answered in the same way.
  EXPECT_EQ(XrmQuarkToString(unique), nullptr);
  EXPECT_EQ(XrmQuarkToString(unique + 1000), nullptr);
  EXPECT_EQ(XrmStringToQuark(nullptr), NULLQUARK);
}

}  // namespace
