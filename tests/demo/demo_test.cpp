/*
 * Tests the demo in two ways. The process tests run the built program with --shot, read the PPM it
 * writes and compare single pixels, or boxes where text is expected, with the theme's colours. The
 * in-process tests start a DemoSession on a headless screen, send keys or a close message, let the
 * demo handle the queued events and compare the screen with the bytes --shot would give. Both
 * share the layout of a 760 by 560 picture. CurrentTheme and the windowing state are global to the
 * process, so they are reset around the tests that use them.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo/entry.h"
#include "demo/main_loop.h"
#include "demo/preview_widget_layout.h"
#include "demo/screenshot.h"
#include "demo/themes.h"
#include "tavrin/colors.h"
#include "display/x_window_fixture.h"
#include "support/program_run.h"

namespace {

// The header "P6\n760 560\n255\n" is 3 + 8 + 4 = 15 bytes, and three bytes for each pixel follow
// it.
constexpr size_t kHeaderBytes = 15, kBodyBytes = 760 * 560 * 3;

// Runs marlisk-demo with the arguments and the extra environment, with no
// DISPLAY and no TAVRIN_THEME; what it printed on standard output goes to
// `output` when one is named. The exit status.
int RunDemoProcess(const std::vector<std::string>& args,
                   const std::vector<testsupport::EnvironmentChange>& environment = {},
                   const std::string& output = "") {
  std::vector<testsupport::EnvironmentChange> changes{{"DISPLAY", std::nullopt}, {"TAVRIN_THEME", std::nullopt}};
  changes.insert(changes.end(), environment.begin(), environment.end());
  const testsupport::ProgramResult result = testsupport::RunProgram(MARLISK_DEMO_BINARY, args, changes);
  if (!output.empty()) std::ofstream(output, std::ios::binary) << result.out;
  return result.status;
}

// A file that cannot be opened gives an empty vector, so the callers' size checks fail before a
// pixel is indexed.
std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Rows run from the top without padding: pixel (28, 58) starts at 15 + (58 * 760 + 28) * 3 =
// 132339. There is no bounds check, so the caller must have checked the size of the shot first.
uint32_t ShotPixel(const std::vector<unsigned char>& shot, int x, int y) {
  const unsigned char* p = &shot[kHeaderBytes + (size_t(y) * 760 + x) * 3];
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// Packs a theme colour in the same 0xRRGGBB form that ShotPixel returns, so the two compare
// directly.
uint32_t Hex(const std::array<uint8_t, 3>& c) { return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]; }

// Some pixel of the box within `slack` of `colour` in every channel (text
// is anti-aliased, so only its darkest pixels reach the colour itself).
bool BoxHolds(const std::vector<unsigned char>& shot, int x0, int y0, int x1, int y1, uint32_t colour, int slack) {
  // The right and bottom edges are excluded. With colour 0x141414 and slack 24, a pixel passes if
  // every channel is at most 20 + 24 = 44.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = ShotPixel(shot, x, y);
      bool close = true;
      for (int shift : {0, 8, 16})
        close = close && std::abs(int((p >> shift) & 255) - int((colour >> shift) & 255)) <= slack;
      if (close) return true;
    }
  return false;
}

// The process id keeps test processes that run at the same time from writing to each other's
// files.
std::string ShotPath(const std::string& name) { return testing::TempDir() + std::to_string(getpid()) + "_demo_shot_" + name + ".ppm"; }

TEST(DemoProcess, ShotWithoutThemeIsWhiteAroundThePlaceholder) {
  const std::string path = ShotPath("plain");
  ASSERT_EQ(RunDemoProcess({"--shot", path}), 0);
  const std::vector<unsigned char> shot = ReadBytes(path);
  ASSERT_EQ(shot.size(), kHeaderBytes + kBodyBytes);
  EXPECT_EQ(std::string(shot.begin(), shot.begin() + kHeaderBytes), "P6\n760 560\n255\n");
  EXPECT_EQ(ShotPixel(shot, 0, 0), 0xFFFFFFu);
  // These are the bytes 148, 108, 212, the same that the placeholder tests expect at the picture's
  // first pixel.
  EXPECT_EQ(ShotPixel(shot, 28, 58), 0x946CD4u);
  EXPECT_EQ(ShotPixel(shot, 20, 300), 0xF6F8FAu);
  EXPECT_EQ(ShotPixel(shot, 12, 300), 0x787878u);
  EXPECT_TRUE(BoxHolds(shot, 28, 28, 130, 40, 0x141414, 24)) << "title";
  EXPECT_TRUE(BoxHolds(shot, 28, 520, 330, 532, 0x646464, 24)) << "status line";
  std::remove(path.c_str());
}

// An empty font configuration leaves no font to load: the failure text, and
// the panel and picture without title or status line.
TEST(DemoProcess, WithoutAnyFontSaysSoAndDrawsNoText) {
#ifdef _WIN32
  GTEST_SKIP() << "fonts come from fontconfig only in our own GDI; Windows has its font folder";
#endif
  const std::string config = testing::TempDir() + std::to_string(getpid()) + "_demo_no_fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
  const std::string path = ShotPath("no_font"), output = testing::TempDir() + std::to_string(getpid()) + "_demo_no_fonts.out";
  // The status is still 0: a missing font is reported on standard output but does not stop the
  // shot.
  ASSERT_EQ(RunDemoProcess({"--shot", path}, {{"FONTCONFIG_FILE", config.c_str()}}, output), 0);
  const std::vector<unsigned char> printed = ReadBytes(output);
  EXPECT_EQ(std::string(printed.begin(), printed.end()),
            "Failed to load any font (tried: -misc-fixed-medium-r-normal--13-*, fixed, helvetica)\n");
  const std::vector<unsigned char> shot = ReadBytes(path);
  ASSERT_EQ(shot.size(), kHeaderBytes + kBodyBytes);
  EXPECT_EQ(ShotPixel(shot, 20, 300), 0xF6F8FAu);
  EXPECT_EQ(ShotPixel(shot, 28, 58), 0x946CD4u);
  // The slack is wider here than where text is expected, which makes the check stricter: not even
  // a faint, anti-aliased trace of text may be found.
  EXPECT_FALSE(BoxHolds(shot, 28, 28, 130, 40, 0x141414, 60)) << "title";
  EXPECT_FALSE(BoxHolds(shot, 28, 520, 330, 532, 0x646464, 60)) << "status line";
  for (const std::string& file : {config, path, output}) std::remove(file.c_str());
}

// The parameter is an index into ThemeTable, so a theme added to the table is tested without a
// change here.
class DemoThemes : public testing::TestWithParam<int> {};

TEST_P(DemoThemes, ShotUsesTheThemeColours) {
  const ThemeRecord& theme = ThemeTable[GetParam()];
  const std::string path = ShotPath(theme.key);
  ASSERT_EQ(RunDemoProcess({"--theme", theme.key, "--shot", path}), 0);
  const std::vector<unsigned char> shot = ReadBytes(path);
  ASSERT_EQ(shot.size(), kHeaderBytes + kBodyBytes);
  EXPECT_EQ(ShotPixel(shot, 0, 0), Hex(theme.colors[kThemeBackground]));
  // The opposite corner shows that the background reaches the last pixel of the last row.
  EXPECT_EQ(ShotPixel(shot, 759, 559), Hex(theme.colors[kThemeBackground]));
  EXPECT_EQ(ShotPixel(shot, 20, 300), Hex(theme.colors[kThemeSurface]));
  EXPECT_EQ(ShotPixel(shot, 12, 300), Hex(theme.colors[kThemeBorder]));
  EXPECT_EQ(ShotPixel(shot, 28, 58), 0x946CD4u);
  EXPECT_TRUE(BoxHolds(shot, 28, 28, 130, 40, Hex(theme.colors[kThemeText]), 24)) << "title";
  EXPECT_TRUE(BoxHolds(shot, 28, 520, 330, 532, Hex(theme.colors[kThemeMuted]), 24)) << "status line";
  std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(All, DemoThemes, testing::Range(0, kThemeCount),
                         [](const auto& info) {
                           std::string name = ThemeTable[info.param].key;
                           // Test names may hold only letters, digits and underscores, so the
                           // hyphens of a theme key are replaced.
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

TEST(DemoProcess, ShotThatCannotBeWrittenWhollyExitsOne) {
  EXPECT_EQ(RunDemoProcess({"--shot", "/nonexistent-directory/out.ppm"}), 1);
  // The first path cannot be opened at all. /dev/full opens, but writing to it fails for lack of
  // space, so the demo has to notice errors from the write as well as from the open.
  EXPECT_EQ(RunDemoProcess({"--shot", "/dev/full"}), 1);
}

// A window class of the same name registered first is the one the display
// uses; this one refuses every window at WM_CREATE.
LRESULT CALLBACK RefusingWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning -1 from WM_CREATE makes the system destroy the window and CreateWindowExW return
  // null.
  return message == WM_CREATE ? -1 : DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(DemoStart, WindowThatCannotBeMadeEndsWithStatusOne) {
  testsupport::ResetWindowing();
  WNDCLASSEXW refusing{};
  refusing.cbSize = sizeof(refusing);
  refusing.lpfnWndProc = RefusingWindowProc;
  refusing.hInstance = GetModuleHandleW(nullptr);
  refusing.lpszClassName = L"TavrinXWin32";
  // An earlier display of this process may have left the real one behind.
  UnregisterClassW(L"TavrinXWin32", GetModuleHandleW(nullptr));
  // Registration fails if the name is still taken, so this also shows that the refusing class is
  // the one in force.
  ASSERT_NE(RegisterClassExW(&refusing), 0);
  CurrentTheme = nullptr;
  char name[] = "marlisk-demo";
  char* argv[] = {name, nullptr};
  DemoSession session;
  // StartDemo returns a status only when the program should end at once; an empty optional means
  // the session is ready for the event loop.
  EXPECT_EQ(StartDemo(1, argv, session), std::optional<int>(1));
  EXPECT_EQ(session.display, nullptr);
  // A class cannot be unregistered while a window of it exists, so success here means none was
  // left behind.
  EXPECT_TRUE(UnregisterClassW(L"TavrinXWin32", GetModuleHandleW(nullptr)));
  testsupport::ResetWindowing();
}

// The demo driven in-process on the headless screen: keys go in through
// SendInput, the queued events are handled as the loop handles them, and the
// screen is read back through the window's device context.
class DemoInProcess : public testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetWindowing();
    CurrentTheme = nullptr;
    Start(1);
  }
  void TearDown() override {
    // Tests that end through FinishDemo leave the display null, and then there is nothing more to
    // close.
    if (session.display) QuitDemo(session);
    testsupport::ResetWindowing();
  }

  void Start(int argc) {
    // An ASSERT here leaves only Start, not the test that called it.
    ASSERT_FALSE(StartDemo(argc, argv, session).has_value());
    // The guard is held while the drawable's record is looked up and its window handle read.
    xdisplay::DisplayLockGuard lock;
    hwnd = xdisplay::LookupDrawable(session.window)->window;
  }

  // Handles every queued event; true when one of them quits.
  bool Pump() {
    // Returns at the first event that quits and leaves later ones in the queue.
    XEvent event;
    while (XPending(session.display)) {
      XNextEvent(session.display, &event);
      if (HandleDemoEvent(session, event)) return true;
    }
    return false;
  }

  // Shift goes down before the key and up after it, so the demo sees the shifted symbol: on the
  // key used by Plus that is '+' rather than '='.
  void Shifted(WORD vk, WORD scan) {
    xtest::SendKey(VK_SHIFT, 0x2A, false);
    xtest::TapKey(vk, scan);
    xtest::SendKey(VK_SHIFT, 0x2A, true);
  }
  void Plus() { Shifted(VK_OEM_PLUS, 0x0D); }
  void Minus() { xtest::TapKey(VK_OEM_MINUS, 0x0C); }

  std::string Status() const { return PreviewStatusText(session.widget.source, session.widget.zoom); }

  // The screen shows what --shot would write for the current zoom.
  void ExpectScreenIsTheShot() {
    std::optional<std::vector<unsigned char>> shot = ScreenshotBytes(session);
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->size(), kHeaderBytes + kBodyBytes);
    // The top byte of a screen pixel is masked off below because the shot holds only red, green
    // and blue.
    const std::vector<uint32_t> screen = xtest::ReadScreen(hwnd, 760, 560);
    for (int y = 0; y < 560; ++y)
      for (int x = 0; x < 760; ++x)
        ASSERT_EQ(screen[size_t(y) * 760 + x] & 0xFFFFFF, ShotPixel(*shot, x, y)) << x << "," << y;
  }

  // argv needs writable strings, hence the arrays. Passing argc as 1 hides "--shot", and passing 2
  // makes it the last argument.
  char program[16] = "marlisk-demo";
  char shot[8] = "--shot";
  char* argv[3] = {program, shot, nullptr};
  DemoSession session;
  HWND hwnd = nullptr;
};

TEST(ZoomClamp, CutsAtEightAndRaisesToATenth) {
  // These are values that key presses reach: 1.25 to the tenth is about 9.31, and 0.8 to the
  // eleventh is about 0.086.
  EXPECT_EQ(ClampZoom(9.31), 8.0);
  EXPECT_EQ(ClampZoom(0.086), 0.1);
  EXPECT_EQ(ClampZoom(1.25), 1.25);
}

TEST_F(DemoInProcess, FirstPaintIsOnTheScreen) { ExpectScreenIsTheShot(); }

TEST_F(DemoInProcess, PlusZoomsInUpToEightAndStillRepaints) {
  // Nine steps of 1.25 give 7.45. The tenth would give 9.31 and is cut to 8, and the eleventh must
  // stay there.
  for (int press = 1; press <= 11; ++press) {
    Plus();
    ASSERT_FALSE(Pump());
    if (press == 9) {
      EXPECT_NE(Status().find("zoom 7.45x"), std::string::npos) << Status();
    }
    if (press >= 10) {
      EXPECT_EQ(session.widget.zoom, 8.0);
    }
    ExpectScreenIsTheShot();
  }
  EXPECT_NE(Status().find("zoom 8.00x"), std::string::npos);
  // At the limit the zoom no longer changes, so the picture cannot tell whether a repaint took
  // place; the draw count can.
  const int32_t draws = xdisplay::LookupDrawable(session.window)->draw_count;
  Plus();
  ASSERT_FALSE(Pump());
  EXPECT_GT(xdisplay::LookupDrawable(session.window)->draw_count, draws);
}

TEST_F(DemoInProcess, ElevenMinusStepsEndAtATenth) {
  for (int press = 1; press <= 11; ++press) {
    Minus();
    ASSERT_FALSE(Pump());
    // Ten steps of 0.8 give 0.107, still above the limit; the eleventh would give 0.086 and is
    // raised to 0.1.
    if (press == 10) {
      EXPECT_NEAR(session.widget.zoom, 0.107, 0.001);
    }
  }
  EXPECT_EQ(session.widget.zoom, 0.1);
  EXPECT_NE(Status().find("zoom 0.10x"), std::string::npos);
  ExpectScreenIsTheShot();
}

TEST_F(DemoInProcess, KeypadPlusZoomsIn) {
  // The keypad key needs no Shift, unlike the plus on the main keys.
  xtest::TapKey(VK_ADD, 0x4E);
  ASSERT_FALSE(Pump());
  EXPECT_EQ(session.widget.zoom, 1.25);
  ExpectScreenIsTheShot();
}

TEST_F(DemoInProcess, UpperCaseQDoesNotQuit) {
  // The same physical key is sent twice, so only the Shift state can explain the different
  // results.
  Shifted('Q', 0x10);
  EXPECT_FALSE(Pump());
  xtest::TapKey('Q', 0x10);
  EXPECT_TRUE(Pump());
}

TEST_F(DemoInProcess, QuitKeysEndTheLoopWithStatusZero) {
  for (WORD key : {WORD('Q'), WORD(VK_ESCAPE)}) {
    // The key is queued before the loop starts, so FinishDemo finds it waiting and returns instead
    // of blocking.
    xtest::TapKey(key, key == VK_ESCAPE ? 0x01 : 0x10);
    EXPECT_EQ(FinishDemo(1, argv, session), 0);
    EXPECT_EQ(session.display, nullptr);
    // FinishDemo has closed the session, so the next key needs a new one. The session opened after
    // the last key is closed by TearDown.
    Start(1);
  }
}

TEST_F(DemoInProcess, CloseRequestEndsTheLoopWithStatusZero) {
  // Posted rather than sent, so the message waits in the queue until FinishDemo runs its loop.
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(FinishDemo(1, argv, session), 0);
  EXPECT_EQ(session.display, nullptr);
}

TEST_F(DemoInProcess, ShotAsTheLastArgumentRunsInteractively) {
  // Closes the session that SetUp opened before Start fills the same object again with the longer
  // argument list.
  QuitDemo(session);
  Start(2);
  xtest::TapKey(VK_ESCAPE, 0x01);
  EXPECT_EQ(FinishDemo(2, argv, session), 0);
  EXPECT_EQ(session.display, nullptr);
}

// The plain Repaint fills the whole window before the widget paints. The
// demo's leaves out what the panel paints over, so a window full of noise
// must come out of both alike, whatever the theme, zoom and panel.
TEST_F(DemoInProcess, RepaintLeavesNothingOfWhatWasThereAsTheFullBackgroundFillDoes) {
  // The fixed seed makes a failing round come out the same on every run.
  std::mt19937 random(24);
  std::vector<uint32_t> noise(760 * 560);
  // The image uses the noise vector's memory directly, so new noise needs no new image.
  XImage* image = XCreateImage(session.display, DefaultVisual(session.display, 0), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(noise.data()), 760, 560, 32, 0);
  // Copies the pixels out of the window's record, since the next drawing changes them in place.
  auto window = [&] {
    xdisplay::DrawableRecord* record = xdisplay::LookupDrawable(session.window);
    return std::vector<uint32_t>(record->pixels, record->pixels + size_t(760) * 560);
  };
  const PreviewWidget demo = session.widget;
  for (int round = 0; round < 40; ++round) {
    // Rounds 12, 25 and 38 run without a theme; the others go through table entries 0 to 11.
    CurrentTheme = round % 13 == 12 ? nullptr : &ThemeTable[size_t(round % 13)];
    session.widget = demo;
    // The first four rounds use chosen zooms. Later ones range from 0.05 to 8.04, a little past
    // both limits of ClampZoom.
    session.widget.zoom = round < 4 ? std::vector<double>{1.0, 8.0, 0.8, 0.1}[size_t(round)]
                                    : 0.05 + double(random() % 800) / 100.0;
    if (round >= 8) {
      // From round 8 on the panel may start as far as 70 pixels outside the left or top edge,
      // start beyond the right or bottom one, or have no width or height at all.
      session.widget.left = int(random() % 900) - 70;
      session.widget.top = int(random() % 700) - 70;
      session.widget.right = session.widget.left + int(random() % 500);
      session.widget.bottom = session.widget.top + int(random() % 400);
    }
    // Rounds 10, 21 and 32 hide the widget, so the background alone must replace what was there.
    session.widget.visible = round % 11 != 10;
    // Starts the reference from one known colour, which would show wherever the background fill
    // did not reach.
    XSetForeground(session.display, session.gc, 0x123456);
    XFillRectangle(session.display, session.window, session.gc, 0, 0, 760, 560);
    const uint32_t background = CurrentTheme ? AllocRgbPixel(session.display, 0, CurrentTheme->colors[0][0],
                                                             CurrentTheme->colors[0][1], CurrentTheme->colors[0][2])
                                             : AllocRgbPixel(session.display, 0, 255, 255, 255);
    XSetForeground(session.display, session.gc, background);
    XFillRectangle(session.display, session.window, session.gc, 0, 0, 760, 560);
    PaintPreviewWidget(session.widget);
    const std::vector<uint32_t> plain = window();
    // The second pass starts from fresh noise, so a pixel that Repaint misses differs from the
    // reference almost for certain.
    for (uint32_t& p : noise) p = random() & 0xFFFFFF;
    XPutImage(session.display, session.window, session.gc, image, 0, 0, 0, 0, 760, 560);
    Repaint(session);
    ASSERT_EQ(window(), plain) << "round " << round;
  }
  // XDestroyImage frees the image's data, but this memory belongs to the vector, so the pointer is
  // cleared first.
  image->data = nullptr;
  XDestroyImage(image);
  session.widget = demo;
  CurrentTheme = nullptr;
}

}  // namespace
