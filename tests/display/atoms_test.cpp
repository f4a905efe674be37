/*
 * Drives the atom calls of the Xlib layer: interning a name, reading it back, and storing the
 * protocol atom of a window. The atom table belongs to the process and outlives a closed display,
 * so the cases share it with whatever ran earlier. For that reason the fixture cases compare atoms
 * with one another and use names of their own, while the case that needs exact numbers runs in a
 * child process. The last case reads the window's record directly to see which atom was stored.
 */
#include "x_window_fixture.h"

#include <cstdlib>
#include <string>


namespace {

class AtomsTest : public xtest::XWindowTest {};

// Atom numbers depend on what the process interned before, so this case
// runs in a process of its own.
TEST(AtomsFreshProcess, FirstAtomsAreHundredAndHundredOne) {
  // The threadsafe style starts the test program anew for the child, where a plain fork would
  // inherit the atoms interned so far and the first number would no longer be 100.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testsupport::ResetWindowing();
        Display* display = XOpenDisplay(nullptr);
        bool first = XInternAtom(display, "WM_DELETE_WINDOW", False) == 100;
        Window window = XCreateSimpleWindow(display, 1, 0, 0, 200, 100, 0, 0, 0);
        PostMessageW(xdisplay::LookupDrawable(window)->window, WM_CLOSE, 0, 0);
        XEvent event;
        XNextEvent(display, &event);
        bool close = event.type == ClientMessage && event.xclient.message_type == 101 &&
                     event.xclient.data.l[0] == 100;
        char* first_name = XGetAtomName(display, 100);
        bool named = first_name && std::string(first_name) == "WM_DELETE_WINDOW" &&
                     XGetAtomName(display, 99) == nullptr && XGetAtomName(display, 1) == nullptr;
        XFree(first_name);
        std::exit(first && close && named ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(AtomsTest, InterningIsStableAndCaseSensitive) {
  Atom upper = XInternAtom(display_, "ATOMS_TEST_NAME", False);
  EXPECT_GE(upper, 100u);
  EXPECT_EQ(XInternAtom(display_, "ATOMS_TEST_NAME", False), upper);
  EXPECT_EQ(XInternAtom(display_, "ATOMS_TEST_NAME", True), upper);
  Atom lower = XInternAtom(display_, "atoms_test_name", False);
  // The repeated lookups above used up no number, so the name in other case gets the next one: if
  // upper is 100, lower is 101 and the third name 102.
  EXPECT_EQ(lower, upper + 1);
  Atom next = XInternAtom(display_, "ATOMS_TEST_OTHER", False);
  EXPECT_EQ(next, lower + 1);
}

TEST_F(AtomsTest, OnlyIfExistsNeverCreates) {
  EXPECT_EQ(XInternAtom(display_, "ATOMS_TEST_NEVER", True), 0u);
  Atom made = XInternAtom(display_, "ATOMS_TEST_NEVER", False);
  EXPECT_NE(made, 0u);
  EXPECT_EQ(XInternAtom(display_, "ATOMS_TEST_NEVER_2", True), 0u);
  // Neither failed lookup reserved a number, so this creation follows made directly.
  EXPECT_EQ(XInternAtom(display_, "ATOMS_TEST_NEVER_3", False), made + 1);
}

TEST_F(AtomsTest, EmptyAndNullNames) {
  EXPECT_EQ(XInternAtom(display_, nullptr, False), 0u);
  Atom empty = XInternAtom(display_, "", False);
  EXPECT_NE(empty, 0u);
  // A null name creates nothing, but once the empty name exists a null lookup with only-if-exists
  // finds its atom.
  EXPECT_EQ(XInternAtom(display_, nullptr, True), empty);
  char* name = XGetAtomName(display_, empty);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "");
  XFree(name);
}

TEST_F(AtomsTest, NamesComeBackAsFreshCopies) {
  Atom atom = XInternAtom(display_, "ATOMS_TEST_COPY", False);
  char* first = XGetAtomName(display_, atom);
  char* second = XGetAtomName(display_, atom);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Two separate buffers, so freeing one leaves the other valid; the caller frees both.
  EXPECT_NE(first, second);
  EXPECT_STREQ(first, "ATOMS_TEST_COPY");
  EXPECT_STREQ(second, "ATOMS_TEST_COPY");
  XFree(first);
  XFree(second);
  for (Atom unknown : {Atom(0), Atom(1), Atom(99), Atom(0xFFFFFFFF)}) EXPECT_EQ(XGetAtomName(display_, unknown), nullptr);
}

TEST_F(AtomsTest, AtomsSurviveACloseAndReopen) {
  Atom atom = XInternAtom(display_, "ATOMS_TEST_SURVIVOR", False);
  XCloseDisplay(display_);
  display_ = XOpenDisplay(nullptr);
  // Looking up with only-if-exists cannot create the name, so a hit shows that it was kept across
  // the close.
  EXPECT_EQ(XInternAtom(display_, "ATOMS_TEST_SURVIVOR", True), atom);
}

TEST_F(AtomsTest, SetWMProtocolsRemembersOnlyTheFirstAtom) {
  Window window = XCreateSimpleWindow(display_, 1, 0, 0, 200, 100, 0, 0, 0);
  Atom first = XInternAtom(display_, "ATOMS_TEST_FIRST", False);
  Atom second = XInternAtom(display_, "ATOMS_TEST_SECOND", False);
  Atom both[] = {first, second};
  EXPECT_EQ(XSetWMProtocols(display_, window, both, 2), 1);
  EXPECT_EQ(xdisplay::LookupDrawable(window)->wm_protocol, first);

  // Empty lists and unknown windows change nothing and still succeed.
  EXPECT_EQ(XSetWMProtocols(display_, window, &second, 0), 1);
  EXPECT_EQ(XSetWMProtocols(display_, window, nullptr, 1), 1);
  EXPECT_EQ(XSetWMProtocols(display_, window, &second, -1), 1);
  EXPECT_EQ(XSetWMProtocols(display_, 999, &second, 1), 1);
  EXPECT_EQ(XSetWMProtocols(display_, 0, &second, 1), 1);
  EXPECT_EQ(xdisplay::LookupDrawable(window)->wm_protocol, first);

  // A later valid call replaces the stored atom: the first of the latest list counts, not the
  // first ever set.
  EXPECT_EQ(XSetWMProtocols(display_, window, &second, 1), 1);
  EXPECT_EQ(xdisplay::LookupDrawable(window)->wm_protocol, second);
}

}  // namespace
